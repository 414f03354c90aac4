#pragma once
#include <string>
#include <vector>

#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// What tells the two one-way teleports apart: the direction that works them, which way they
// send, and whether the player is given the pose of a step to the left on arrival.
struct PlrTeleportRules {
    KeypadDir input;     // also the player's facing after a jump
    int side;            // +1: the player pushes from the left and things go on to the right
    PlrCell carryMark;   // moves the copy one cell on from the exit
    bool leftStepPose;   // the player arrives with the pose of a step left from the exit
};

// A one-way teleport of the checkpoint board. It writes no code of its own: its cell is an
// ordinary cell the player walks into and things are pushed into. With the player at rest in
// it and pressing its way, it moves him to the partner's cell; with a stone or a box pushed in
// ahead of him, it removes that by a mark and makes a new one at the partner's cell, which a
// carry mark moves one cell on.
class PlrTeleportCore {
public:
    sf::Vec3 pos;                     // its position, taken at start; its cell is the entry
    sf::Vec3 pos2;                    // the partner's position, taken at start; its cell is the exit
    sf::Link<sf::SceneObject> obj2;   // the partner teleport
    sf::Link<plrScrpt> brd;
    sf::Link<Sw> sw;
    sf::Link<sf::SceneObject> stn, bx, bx3;   // stone, box and explosive box templates

protected:
    void teleportStart(sf::Behaviour& self);
    void teleportFrame(sf::Behaviour& self, const PlrTeleportRules& kind);

private:
    bool sendPlayer(const PlrTeleportRules& kind, plrScrpt& hub);
    void sendObject(sf::Behaviour& self, const PlrTeleportRules& kind, plrScrpt& hub);
    // Once per teleport and reason.

    bool hasPartner_ = false;
};

template <class T>
class Teleport : public sf::BehaviourOf<T>, public PlrTeleportCore {
public:
    static void describe(sf::Describer<T>& d) {
        d.field("pos", &PlrTeleportCore::pos).field("pos2", &PlrTeleportCore::pos2).link("obj2", &PlrTeleportCore::obj2);
        d.link("brd", &PlrTeleportCore::brd).link("sw", &PlrTeleportCore::sw);
        d.link("stn", &PlrTeleportCore::stn).link("bx", &PlrTeleportCore::bx).link("bx3", &PlrTeleportCore::bx3);
    }
    void start() override { teleportStart(*this); }
    void frame() override { teleportFrame(*this, T::kRules); }
};

// Works while the player presses right; sends to its partner, a TeleportRightLeft.
class TeleportLeftRight final : public Teleport<TeleportLeftRight> {
public:
    static const PlrTeleportRules kRules;
};

// Works while the player presses left; sends back to its partner.
class TeleportRightLeft final : public Teleport<TeleportRightLeft> {
public:
    static const PlrTeleportRules kRules;
};

}  // namespace stonefall
