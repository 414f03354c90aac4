#include "checkpoint/cart.hpp"

namespace stonefall {

namespace {

PushTraits cartPush() {
    PushTraits t{PlrCell::Cart};
    t.ownCellTest = false;
    t.tools = PushTraits::ToolTest::None;
    t.cartOrder = true;
    t.carryUp = &kCartPushedCarryUp;
    t.wheelRight = "ТележкаAnimationRight";
    t.wheelLeft = "ТележкаAnimationLeft";
    t.cellsInCondition = true;
    return t;
}
const PushTraits kCartPush = cartPush();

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
        if (!(carryRule(own, kCartCarryUp) || fallRule(own, kNoStack) || fallingHit(own))) {
            if (pushStep(kCartPush) == PushOutcome::NotAttempted) idleReset();
        }
    }
    glide();
}

}  // namespace stonefall
