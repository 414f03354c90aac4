#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// What a pushed box may move into: air, a beam segment or a wind cell, which then gives way.
inline constexpr ActCodeSet kBoxFree{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight,
                                     ActCell::Wind};

// The box of a scene-text level. It never falls: it stays in its cell until the player walks
// into it from any side, then moves a whole cell while the player makes his two half-steps
// behind it. A blast mark in its cell breaks it up.
class Box : public sf::BehaviourOf<Box> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;

    static void describe(sf::Describer<Box>& d);
    void start() override;
    void frame() override;

    bool atRest() const;
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    void blast(Act1LevManager& hub);
    void push(Act1LevManager& hub);

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;     // the player's
    sf::Animator* animtr = nullptr;   // the box's own
    bool jiv = true;
    bool ff = true;

};

}  // namespace stonefall
