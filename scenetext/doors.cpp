/*
 * Works a pressure plate and its door by turning what the board shows in the plate's cell into
 * moves of two targets, pos and posdver. A frame first decides whether to switch and then glides
 * both objects, so a switch starts to show in the same frame. The board carries only the closed
 * door: start writes its code, opening takes it away and shutting puts it back, while a raised
 * door stands on no cell.
 */
#include "scenetext/doors.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

bool doorMayShut(ActCell c) {
    static constexpr ActCodeSet kOpenDoorway{ActCell::Empty, ActCell::Door, ActCell::BeamDown, ActCell::BeamLeft,
                                             ActCell::BeamRight, ActCell::BeamCross};
    return kOpenDoorway.has(c);
}

void DverSvitch::describe(sf::Describer<DverSvitch>& d) {
    d.link("dver", &DverSvitch::dver).state("pos", &DverSvitch::pos).state("posdver", &DverSvitch::posdver);
    d.field("fd", &DverSvitch::fd).field("aud", &DverSvitch::aud).link("brd", &DverSvitch::brd);
}


void DverSvitch::start() {
    pos = object().position();
    maudio = object().sound ? &*object().sound : nullptr;
    sf::SceneObject* door = dver.get();
    Act1LevManager* hub = brd.get();
    if (!door) {
        warnOnce("door", "no door linked; the plate does nothing");
        return;
    }
    posdver = door->position();
    if (!hub) {
        warnOnce("hub", "no hub linked; the plate does nothing");
        return;
    }
    hub->array2D.set(doorX(), doorY(), ActCell::Door);
}

bool DverSvitch::atRest() const { return sf::sameSpot(object().position(), pos); }

void DverSvitch::frame() {
    Act1LevManager* hub = brd.get();
    sf::SceneObject* door = dver.get();
    if (!hub || !door) {
        warnOnce(hub ? "door" : "hub", hub ? "no door linked; the plate does nothing"
                                           : "no hub linked; the plate does nothing");
        return;
    }
    ActBoard& b = hub->array2D;
    const int x = cellX(), y = cellY();
    if (atRest() && fd) {
        const ActCell c = b.get(x, y);
        if (c != ActCell::Empty && c != ActCell::Box && c != ActCell::Enemy) {
            // The door leaves its cell; whatever else may stand there keeps it.
            if (b.get(doorX(), doorY()) == ActCell::Door) b.set(doorX(), doorY(), ActCell::Empty);
            // doorY() is read from posdver, so the old cell has to be emptied before this line.
            posdver.y += 1;
            // Cell rows come from pos, so a plate from row 3 now counts as row 2 and watches y +
            // 1, row 3 again, for its release.
            pos.y -= 1;
            fd = false;
        }
    } else if (atRest() && !fd && b.get(x, y + 1) == ActCell::Empty) {
        // The doorway is the cell the door comes down into; it waits while anything stands there.
        if (doorMayShut(b.get(doorX(), int(posdver.y - 1)))) {
            posdver.y -= 1;
            pos.y += 1;
            fd = true;
            // posdver has already come down, so a door that had risen from row 5 to 6 is written
            // back at 5.
            b.set(doorX(), doorY(), ActCell::Door);
        }
    }
    const float step = engine().deltaTime() * hub->speed;
    object().setPosition(sf::moveTowards(object().position(), pos, step));
    door->setPosition(sf::moveTowards(door->position(), posdver, step));
}

}  // namespace stonefall
