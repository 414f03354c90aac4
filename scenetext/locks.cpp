/*
 * Runs the locks that hold a door shut on the scene-text board and slide it up once opened. The
 * start step marks the door's cell as locked and keeps the door's position as its target; the
 * frame step moves the door toward that target, so opening means freeing the cell and raising the
 * target by one. A keyed lock does this in two stages, take and finish, with the figure's
 * animation between them, while the keyless one opens within a single frame. The flags fd and fbf
 * keep these stages from repeating.
 */
#include "scenetext/locks.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/stand_in.hpp"

namespace stonefall {

namespace {

// The player stands still in his cell with no half of a step still to come.
bool betweenSteps(const Act1LevManager& hub) { return hub.playerAtRest() && hub.fg && hub.fgf && hub.fgm; }

}  // namespace

// Returned by reference so that take counts down the hub's own total through it.
int& DverSvitchGold::keyOf(Act1LevManager& hub) { return hub.goldKey; }
int& DverSvitchSerb::keyOf(Act1LevManager& hub) { return hub.serebrKey; }

template <class D>
void KeyLock<D>::describeLock(sf::Describer<D>& d) {
    d.link("dver", &KeyLock::dver).state("pos", &KeyLock::pos).state("posdver", &KeyLock::posdver);
    d.field("fd", &KeyLock::fd).field("fbf", &KeyLock::fbf).link("brd", &KeyLock::brd).state("plr", &KeyLock::plr);
    d.link("playerZolR", &KeyLock::playerZolR).link("playerZolL", &KeyLock::playerZolL);
    d.field("dvGoldZanR", &KeyLock::dvGoldZanR).field("aud", &KeyLock::aud);
}

void DverSvitchGold::describe(sf::Describer<DverSvitchGold>& d) { describeLock(d); }
void DverSvitchSerb::describe(sf::Describer<DverSvitchSerb>& d) { describeLock(d); }

// A lock takes its door's place and shuts it on the board; without a door or a hub it warns
// once and stays idle.
namespace {

// The warning comes in as a callable because warnOnce belongs to the calling lock. The door's
// position is stored before the hub is checked, and its fraction is cut off to find the cell: a
// door at (7, 3) locks cell 7, 3.
template <class Warn>
bool shutLinkedDoor(sf::SceneObject* door, Act1LevManager* hub, sf::Vec3& posdver, Warn warn) {
    if (!door) {
        warn("door", "no door linked; the lock does nothing");
        return false;
    }
    posdver = door->position();
    if (!hub) {
        warn("hub", "no hub linked; the lock does nothing");
        return false;
    }
    hub->array2D.set(int(posdver.x), int(posdver.y), ActCell::LockedDoor);
    return true;
}

}  // namespace


template <class D>
void KeyLock<D>::start() {
    sf::SceneObject& self = this->object();
    Act1LevManager* hub = brd.get();
    if (hub) {
        plr = hub->player.get();
        anim = animatorOf(plr.get());
    }
    maudio = self.sound ? &*self.sound : nullptr;
    pos = self.position();
    showSprite(playerZolR.get(), false);
    showSprite(playerZolL.get(), false);
    if (!shutLinkedDoor(dver.get(), hub, posdver,
                        [this](const char* key, const char* text) { this->warnOnce(key, text); }))
        return;
}

template <class D>
void KeyLock<D>::frame() {
    Act1LevManager* hub = brd.get();
    sf::SceneObject* door = dver.get();
    if (!hub || !door) {
        this->warnOnce(hub ? "door" : "hub", hub ? "no door linked; the lock does nothing"
                                           : "no hub linked; the lock does nothing");
        return;
    }
    const int x = cellX(), y = cellY();
    for (int side : {1, -1}) {
        if (fd && hub->array2D.get(x + side, y) == ActCell::Player && betweenSteps(*hub) && D::keyOf(*hub) > 0)
            take(*hub, side);
        sf::Animator* a = animatorOf(figure(side));
        // side_ is 0 until a key is taken, so a figure already showing its end state cannot open
        // the door beforehand; fbf then stops finish from running again while that state lasts.
        if (side_ == side && fbf && a && a->isName(D::kDone)) finish(*hub, side);
    }
    // Until finish raises the target, the door already stands on it and stays put.
    door->setPosition(sf::moveTowards(door->position(), posdver, this->engine().deltaTime() * hub->speed));
}

template <class D>
bool KeyLock<D>::take(Act1LevManager& hub, int side) {
    sf::SceneObject* fig = figure(side);
    sf::Animator* a = animatorOf(fig);
    // Without a figure that can play out, the player would stay hidden and still for good.
    if (!a) {
        this->warnOnce(side > 0 ? "right" : "left", std::string(fig ? "the figure of the " : "no figure for the ") +
                                                  (side > 0 ? "right" : "left") +
                                                  (fig ? " side has no animator" : " side") + "; the lock stays shut");
        // Nothing has been spent by this point: the key is kept and fd stays true, so the lock
        // tries again on later frames.
        return false;
    }
    fd = false;
    side_ = side;
    --D::keyOf(hub);
    hidePlayerFor(hub);
    if (side < 0 && fig->sprite) fig->sprite->flipX = true;
    showSprite(fig, true);
    a->play(D::kTurn);
    return true;
}

template <class D>
void KeyLock<D>::finish(Act1LevManager& hub, int side) {
    fbf = false;
    if (!maudio || aud.empty())
        this->warnOnce("sound",
                       maudio ? "no opening sound set; it opens silently" : "no sound source; it opens silently");
    else
        maudio->playOneShot(aud);
    ActBoard& b = hub.array2D;
    // The cell must be freed before the target goes up, since doorX and doorY are read from
    // posdver: for a door at (7, 3) this clears 7, 3, while the other order would look at 7, 4. A
    // cell that no longer shows the locked door is left alone.
    if (b.get(doorX(), doorY()) == ActCell::LockedDoor) b.set(doorX(), doorY(), ActCell::Empty);
    posdver.y += 1;
    showSprite(figure(side), false);
    showPlayerAgain(hub);
    sf::SceneObject& self = this->object();
    if (dvGoldZanR.empty()) {
        this->warnOnce("picture", "no open picture set; the lock keeps its look");
        return;
    }
    // A lock without a sprite gets one here, so that the open picture has somewhere to go.
    if (!self.sprite) self.sprite.emplace();
    if (side < 0) self.sprite->flipX = true;
    self.sprite->sprite = dvGoldZanR;
    self.sprite->enabled = true;
}

// The template bodies live here and the header declares these two extern, so a further kind of
// lock needs its own line to link.
template class KeyLock<DverSvitchGold>;
template class KeyLock<DverSvitchSerb>;

void DverZolScript::describe(sf::Describer<DverZolScript>& d) {
    d.link("dver", &DverZolScript::dver).state("pos", &DverZolScript::pos).state("posdver", &DverZolScript::posdver);
    d.field("fd", &DverZolScript::fd).link("brd", &DverZolScript::brd).state("plr", &DverZolScript::plr);
}


void DverZolScript::start() {
    Act1LevManager* hub = brd.get();
    if (hub) {
        plr = hub->player.get();
        anim = animatorOf(plr.get());
    }
    pos = object().position();
    if (!shutLinkedDoor(dver.get(), hub, posdver,
                        [this](const char* key, const char* text) { this->warnOnce(key, text); }))
        return;
}

void DverZolScript::frame() {
    Act1LevManager* hub = brd.get();
    sf::SceneObject* door = dver.get();
    if (!hub || !door) {
        this->warnOnce(hub ? "door" : "hub", hub ? "no door linked; the lock does nothing"
                                           : "no hub linked; the lock does nothing");
        return;
    }
    ActBoard& b = hub->array2D;
    if (fd && b.get(cellX() + 1, cellY()) == ActCell::Player && betweenSteps(*hub)) {
        fd = false;
        const int dx = int(posdver.x), dy = int(posdver.y);
        if (b.get(dx, dy) == ActCell::LockedDoor) b.set(dx, dy, ActCell::Empty);
        posdver.y += 1;
        // The player's animator is read now: the one taken at the start may be gone with him.
        sf::Animator* a = hub->playerAnimator();
        if (a) {
            hub->setMoveParams(nullptr);
            a->play("klu4r");
        } else {
            // By now the cell is free and the target raised, so the door opens even without the
            // animation.
            this->warnOnce("animator", "the player has no animator; he does not turn the lock");
        }
    }
    door->setPosition(sf::moveTowards(door->position(), posdver, engine().deltaTime() * hub->speed));
}

}  // namespace stonefall
