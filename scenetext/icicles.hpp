#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// Whether an icicle in cell (x, y) sees the player in one of the four cells below it: only a
// box between them hides him.
bool icicleSees(const ActBoard& board, int x, int y);

// A falling icicle, hidden in its cell until it sees the player below: then it shows itself,
// waits 0.7 s and drops one whole cell per step, killing the player it falls into, and
// shatters on the first cell that is neither air nor the player, setting off a mine there.
class LdinkaLetScript : public sf::BehaviourOf<LdinkaLetScript> {
public:
    sf::Link<Act1LevManager> brd;
    std::string sprLet;   // its picture once seen
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> LedUi;

    static constexpr float kDropDelay = 0.7f;
    static constexpr float kShatterTime = 0.5f;

    static void describe(sf::Describer<LdinkaLetScript>& d);
    void start() override;
    void frame() override;
    // Lets the icicle fall.
    void leti() { p = true; }

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    void fallStep(Act1LevManager& hub);

    sf::Vec3 pos;
    bool f = true;    // still watching
    bool p = false;   // released
    sf::Animator* anim = nullptr;
};

// A hanging icicle's picture: it changes once, the first time the player is seen below it.
class LdinkaScript : public sf::BehaviourOf<LdinkaScript> {
public:
    sf::Link<Act1LevManager> brd;
    std::string sprPol;   // shown from the start
    std::string sprSln;   // shown once the player has been seen

    static void describe(sf::Describer<LdinkaScript>& d);
    void start() override;
    void frame() override;

private:
    sf::Vec3 pos;
    bool f = true;
};

}  // namespace stonefall
