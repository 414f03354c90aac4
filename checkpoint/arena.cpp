#include "checkpoint/arena.hpp"

#include "checkpoint/doors.hpp"

namespace stonefall {

void DefEveryoneScript::describe(sf::Describer<DefEveryoneScript>& d) {
    d.link("defobj", &DefEveryoneScript::defobj).link("brd", &DefEveryoneScript::brd);
    d.state("pos", &DefEveryoneScript::pos);
}

void DefEveryoneScript::start() { pos = object().position(); }

void DefEveryoneScript::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        warnOnce("brd", "has no hub link (brd); it never fires");
        return;
    }
    if (h->cellAt(int(pos.x), int(pos.y)) != PlrCell::Player) return;
    plrScrpt::booldef = true;
    if (sf::SceneObject* shown = defobj.get())
        shown->setActive(true);
    else
        warnOnce("defobj", "has no object to show (defobj); the arena shuts unseen");
}

// ---- arena door ------------------------------------------------------------------------------

void DefDoorScript::describe(sf::Describer<DefDoorScript>& d) {
    d.field("pos", &DefDoorScript::pos).link("brd", &DefDoorScript::brd);
    d.field("f", &DefDoorScript::f).field("f1", &DefDoorScript::f1);
}

void DefDoorScript::start() {
    pos = object().position();
    f = true;
    f1 = true;
}

void DefDoorScript::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        warnOnce("brd", "has no hub link (brd); it never moves");
        return;
    }
    // Both steps see the door at rest as the frame found it: with no counted snake left when
    // the arena shuts, the door closes and opens again at once and never moves.
    if (sf::sameSpot(object().position(), pos)) {
        const int x = int(pos.x);
        // Close: the door drops into the cell below, but not onto whoever stands there.
        if (plrScrpt::booldef && f && doorMayShut(h->cellAt(x, int(pos.y) - 1), PlrCell::ArenaDoor)) {
            pos.y -= 1;
            writeDoorCell(*h, x, int(pos.y), PlrCell::ArenaDoor, PlrCell::ArenaDoor, true);
            f = false;
        }
        // Open for good once no counted snake is alive; a count that has gone below nought
        // opens it as well.
        if (plrScrpt::zmdefcount <= 0 && f1 && !f) {
            writeDoorCell(*h, x, int(pos.y), PlrCell::Empty, PlrCell::ArenaDoor);
            pos.y += 1;
            f1 = false;
        }
    }
    glideToward(object(), pos, *h, engine().deltaTime());
}

}  // namespace stonefall
