#include "checkpoint/box.hpp"

namespace stonefall {

namespace {

// The player's pose for each push; the climbing poses alternate with the vertical pushes in a row.
const PushRules::OwnStates kBoxPushStates{.upOdd = "New State 26",
                                           .upEven = "New State 22",
                                           .downOdd = "New State 27",
                                           .downEven = "New State 23",
                                           .right = "New State 25",
                                           .left = "New State 24"};

const PushRules kBoxPush{
    .own = PlrCell::Box,
    .ownCellTest = false,   // a mark it cannot act on yet does not stop a push
    .tools = PushRules::ToolTest::BeforeInput,
    .cellsInCondition = true,
    .vertical = true,
    .cameraClamp = false,
    .ownStates = &kBoxPushStates,
};

}  // namespace

void BoxScript::describe(sf::Describer<BoxScript>& d) {
    describeFamily(d);
    describeState(d);
}

void BoxScript::start() {
    pos = object().position();
    stnanim = object().animator ? &*object().animator : nullptr;
}

void BoxScript::removeNow() {
    brd->vacate(cx(), cy(), object());
    engine().destroy(&object());
}

void BoxScript::frame() {
    if (!hasHub()) return;
    plrScrpt& h = *brd;
    if (atRest() && stnalmove) {
        const PlrCell c = h.cellAt(cx(), cy());
        if (c == PlrCell::BlastMark) {
            // Broken up by a mine blast: the mark stays in the cell until the animation is over.
            ff = false;
            if (stnanim) {
                stnanim->play("boxdestroy");
            } else {
                warnOnce("animator", "has no animator to break up with; it goes at once");
                removeNow();
                return;
            }
        } else if (c == PlrCell::DestroyMark) {
            ff = false;
            removeNow();
            return;
        }
        if (ff) {
            const PlrCell own = PlrCell::Box;
            // The box passes no carry on to what stands on it.
            if (!(carryRule(own, kNoStack) || hookRule(own))) {
                if (pushStep(kBoxPush) == PushOutcome::NotAttempted) idleReset();
            }
        }
    }
    if (stnanim && stnanim->isName("outdestroy")) {
        removeNow();
        return;
    }
    glide();
}

}  // namespace stonefall
