#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The heavy box: falls like a stone but never rolls, and nothing destroys it.
class Box2Script : public FallingObject<Box2Script> {
public:
    static void describe(sf::Describer<Box2Script>& d);
    void start() override;
    void frame() override;
};

}  // namespace stonefall
