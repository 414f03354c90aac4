#include "scenetext/second_hub_lever.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/second_hub.hpp"
#include "scenetext/stand_in.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// The lever's poses: the sixteen walking parameters (all but the four kick ones) false and
// the two pulling ones as given.
void pullPose(sf::Animator* a, bool pmr1, bool pmr2) {
    if (!a) return;
    for (std::size_t i = 4; i < kMoveParams.size(); ++i) a->setBool(kMoveParams[i], false);
    a->setBool("pmr1", pmr1);
    a->setBool("pmr2", pmr2);
}

}  // namespace

void showLeverPicture(sf::Behaviour& b, const std::string& picture) {
    sf::SceneObject& self = b.object();
    if (!self.sprite) {
        b.warnOnce("picture", "no sprite display; its picture does not change");
        return;
    }
    self.sprite->sprite = picture;
}

void SWScript2csd1::describe(sf::Describer<SWScript2csd1>& d) {
    using T = SWScript2csd1;
    d.link("brd", &T::brd).link("player", &T::player).link("sw", &T::sw).state("pos", &T::pos);
    d.field("swf", &T::swf).field("fff", &T::fff).field("swdef", &T::swdef).field("swpol", &T::swpol);
}

void SWScript2csd1::show(const std::string& picture) { showLeverPicture(*this, picture); }

void SWScript2csd1::start() {
    pos = object().position();
    if (Level2Manager* hub = brd.get())
        hub->setCell(int(pos.x), int(pos.y), ActCell::Lever);
    else
        this->warnOnce("hub", "no hub linked; the lever is on no board");
}

void SWScript2csd1::frame() {
    Level2Manager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the lever is on no board");
        return;
    }
    if (!swf) return;
    // Pulled from its left only, and only by a player at rest there. The other three sides do
    // nothing: a push toward the lever from there would flip the gates' flag on every frame it
    // lasts without moving a gate, leaving the gates at odds with the lever.
    sf::SceneObject* p = player.get();
    if (!p || !sf::sameSpot(p->position(), hub->pospl)) return;
    if (!directionInput(engine(), sw.get(), KeypadDir::Right)) return;
    if (hub->cellAt(int(pos.x) - 1, int(pos.y)) != ActCell::Player) return;
    startRoutine(tst());
}

sf::Routine SWScript2csd1::tst() {
    if (Level2Manager* hub = brd.get()) hub->almove = false;
    swf = false;
    fff = !fff;
    ++pulls_;
    // The player's animator is looked up each time: the player may be gone by the end of a pull.
    pullPose(animatorOf(player.get()), true, false);
    show(swpol);
    co_await wait(0.2f);
    pullPose(animatorOf(player.get()), false, true);
    show(swdef);
    co_await wait(0.2f);
    if (sf::Animator* a = animatorOf(player.get())) {
        pullPose(a, false, false);
        a->setBool("right2", true);
    }
    swf = true;
    // Input comes back unless the player has died meanwhile.
    if (Level2Manager* hub = brd.get()) hub->enableInput();
}

}  // namespace stonefall
