#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class Level2Manager;

// Turns the player's input off as the level starts; a pull of the lever turns it on.
class PlayerBegin2csd1 : public sf::BehaviourOf<PlayerBegin2csd1> {
public:
    sf::Link<Level2Manager> brd;

    static void describe(sf::Describer<PlayerBegin2csd1>& d);
    void start() override;
};

}  // namespace stonefall
