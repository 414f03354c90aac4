#include "checkpoint/pressure_plate.hpp"

#include "checkpoint/doors.hpp"

namespace stonefall {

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

}  // namespace stonefall
