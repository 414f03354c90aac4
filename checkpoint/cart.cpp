/*
 * Runs the cart's board rules in a fixed order, with a player's push tried last, then glides the
 * cart whether or not they ran.
 */
#include "checkpoint/cart.hpp"

namespace stonefall {

namespace {

const PushRules kCartPush{
    .own = PlrCell::Cart,
    .ownCellTest = false,
    .tools = PushRules::ToolTest::None,
    .cartOrder = true,
    .carryUp = &kCartPushedCarryUp,
    .wheelRight = "ТележкаAnimationRight",
    .wheelLeft = "ТележкаAnimationLeft",
    .cellsInCondition = true,
};

}  // namespace

void TelegaScript::describe(sf::Describer<TelegaScript>& d) {
    describeFamily(d);
    describeState(d);
}

void TelegaScript::start() {
    pos = object().position();
    teleganim = object().animator ? &*object().animator : nullptr;
}

void TelegaScript::frame() {
    if (!hasHub()) return;
    if (rulesRun()) {
        const PlrCell own = PlrCell::Cart;
        // Short-circuiting makes the first rule that returns true end the chain, so a cart already
        // carried or falling is not also pushed that frame.
        if (!(carryRule(own, kCartCarryUp) || fallRule(own, kNoStack) || fallingHit(own))) {
            // A push that was attempted but refused skips the reset.
            if (pushStep(kCartPush) == PushOutcome::NotAttempted) idleReset();
        }
    }
    glide();
}

}  // namespace stonefall
