#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class Act1LevManager;

// The level-start walk-in: a figure walks five cells in through the entrance door, which
// slides down behind it, before the player is shown and may move.
class BeginText2csd1 : public sf::BehaviourOf<BeginText2csd1> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> playerBeg;
    sf::Link<sf::SceneObject> dver;

    static void describe(sf::Describer<BeginText2csd1>& d);
    void start() override;
    void frame() override;

private:
    void finish();
    sf::Vec3 posplb;
    sf::Vec3 posdver;
    int k = 0;
    bool fm = true;
};

}  // namespace stonefall
