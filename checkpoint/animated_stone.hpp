#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The animated stone: a simpler stone whose animator shows its turning. It falls into empty
// cells, rolls off diamonds and stones, and is pushed, also while a tool is on; it answers no
// mark and lands on nothing with an effect. Off firm ground it shakes once before it moves
// from rest, and its animator keeps its orientation (0, 90, 180 or 270 degrees).
class StoneAnimScript : public FallingObject<StoneAnimScript> {
public:
    // The stone stood on firm ground at the end of the last frame: no shake starts while so.
    bool staticc = true;
    // The stone's own animator: resting, shaking, ready and turning states per orientation.
    sf::Animator* stnanim = nullptr;

    StoneAnimScript() { speed = 6; }

    static void describe(sf::Describer<StoneAnimScript>& d);
    void start() override;
    void frame() override;

private:
    // Below is empty, or a side and the cell under it are.
    bool canMove() const;
    // The animator lets the stone move: a resting or a ready state (always, without one).
    bool mayMove() const;
    void shake();
    void fallOrRoll();
    void arcEnded();
    void firmGround();
    // The orientation whose resting (or ready) state the animator is in, or -1.
    int orientationIn(bool ready) const;

};

}  // namespace stonefall
