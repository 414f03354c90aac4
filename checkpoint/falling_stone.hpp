#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The stone: falls, rolls off round things, is carried, hooked and pushed, sets off mines
// and explosive boxes, and hurts the player it lands on.
class stoneRotate : public FallingObject<stoneRotate> {
public:
    static void describe(sf::Describer<stoneRotate>& d);
    void start() override;
    void frame() override;
};

}  // namespace stonefall
