#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The mine: falls, rolls, is hooked and pushed like the stone, and explodes when its cell is
// marked for a blast or when it comes to rest after a fall of two or more cells. While the
// explosion lasts, its blast strikes the eight cells around it.
class MineScript : public FallingObject<MineScript> {
public:
    // The mine's own animator: "minexplose" runs the explosion, "outexplose" ends it.
    sf::Animator* stnanim = nullptr;

    static void describe(sf::Describer<MineScript>& d);
    void start() override;
    void frame() override;

private:
    // Strikes the eight neighbours once, in the fixed order, and starts the explosion.
    void mineBlast();
    bool landingBlast();
    bool roll();
    void strike(int x, int y);
    // The explosion has run its course: the mine's cell is cleared and the mine removed.
    bool explosionOver() const;
    void removeSelf();

    bool exploded_ = false;   // a blast has happened (it ends at once without an animator)
    bool removed_ = false;
};

}  // namespace stonefall
