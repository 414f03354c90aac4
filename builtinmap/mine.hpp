#pragma once
#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "builtinmap/push.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// The mine of the mine level. It registers its code, falls (also into the snake's code), rolls
// off other mines, turns a quarter per sideways cell and is pushed left or right like a stone.
// A blast mark in its cell, or a landing after a fall of two cells or more, sets it off: it marks
// the boxes, soil and mines around it (never the cell above), and half a second later plays its
// explosion, clears its cell and goes half a second after that. Once its own switch `almove` is
// off it never moves again.
class MinecsdmScript final : public MapPushable<MinecsdmScript, Level2cdsmManager>, public QuarterTurn {
public:
    int km = 0;   // cells fallen in the current fall
    bool almove = true;

    // The seven cells a blast marks, in the order it marks them: below, right, upper right,
    // left, upper left, lower left, lower right.
    static constexpr int kBlastCells[7][2] = {{0, -1}, {1, 0}, {1, 1}, {-1, 0}, {-1, 1}, {-1, -1}, {1, -1}};

    static void describe(sf::Describer<MinecsdmScript>& d);
    void start() override;
    void frame() override;

    bool exploding() const { return exploding_; }

private:
    void blast(Level2cdsmManager& m);
    void explode();
    sf::Routine test1();
    void fall(Level2cdsmManager& m);
    void roll(Level2cdsmManager& m);
    void push(Level2cdsmManager& m);
    void move(int dx, int dy);

    sf::Animator* animator = nullptr;
    bool exploding_ = false;   // test1 started: it starts once
};

}  // namespace stonefall
