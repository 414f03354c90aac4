#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A knight two cells tall: blocks the way and never hurts the player, until a stone stands on
// its head or a sliding spike comes up beside its lower half from the side it slides from.
// Then both its cells are freed at once, so what killed it passes on through.
class rbIcharScript : public sf::BehaviourOf<rbIcharScript> {
public:
    sf::Link<plrScrpt> brd;
    sf::Link<sf::SceneObject> rd;   // a second object of the knight that plays the death too

    static void describe(sf::Describer<rbIcharScript>& d);
    void start() override;
    void frame() override;

    bool alive() const { return fk; }

private:
    void die(plrScrpt& hub, int x, int y);

    sf::Vec3 pos;   // the upper cell; the lower one is below it
    bool fk = true;
    sf::Animator* anim1 = nullptr;
    sf::Animator* anim2 = nullptr;
};

}  // namespace stonefall
