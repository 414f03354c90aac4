#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// The arena trigger: the player stepping onto it shuts the arena (every arena door closes) and
// shows `defobj`. Nothing undoes either during the level.
class DefEveryoneScript : public sf::BehaviourOf<DefEveryoneScript> {
public:
    sf::Link<sf::SceneObject> defobj;   // shown when the arena is triggered
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<DefEveryoneScript>& d);
    void start() override;
    void frame() override;

private:
    sf::Vec3 pos;
};

// An arena door: once the arena is triggered it drops into the cell below, shutting it, and
// rises out of it for good once no counted snake is alive. Its own cell stays a door.
class DefDoorScript : public sf::BehaviourOf<DefDoorScript> {
public:
    sf::Vec3 pos;     // where the door glides
    sf::Link<plrScrpt> brd;
    bool f = true;    // not closed yet
    bool f1 = true;   // not opened yet

    static void describe(sf::Describer<DefDoorScript>& d);
    void start() override;
    void frame() override;

};

}  // namespace stonefall
