#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The green, orange and red diamonds a designer places by hand. They are collected only when
// the player steps in; until then they fall into empty cells and roll off diamonds and stones,
// shaking on their own animator before they set off, but never while they stand on firm
// ground. They write nothing at start: until its first move a diamond's cell holds what the
// level put there. The three colours differ only in the code they write as they move.
template <class T, PlrCell Own>
class ColouredDiamond : public FallingObject<T> {
public:
    static constexpr PlrCell own = Own;

    bool fff = true;                     // still in play; false once collected
    bool staticc = false;                // stood on firm ground at the end of the last frame
    sf::Animator* diamanim = nullptr;    // the diamond's own animator, taken at start

    ColouredDiamond() {
        this->speed = 6;
        this->j = 0;   // slides round its arc without turning
    }

    static void describe(sf::Describer<T>& d);
    void start() override;
    void frame() override;

private:
    void restRules();
    void firmGround();
    void collect();
    bool controllerIn(const char* state) const;
};

// The behaviour is defined once, in coloured_diamond.cpp, for these three.
class DiamScriptGreen : public ColouredDiamond<DiamScriptGreen, PlrCell::GreenDiamond> {};
class DiamScriptOrange : public ColouredDiamond<DiamScriptOrange, PlrCell::OrangeDiamond> {};
class DiamScriptRed : public ColouredDiamond<DiamScriptRed, PlrCell::RedDiamond> {};

}  // namespace stonefall
