#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// A pressure plate of a scene-text board with its door, a separate object one cell wide. While
// anything but a box or a snake stands in the plate's cell, the plate sinks one cell and the door
// slides one cell up and leaves its cell empty; once the pressed cell is empty again the plate
// rises and the door comes down, but only into a doorway that nothing stands in (a beam gives
// way to it, as to anything that enters its cell). Plate and door glide at the hub's speed, and
// neither changes again before both have finished their glide.
class DverSvitch : public sf::BehaviourOf<DverSvitch> {
public:
    sf::Link<sf::SceneObject> dver;
    bool fd = true;   // the plate is up and the door closed
    std::string aud;  // kept for scene data; nothing plays it
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<DverSvitch>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    int doorX() const { return int(posdver.x); }
    int doorY() const { return int(posdver.y); }

private:
    bool atRest() const;

    sf::Vec3 pos;
    sf::Vec3 posdver;
    sf::SoundSource* maudio = nullptr;
};

// What a doorway may hold for a door to come down into it: nothing, or a beam, which gives way.
bool doorMayShut(ActCell c);

}  // namespace stonefall
