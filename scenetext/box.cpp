/*
 * Moves a box one whole cell at a time: `pos` jumps to the new cell at once and the object glides
 * after it. Each frame answers a blast mark first, then looks for a push, then takes one glide
 * step. Both a blast and a push wait until the object has caught up with `pos`, and both go by the
 * code the box's board cell holds at that moment.
 */
#include "scenetext/box.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

void Box::describe(sf::Describer<Box>& d) {
    d.link("brd", &Box::brd).link("player", &Box::player).link("sw", &Box::sw);
    d.state("pos", &Box::pos).state("jiv", &Box::jiv).state("ff", &Box::ff);
}


bool Box::atRest() const { return sf::sameSpot(object().position(), pos); }

void Box::start() {
    pos = object().position();
    animtr = object().animator ? &*object().animator : nullptr;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the box stands still and is on no board");
        return;
    }
    anim = hub->playerAnimator();
    if (!player) this->warnOnce("player", "no player linked; the box cannot be pushed");
    // Without a swipe detector the held keys still push.
    if (!sw) engine().warn("Box on \"" + object().name + "\": no swipe detector linked; only keys push it");
    hub->array2D.set(cellX(), cellY(), ActCell::Box);
}

void Box::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    // Comes before the `almove` test, so a marked box breaks up even while `almove` is false.
    blast(*hub);
    if (!hub->almove || !jiv) return;
    push(*hub);
    object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * hub->speed));
}

void Box::blast(Act1LevManager& hub) {
    // A mark written while the box glides waits until it has arrived in the marked cell.
    if (!ff || !atRest() || hub.cellAt(cellX(), cellY()) != ActCell::BlastMark) return;
    // The object lives on for half a second; clearing both flags keeps a second mark, a push or a
    // glide step from acting on it meanwhile.
    ff = false;
    jiv = false;
    hub.array2D.set(cellX(), cellY(), ActCell::Empty);
    if (animtr)
        animtr->play("boxdestroy");
    else
        engine().warn("Box on \"" + object().name + "\": no animator; it vanishes without breaking up");
    engine().destroy(&object(), 0.5f);
}

void Box::push(Act1LevManager& hub) {
    if (!atRest()) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        this->warnOnce("player", "no player linked; the box cannot be pushed");
        return;
    }
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    // Only a box its cell still shows can be pushed out of it.
    if (hub.cellAt(cellX(), cellY()) != ActCell::Box) return;
    PushRule rule;
    rule.right = rule.left = rule.up = rule.down = true;
    rule.code = ActCell::Box;
    rule.freeSet = &kBoxFree;
    // A box at (5, 3) pushed right has `pos` at (6, 3) at once, and the next push waits until the
    // object arrives.
    switch (pushStep(hub, sw.get(), cellX(), cellY(), rule)) {
    case KeypadDir::Right: pos.x += 1; break;
    case KeypadDir::Left: pos.x -= 1; break;
    case KeypadDir::Up: pos.y += 1; break;
    case KeypadDir::Down: pos.y -= 1; break;
    default: break;
    }
}

}  // namespace stonefall
