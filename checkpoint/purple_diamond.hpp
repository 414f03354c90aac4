#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// Code sets of the purple diamond. A stone under it never carries it (the stone's carry-up set
// leaves diamonds out), and a mine is not round for it.
inline constexpr CodeSet kDiamondCarryUp{PlrCell::HeavyBox, PlrCell::Cart};
inline constexpr CodeSet kDiamondRound{PlrCell::Diamond, PlrCell::Stone};

// A diamond the player takes, purple or coloured: counted in `fiolCoinAmount`, out of play
// (`fff` false), and gone once its "diamAnimation" has played; without an animator nothing would
// end the collection, so it goes at once, with a warning.
void collectDiamond(sf::Behaviour& diamond, sf::Animator* anim, bool& fff);

// The purple diamond: collected when the player steps in or when it falls on him; until then a
// light falling object that is carried, hooked, falls and rolls, but is never pushed, never
// hurts and never sets anything off.
class diamScript : public FallingObject<diamScript> {
public:
    bool fff = true;                     // can still be collected and move
    sf::Animator* diamanim = nullptr;    // the diamond's own animator, taken at start

    diamScript() {
        speed = 5;
        j = 0;   // the diamond slides round its arc without turning
    }

    static void describe(sf::Describer<diamScript>& d);
    void start() override;
    void frame() override;

private:
    void collect();
    void restRules();
};

}  // namespace stonefall
