#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// Soil: dug away when the player steps in, struck away by the hammer or a mine blast, and
// removed outright by a destroy mark.
class GrassScript : public sf::BehaviourOf<GrassScript> {
public:
    sf::Vec3 pos;
    sf::Animator* animator = nullptr;   // its own, looked up at start
    bool ff = true;                     // not yet dug
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<GrassScript>& d);
    void start() override;
    void frame() override;

private:
    void play(const char* state);
    // Goes once its dig animation has run; without an animator there is none to wait for.
    void removeAfterAnimation();
    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
};

}  // namespace stonefall
