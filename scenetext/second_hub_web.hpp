#pragma once
#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Level2Manager;

using WebSound = sf::SoundClip;

// A web on the second hub's board: the player walks into it, it plays its sound and its tearing
// clip once, and is gone after half the sound's length. The player's code stays in the cell.
class WebDestroy : public sf::BehaviourOf<WebDestroy> {
public:
    sf::Link<Level2Manager> brd;
    WebSound aud;

    static void describe(sf::Describer<WebDestroy>& d);
    void start() override;
    void frame() override;

    bool present() const { return ff; }

private:
    sf::SoundSource* maudio = nullptr;
    sf::Animator* animator = nullptr;
    sf::Vec3 pos;
    int x = 0, y = 0;
    bool ff = true;
};

}  // namespace stonefall
