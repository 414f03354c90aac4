#include "checkpoint/doors.hpp"

#include <string>

namespace stonefall {

namespace {

std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace

// ---- shared ----------------------------------------------------------------------------------

bool doorMayShut(PlrCell here, PlrCell own) { return here == PlrCell::Empty || here == PlrCell::Wall || here == own; }

bool writeDoorCell(plrScrpt& hub, int x, int y, PlrCell code, PlrCell over, bool orShut) {
    const PlrCell here = hub.cellAt(x, y);
    if (here == PlrCell::OffBoard) return false;
    if (here != over && !(orShut && doorMayShut(here, code))) return false;
    hub.array2D.set(x, y, code);
    return true;
}

void makeOwnDoor(sf::Behaviour& self, sf::Link<sf::SceneObject>& dver) {
    sf::SceneObject* door = dver.get();
    if (!door || !door->isTemplate()) return;
    if (sf::SceneObject* made = self.engine().instantiate(door, self.object().position() + door->position())) {
        made->setParent(&self.object());
        dver = sf::Link<sf::SceneObject>(made);
    }
}

void glideToward(sf::SceneObject& what, sf::Vec3 to, const plrScrpt& hub, float dt) {
    what.setPosition(sf::moveTowards(what.position(), to, dt * hub.speed));
}

// ---- pressure plate ------------------------------------------------------------------------

void DoorSwitch::describe(sf::Describer<DoorSwitch>& d) {
    d.link("dver", &DoorSwitch::dver).field("fd", &DoorSwitch::fd).link("brd", &DoorSwitch::brd);
    d.state("pos", &DoorSwitch::pos).state("posdver", &DoorSwitch::posdver);
}

void DoorSwitch::create() { makeOwnDoor(*this, dver); }

void DoorSwitch::start() {
    pos = object().position();
    sf::SceneObject* door = dver.get();
    plrScrpt* h = brd.get();
    if (!door || !h) return;   // said in the first frame
    hasDoor_ = true;
    posdver = door->position();
    const int dx = int(posdver.x), dy = int(posdver.y);
    if (!writeDoorCell(*h, dx, dy, PlrCell::Door, PlrCell::Door, true))
        engine().warn("pressure plate \"" + object().name + "\": its door cell " + cellText(dx, dy) +
                      " is taken; the door is not written there");
}

void DoorSwitch::frame() {
    plrScrpt* h = brd.get();
    if (!h || !hasDoor_) {
        warnOnce("link", h ? "has no door (dver); it does nothing" : "has no hub link (brd); it does nothing");
        return;
    }
    sf::SceneObject* door = dver.get();

    // Press: anything but a box in the plate's cell.
    if (fd && atRest()) {
        const PlrCell home = h->cellAt(homeX(), homeY());
        if (home != PlrCell::Empty && home != PlrCell::Box && home != PlrCell::OffBoard) {
            // Only the door's own code gives way to the passage.
            writeDoorCell(*h, int(posdver.x), int(posdver.y), PlrCell::Empty, PlrCell::Door);
            posdver.y += 1;
            pos.y -= 1;
            fd = false;
        }
    }
    // Release: the plate's cell is empty again (or holds only a box). The door does not come
    // down on whatever stands in the doorway; it waits until the doorway is free.
    if (!fd && atRest()) {
        const PlrCell home = h->cellAt(homeX(), homeY());
        const int dx = int(posdver.x), dy = int(posdver.y) - 1;
        if ((home == PlrCell::Empty || home == PlrCell::Box) && doorMayShut(h->cellAt(dx, dy), PlrCell::Door)) {
            posdver.y -= 1;
            pos.y += 1;
            fd = true;
            writeDoorCell(*h, dx, dy, PlrCell::Door, PlrCell::Door, true);
        }
    }

    const float dt = engine().deltaTime();
    glideToward(object(), pos, *h, dt);
    if (door) glideToward(*door, posdver, *h, dt);
}

// ---- arena trigger ---------------------------------------------------------------------------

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

// ---- bear door -------------------------------------------------------------------------------

void DoorGrizz::describe(sf::Describer<DoorGrizz>& d) {
    d.field("count", &DoorGrizz::count).link("brd", &DoorGrizz::brd).field("pos", &DoorGrizz::pos);
}

void DoorGrizz::start() {
    pos = object().position();
    plrScrpt* h = brd.get();
    if (!h) return;   // said in the first frame
    const int x = int(pos.x), y = int(pos.y);
    if (!writeDoorCell(*h, x, y, PlrCell::BearDoor, PlrCell::BearDoor, true))
        engine().warn("bear door \"" + object().name + "\": its cell " + cellText(x, y) +
                      " is taken; the door is not written there");
}

void DoorGrizz::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        warnOnce("brd", "has no hub link (brd); it never opens");
        return;
    }
    // Bears only ever die, so the count can be passed in one frame by two deaths: a door opens
    // at its count or below it.
    if (plrScrpt::grzdefcount <= count) {
        writeDoorCell(*h, int(pos.x), int(pos.y), PlrCell::Empty, PlrCell::BearDoor);
        engine().destroy(&object());
    }
}

}  // namespace stonefall
