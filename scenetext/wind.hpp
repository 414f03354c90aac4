#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// A wind machine: a heavy block that falls, rolls off diamonds and stones and is kicked
// sideways a whole cell, and that blows a wind cell into the air above it whenever it is at
// rest. Its template must make a wind cell: a machine that could blow none is scene data in
// error when the scene loads.
class WdweterScript : public sf::BehaviourOf<WdweterScript> {
public:
    sf::Vec3 pos;
    bool stonealmove = true;
    sf::Link<sf::SceneObject> prefwetr;   // the wind cell template
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<WdweterScript>& d);
    void create() override;
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    bool atRest() const { return sf::sameSpot(object().position(), pos); }

private:
    void restRules(Act1LevManager& hub);
    void push(Act1LevManager& hub);

    KeypadDir nap = KeypadDir::None;   // the last sideways move
    bool fk = true;
};

// One cell of a wind column: it stands on the machine or on another wind cell, copies itself
// into the air above, and goes as soon as it loses its support or something enters its cell.
class WeterokScript : public sf::BehaviourOf<WeterokScript> {
public:
    sf::Vec3 pos;
    sf::Link<Act1LevManager> brd;
    bool jiv = true;

    static void describe(sf::Describer<WeterokScript>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
};

}  // namespace stonefall
