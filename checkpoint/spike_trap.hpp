#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A floor trap: the player may step into it and dies once he comes to rest there; a walking
// enemy that enters it marks the cell, the trap answers and the enemy dies by its own rule; a
// stone standing on it destroys it and falls into its cell.
class szhipScript : public sf::BehaviourOf<szhipScript> {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Animator* zmeianim = nullptr;   // its own, looked up at start
    sf::Link<sf::SceneObject> losepanel;

    static void describe(sf::Describer<szhipScript>& d);
    void start() override;
    void frame() override;

    // Destroyed by a stone: it heeds nothing more while its last animation plays.
    bool spent() const { return spent_; }

private:
    void destroyed(plrScrpt& hub, int x, int y, bool clearCell);

    bool spent_ = false;
};

}  // namespace stonefall
