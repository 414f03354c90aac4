#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// A flame nozzle with three flames beside it, on an endless two-second cycle: half a second
// dark, then flame 1, flames 1 and 2, flames 1, 2 and 3, half a second each. A lit flame kills
// the player whose cell it covers, on every frame he is there. The flames are shown and hidden
// by their depth; their cells are never written.
class BokFlameScript : public sf::BehaviourOf<BokFlameScript> {
public:
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> Flameui;
    sf::Link<sf::SceneObject> bf1, bf2, bf3;
    sf::Link<Act1LevManager> brd;
    bool f = true;   // waiting to start a cycle

    static constexpr float kStage = 0.5f;
    static constexpr float kShown = -1, kHidden = 1;

    static void describe(sf::Describer<BokFlameScript>& d);
    void start() override;
    void frame() override;

    // How many flames burn now (0 to 3).
    int lit() const { return lit_; }

private:
    void MyFunction1();
    void MyFunction2();
    void MyFunction3();
    void MyFunction0();
    void light(int n);
    void killTest();
    bool linked() const { return bf1 && bf2 && bf3; }

    sf::Vec3 pos, pos1, pos2, pos3;
    int lit_ = 0;
};

}  // namespace stonefall
