#pragma once
#include <cmath>
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "scenetext/falling.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// The mine of a scene-text level: a round, heavy thing that falls a whole cell at a time,
// rides a wind column up, rolls off round things and is kicked sideways by the player in two
// half cells, turning a quarter turn. It crushes the player it lands on; a fall of two cells
// or more, or a blast mark in its cell, sets it off, and 0.1 s later the blast marks what it
// destroys around it and kills a player standing next to it. Resting on the entry teleport
// after a short fall, it is taken away.
class BombScript : public sf::BehaviourOf<BombScript>, public RollingAngle {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> StoneBUI;
    sf::Link<sf::SceneObject> BombUI;
    int k = 0;
    bool jiv = true;

    static void describe(sf::Describer<BombScript>& d);
    void start() override;
    void frame() override;

    // The blast, 0.1 s after the explosion starts.
    void drugie();

    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    int cellX() const { return int(pos.x); }
    // The column its code is in: halfway through a move to the right the target is half a cell
    // short of the cell the code was written into.
    int codeX() const { return !fk && nap == KeypadDir::Right ? int(std::ceil(pos.x)) : cellX(); }
    int cellY() const { return int(pos.y); }
    bool isFree() const { return fk; }
    sf::Vec3 target() const { return pos; }

private:
    // Returns true when the mine has left the board for good.
    bool restRules(Act1LevManager& hub);
    void land(Act1LevManager& hub);
    void push(Act1LevManager& hub);
    void explode();
    void stopSound();

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;      // the player's
    sf::Animator* animatr = nullptr;   // the mine's own
    sf::SoundSource* maudio = nullptr;
    bool fk = true;

};

}  // namespace stonefall
