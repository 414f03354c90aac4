#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// What a teleport falls into: air and beam segments.
inline constexpr ActCodeSet kTeleportFall{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight};
// What a pushed teleport may move into; wind gives way to it as air does.
inline constexpr ActCodeSet kTeleportPushFree{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight,
                                              ActCell::Wind};

// What both teleports share: a heavy block that writes its code into its cell, falls into air
// and beams, rides a wind column up, is pushed a whole cell left or right by the player, and
// glides to its target at the hub's speed. `Derived` holds its code as `kCode`, its name as
// `kName` and its copy rule as `copyStep`, which runs first each frame.
template <class Derived>
class TeleportCore : public sf::BehaviourOf<Derived> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;

    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

protected:
    static void describeTeleport(sf::Describer<Derived>& d);
    // One warning per `key` for the life of the teleport.

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;   // the player's

private:
    void fallOrRise(Act1LevManager& hub);
    void push(Act1LevManager& hub);

};

class TeleportCunui;

// The entry: a stone or mine moving onto it has its code copied on top of the exit, which
// then makes the copy; the arriving object takes itself away on the entry by its own rule.
class TeleportYellow : public TeleportCore<TeleportYellow> {
public:
    static constexpr ActCell kCode = ActCell::TeleportIn;
    static constexpr const char* kName = "TeleportYellow";

    sf::Link<TeleportCunui> tlpC;

    static void describe(sf::Describer<TeleportYellow>& d);
    void copyStep(Act1LevManager& hub);
};

// The exit: makes the stone or mine the entry has announced, in the cell above itself.
class TeleportCunui : public TeleportCore<TeleportCunui> {
public:
    static constexpr ActCell kCode = ActCell::TeleportOut;
    static constexpr const char* kName = "TeleportCunui";

    sf::Link<TeleportYellow> tlpY;
    sf::Link<sf::SceneObject> prefStn;
    sf::Link<sf::SceneObject> prefMine;
    bool vl = false;   // a stone is on its way
    bool vk = false;   // a mine is on its way

    static void describe(sf::Describer<TeleportCunui>& d);
    void copyStep(Act1LevManager& hub);

private:
    void make(Act1LevManager& hub, bool& pending, ActCell code,
              const sf::Link<sf::SceneObject>& tmpl, const char* field, const char* what);
};

}  // namespace stonefall
