#include "checkpoint/knight.hpp"

namespace stonefall {

void rbIcharScript::describe(sf::Describer<rbIcharScript>& d) {
    d.link("brd", &rbIcharScript::brd).link("rd", &rbIcharScript::rd);
    d.state("pos", &rbIcharScript::pos).state("fk", &rbIcharScript::fk);
}

void rbIcharScript::start() {
    sf::SceneObject& o = object();
    pos = o.position();
    const int x = int(pos.x), y = int(pos.y);
    if (plrScrpt* hub = brd.get()) {
        // The lower half goes over whatever the level data holds there, but never over the
        // player: a board without his code would hold him fast for the rest of the level.
        if (hub->cellAt(x, y - 1) == PlrCell::Player)
            engine().warn("knight \"" + o.name + "\" stands on the player; its lower half is not written");
        else
            hub->occupy(x, y - 1, PlrCell::KnightLowerHalf, o);
        if (hub->cellAt(x, y) == PlrCell::KnightMirrored) o.transform.scale.x = -o.transform.scale.x;
    }
    anim1 = o.animator ? &*o.animator : nullptr;
    sf::SceneObject* second = rd.get();
    if (!second)
        engine().warn("knight \"" + o.name + "\" has no second object (rd); only its own picture plays the death");
    // A placed copy of the knight's template still links the template itself, which never plays.
    else if (!second->isTemplate() && second->animator)
        anim2 = &*second->animator;
}

void rbIcharScript::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) {
        if (!hasWarned("brd"))
            warnOnce("brd", "knight \"" + object().name + "\" has no hub link (brd); it does nothing");
        return;
    }
    if (!fk) return;
    const int x = int(pos.x), y = int(pos.y);
    // No wait for rest: a stone kills it the moment its code is written above the head.
    if (hub->cellAt(x, y + 1) == PlrCell::Stone || hub->cellAt(x - 1, y - 1) == PlrCell::SpikeRight ||
        hub->cellAt(x + 1, y - 1) == PlrCell::SpikeLeft)
        die(*hub, x, y);
}

void rbIcharScript::die(plrScrpt& hub, int x, int y) {
    fk = false;
    hub.vacate(x, y, object());
    hub.vacate(x, y - 1, object());
    if (anim1) anim1->play("die");
    if (anim2) anim2->play("die");
    engine().destroy(&object(), 0.5f);
}

}  // namespace stonefall
