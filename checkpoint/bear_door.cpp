#include "checkpoint/bear_door.hpp"

#include "checkpoint/doors.hpp"

namespace stonefall {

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
