/*
 * Burns three flames in turn on a chain of timed calls and kills a player found in a burning cell.
 * A frame with f set queues the first stage; each stage then queues the next, until the last puts
 * the flames out and sets f for a new round. Stages and frames meet in lit_, which tells the kill
 * test how many of the remembered flame cells to look at.
 */
#include "scenetext/flame_trap.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"

namespace stonefall {

namespace {

void place(const sf::Link<sf::SceneObject>& flame, sf::Vec3 at, float z) {
    if (sf::SceneObject* o = flame.get()) o->setPosition({at.x, at.y, z});
}

}  // namespace

void BokFlameScript::describe(sf::Describer<BokFlameScript>& d) {
    using T = BokFlameScript;
    d.state("pos", &T::pos).state("pos1", &T::pos1).state("pos2", &T::pos2).state("pos3", &T::pos3);
    d.link("loseMenuUI", &T::loseMenuUI).link("Flameui", &T::Flameui);
    d.link("bf1", &T::bf1).link("bf2", &T::bf2).link("bf3", &T::bf3).link("brd", &T::brd).field("f", &T::f);
}

void BokFlameScript::start() {
    pos = object().position();
    // The cells are taken once, here; place() later changes only a flame's depth, so x and y still
    // hold for the kill test.
    if (sf::SceneObject* o = bf1.get()) pos1 = o->position();
    if (sf::SceneObject* o = bf2.get()) pos2 = o->position();
    if (sf::SceneObject* o = bf3.get()) pos3 = o->position();
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(int(pos.x), int(pos.y), ActCell::FlameNozzle);
    else
        warnOnce("hub", "no hub linked; the trap stays dark");
}

void BokFlameScript::frame() {
    if (!brd) {
        warnOnce("hub", "no hub linked; the trap stays dark");
        return;
    }
    // A flame that is not there would burn where nobody can see it.
    if (!linked()) {
        warnOnce("flames", "a flame is not linked; the trap stays dark");
        return;
    }
    // f stays true through the dark half second, so without the isInvoking test each frame of it
    // would queue another chain.
    if (f && !isInvoking(&BokFlameScript::MyFunction1)) invoke(&BokFlameScript::MyFunction1, kStage);
    killTest();
}

void BokFlameScript::killTest() {
    Act1LevManager* hub = brd.get();
    if (!hub || lit_ == 0) return;
    const sf::Vec3* cells[3] = {&pos1, &pos2, &pos3};
    for (int i = 0; i < lit_; ++i) {
        if (hub->array2D.get(int(cells[i]->x), int(cells[i]->y)) == ActCell::Player) {
            killPlayer(hub, object(), loseMenuUI, Flameui, "player ubit");
            return;
        }
    }
}

void BokFlameScript::light(int n) {
    lit_ = n;
    const sf::Link<sf::SceneObject>* flames[3] = {&bf1, &bf2, &bf3};
    const sf::Vec3* at[3] = {&pos1, &pos2, &pos3};
    // Flames light one at a time, so only flame n has to move: at 2, flame 1 is already shown.
    // Going dark hides all three.
    if (n == 0)
        for (int i = 0; i < 3; ++i) place(*flames[i], *at[i], kHidden);
    else
        place(*flames[n - 1], *at[n - 1], kShown);
    // Tested at once, so a player already in the cell is caught as the flame appears, not a frame
    // later.
    killTest();
}

void BokFlameScript::MyFunction1() {
    f = false;
    light(1);
    invoke(&BokFlameScript::MyFunction2, kStage);
}

void BokFlameScript::MyFunction2() {
    light(2);
    invoke(&BokFlameScript::MyFunction3, kStage);
}

void BokFlameScript::MyFunction3() {
    light(3);
    invoke(&BokFlameScript::MyFunction0, kStage);
}

void BokFlameScript::MyFunction0() {
    light(0);
    f = true;
}

}  // namespace stonefall
