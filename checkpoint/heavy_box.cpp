/*
 * Each frame the heavy box tries carry, hook, fall and landing on the player in that order, pushes
 * only when none of them fired, and then glides toward its target cell.
 */
#include "checkpoint/heavy_box.hpp"

namespace stonefall {

namespace {

const PushRules kHeavyBoxPush{
    .own = PlrCell::HeavyBox,
    .tools = PushRules::ToolTest::BeforeInput,   // with a tool on, the fall counter is kept
};

}  // namespace

void Box2Script::describe(sf::Describer<Box2Script>& d) {
    describeFamily(d);
    describeState(d);
}

void Box2Script::start() { pos = object().position(); }

void Box2Script::frame() {
    if (!hasHub()) return;
    if (rulesRun()) {
        const PlrCell own = PlrCell::HeavyBox;
        if (!(carryRule(own, kHeavyBoxCarryUp) || hookRule(own) || fallRule(own, kStackSet) || fallingHit(own))) {
            // A refused push, like a tool-blocked one, skips the reset of `k`.
            if (pushStep(kHeavyBoxPush) == PushOutcome::NotAttempted) idleReset();
        }
    }
    glide();
}

}  // namespace stonefall
