/*
 * Each frame the stone tries the shared falling rules in a fixed order until one fires, then
 * advances its arc, spin and glide whether or not the rules ran.
 */
#include "checkpoint/falling_stone.hpp"

namespace stonefall {

namespace {

const PushRules kStonePush{.own = PlrCell::Stone};

}  // namespace

void stoneRotate::describe(sf::Describer<stoneRotate>& d) {
    describeFamily(d);
    describeState(d);
}

void stoneRotate::start() { pos = object().position(); }

void stoneRotate::frame() {
    if (!hasHub()) return;
    if (destroyRule()) return;
    const sf::CellStamp* stamp = cellStamp();
    // Read before the rules write anything, so restIfCalm can compare it with the stamp
    // afterwards; off the board it stays 0.
    const sf::CellStamp seen = stamp ? *stamp : 0;
    const bool ran = rulesRun();
    if (ran) {
        p = 0;
        const PlrCell own = PlrCell::Stone;
        if (!(carryRule(own, kStoneCarryUp) || hookRule(own) || fallRule(own, kStackSet) || blastLanding() ||
              destroyLanding() || fallingHit(own) || rollRule(own, kStoneRound))) {
            if (pushStep(kStonePush) == PushOutcome::NotAttempted) idleReset();
        }
    }
    rollArc();
    pushSpin();
    glide();
    if (ran) restIfCalm(stamp, seen);
}

}  // namespace stonefall
