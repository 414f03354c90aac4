#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The box: pushed in all four directions, with no gravity, so it stays where it is pushed,
// also in the air. Carried and hooked sideways; a mine blast breaks it up, a destroy mark
// removes it at once.
class BoxScript : public FallingObject<BoxScript> {
public:
    sf::Animator* stnanim = nullptr;   // its own animator, taken at start

    static void describe(sf::Describer<BoxScript>& d);
    void start() override;
    void frame() override;

private:
    void removeNow();
};

}  // namespace stonefall
