#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A flame jet: sweeps over its own cell and the two beside it in the phases "f1", "f2", "f3" of
// its animation and burns the player in the cells the phase reaches. It writes nothing on the
// board.
class FlameScript : public sf::BehaviourOf<FlameScript> {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Animator* flanim = nullptr;   // its own, looked up at start
    bool RighttoLeft = true;          // the sweep starts at the right cell
    sf::Link<sf::SceneObject> losepanel;

    static void describe(sf::Describer<FlameScript>& d);
    void start() override;
    void frame() override;

private:
    // Whether the phase now playing burns the cell at `place` of the sweep (0 first, 1 middle,
    // 2 last).
    bool burns(int place) const;
};

}  // namespace stonefall
