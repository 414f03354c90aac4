#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A pressure plate with its door: anything but a box resting in the plate's cell holds the
// door open; the plate sinks one cell and the door rises one. Once the plate's cell is empty
// (or holds only a box) the plate comes up and the door comes down again as soon as nothing
// stands in the doorway.
class DoorSwitch : public sf::BehaviourOf<DoorSwitch> {
public:
    sf::Link<sf::SceneObject> dver;   // the door
    bool fd = true;                   // the plate is up and the door shut
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<DoorSwitch>& d);
    void create() override;
    void start() override;
    void frame() override;

private:
    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    // Its cell while up, one above its lowered target.
    int homeX() const { return int(pos.x); }
    int homeY() const { return int(pos.y) + (fd ? 0 : 1); }

    sf::Vec3 pos;       // where the plate glides
    sf::Vec3 posdver;   // where the door glides; its cell is the door cell
    bool hasDoor_ = false;
};

}  // namespace stonefall
