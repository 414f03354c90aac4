#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// A crusher bouncing up and down its column one whole cell at a time: it turns back at the
// first cell above that is not air and at the first cell below that is neither air nor the
// player, and kills the player at rest in its cell or the two above it, or whose cell it moves
// down onto. It has no code of its own on the board: the cells it passes keep what they hold.
class LepeshkaScript : public sf::BehaviourOf<LepeshkaScript> {
public:
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> LepeshkaUI;
    sf::Link<sf::SceneObject> player;
    float speed = 2;
    bool ff = false;   // moving up
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<LepeshkaScript>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    bool playerAtRest(const Act1LevManager& hub) const;
    void kill(Act1LevManager& hub);

    sf::Vec3 pos;
    sf::Animator* animator = nullptr;
    int x = 0, y = 0;
};

}  // namespace stonefall
