#include "checkpoint/locks.hpp"

#include <string>

#include "checkpoint/doors.hpp"

namespace stonefall {

void DoorKey::describe(sf::Describer<DoorKey>& d) {
    d.link("dver", &DoorKey::dver).field("fd", &DoorKey::fd).field("fbf", &DoorKey::fbf).link("brd", &DoorKey::brd);
    d.state("pos", &DoorKey::pos).state("posdver", &DoorKey::posdver);
}

void DoorKey::create() { makeOwnDoor(*this, dver); }

void DoorKey::start() {
    pos = object().position();
    anim = object().animator ? &*object().animator : nullptr;
    if (!anim)
        engine().warn("key lock \"" + object().name + "\" has no animator; it opens at once, without animation");
    sf::SceneObject* door = dver.get();
    plrScrpt* h = brd.get();
    if (!door || !h) return;   // said in the first frame
    hasDoor_ = true;
    posdver = door->position();
    if (!writeDoorCell(*h, doorX(), doorY(), PlrCell::Door, PlrCell::Door, true))
        engine().warn("key lock \"" + object().name + "\": its door cell (" + std::to_string(doorX()) + ", " +
                      std::to_string(doorY()) + ") is taken; the door is not written there");
}

bool DoorKey::canOpenFrom(const plrScrpt& hub, int dx) const {
    // A dead player keeps his death pose: he neither spends keys nor is hidden.
    return hub.cellAt(x() + dx, y()) == PlrCell::Player && hub.atRest() && fd && plrScrpt::key >= 1 && !hub.dead;
}

void DoorKey::showPlayer(plrScrpt& hub, bool shown) {
    if (hub.object().sprite) hub.object().sprite->enabled = shown;
}

void DoorKey::beginOpening(plrScrpt& hub, bool mirrored) {
    fd = false;
    plrScrpt::key -= 1;
    hub.holdInput(plrScrpt::InputHold::Lock);
    showPlayer(hub, false);
    holdsPlayer_ = true;
    if (mirrored && object().sprite) object().sprite->flipX = true;
    if (anim) anim->play("DoorKeyAnim");
}

void DoorKey::openDoor(plrScrpt& hub) {
    fbf = false;
    writeDoorCell(hub, doorX(), doorY(), PlrCell::Empty, PlrCell::Door);
    posdver.y += 1;
    showPlayer(hub, true);
    hub.releaseInput(plrScrpt::InputHold::Lock);
    holdsPlayer_ = false;
    writeDoorCell(hub, x(), y(), PlrCell::Wall, PlrCell::Lock);
}

void DoorKey::go() {
    going_ = true;
    engine().destroy(&object());
}

void DoorKey::frame() {
    plrScrpt* h = brd.get();
    if (!h || !hasDoor_) {
        // Without its hub or its door the lock has nothing to open; it keeps the keys.
        warnOnce("link", h ? "has no door (dver); it never opens" : "has no hub link (brd); it never opens");
        return;
    }

    // Its cell taken (after its own opening, or by a blast): the door cell, wherever the door
    // now is, becomes wall, and the lock goes at the end of the frame.
    if (h->cellAt(x(), y()) != PlrCell::Lock) {
        writeDoorCell(*h, doorX(), doorY(), PlrCell::Wall, PlrCell::Door, true);
        go();
    }

    // A lock on its way out takes no more keys: it could never give the player back.
    if (!going_ && canOpenFrom(*h, +1))
        beginOpening(*h, false);
    else if (!going_ && canOpenFrom(*h, -1))
        beginOpening(*h, true);
    else if (fbf && (anim ? anim->isName("New State 0") : !fd))
        openDoor(*h);
    else if (anim && anim->isName("End"))
        go();

    // A lock that goes while it turns gives the player back all the same.
    if (going_ && holdsPlayer_) {
        showPlayer(*h, true);
        h->releaseInput(plrScrpt::InputHold::Lock);
        holdsPlayer_ = false;
    }

    if (sf::SceneObject* door = dver.get()) glideToward(*door, posdver, *h, engine().deltaTime());
}

}  // namespace stonefall
