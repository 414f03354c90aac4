#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The cart: falls straight down, is pushed (also with a tool on) and carries what stands on it.
class TelegaScript : public FallingObject<TelegaScript> {
public:
    sf::Animator* teleganim = nullptr;

    static void describe(sf::Describer<TelegaScript>& d);
    void start() override;
    void frame() override;
};

}  // namespace stonefall
