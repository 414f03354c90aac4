#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A drop: hangs under its spawner, falls one cell at a time through empty cells, burns the
// player it falls onto and splashes on a wall. While it hangs or falls through empty cells its
// cell holds `PlrCell::Drop`; inside the player's cell it leaves his code alone.
class DropScript : public sf::BehaviourOf<DropScript> {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Animator* zmeianim = nullptr;   // its own, looked up at start
    bool f = true;                      // not yet splashed
    float speed = 2;
    sf::Link<sf::SceneObject> losepanel;

    // Only the drop's own code goes from a cell it leaves; a cell it shares with the player, or
    // that someone has moved into or marked since, keeps what it holds.
    static constexpr LeaveRules kLeave{.own = {PlrCell::Drop},
                                       .asOccupant = LeaveWhen::OwnCode,
                                       .unoccupied = LeaveWhen::OwnCode};
    // A drop going before its splash has emptied its cell takes its code along only from a
    // cell still recorded as its own.
    static constexpr LeaveRules kLeaveOnRemove{.own = {PlrCell::Drop},
                                               .asOccupant = LeaveWhen::OwnCode,
                                               .unoccupied = LeaveWhen::Never};

    static void describe(sf::Describer<DropScript>& d);
    void start() override;
    void frame() override;

private:
    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    void fallStep(plrScrpt& hub);
    void remove(plrScrpt& hub);
};

// The drop spawner: releases a drop from its cell whenever the cell and the three below it
// hold none.
class dropmanager : public sf::BehaviourOf<dropmanager> {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Link<sf::SceneObject> drop;   // the drop template

    static void describe(sf::Describer<dropmanager>& d);
    void start() override;
    void frame() override;
};

// A component some drop scenes carry. It holds nothing and does nothing.
class letMbIchScript : public sf::BehaviourOf<letMbIchScript> {
public:
    static void describe(sf::Describer<letMbIchScript>&) {}
};

}  // namespace stonefall
