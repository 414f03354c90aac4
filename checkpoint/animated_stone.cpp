#include "checkpoint/animated_stone.hpp"

namespace stonefall {

namespace {

// One entry per orientation N = 0, 90, 180, 270.
constexpr const char* kResting[] = {"State 0", "State 90", "State 180", "State 270"};
constexpr const char* kShake[] = {"shake 0", "shake 90", "shake 180", "shake 270"};
constexpr const char* kReady[] = {"Out Shake 0", "Out Shake 90", "Out Shake 180", "Out Shake 270"};
constexpr const char* kTurnRight[] = {"right 0-90", "right 90-180", "right 180-270", "right 270-0"};
// A roll to the left picks its clip by orientation in the same order as a roll to the right;
// a push to the left walks the clips the other way round (see kPushLeft).
constexpr const char* kRollLeft[] = {"left 0-90", "left 90-180", "left 180-270", "left 270-0"};

constexpr PushRules::TurnClip kPushRight[] = {
    {.from = "State 0", .alsoFrom = "Out Shake 0", .clip = "right 0-90"},
    {.from = "State 90", .alsoFrom = "Out Shake 90", .clip = "right 90-180"},
    {.from = "State 180", .alsoFrom = "Out Shake 180", .clip = "right 180-270"},
    {.from = "State 270", .alsoFrom = "Out Shake 270", .clip = "right 270-0"},
};
constexpr PushRules::TurnClip kPushLeft[] = {
    {.from = "State 0", .alsoFrom = "Out Shake 0", .clip = "left 0-90"},
    {.from = "State 270", .alsoFrom = "Out Shake 270", .clip = "left 90-180"},
    {.from = "State 180", .alsoFrom = "Out Shake 180", .clip = "left 180-270"},
    {.from = "State 90", .alsoFrom = "Out Shake 90", .clip = "left 270-0"},
};

// What the animated stone rolls off. Nothing above the roll target is looked at.
constexpr CodeSet kAnimatedStoneRound{PlrCell::Diamond, PlrCell::Stone};

const PushRules kAnimatedStonePush{
    .own = PlrCell::Stone,
    // Its push looks at the stone's own roll flag, not at its cell: a mark left there does
    // not keep it from being pushed.
    .ownCellTest = false,
    .tools = PushRules::ToolTest::None,   // pushed with the hammer or the hook on
    // A refused push to the right still lets the push to the left be tried.
    .cellsInCondition = true,
    .needsFf = true,
    .keepSpeed = true,
    .turnRight = kPushRight,
    .turnLeft = kPushLeft,
};

}  // namespace

void StoneAnimScript::describe(sf::Describer<StoneAnimScript>& d) {
    d.field("pos", &FallingFields::pos).field("speed", &FallingFields::speed).field("ff", &FallingFields::ff);
    d.field("staticc", &StoneAnimScript::staticc);
    d.link("brd", &FallingFields::brd).link("sw", &FallingFields::sw);
    d.state("r", &FallingFields::r).state("fa", &FallingFields::fa).state("timeCounter", &FallingFields::timeCounter);
}

void StoneAnimScript::start() {
    pos = object().position();
    // The animator shows the turning: the roll arc leaves the sprite's rotation alone.
    j = 0;
    stnanim = object().animator ? &*object().animator : nullptr;
    if (!stnanim) warnOnce("animator", "has no animator; it moves without shaking or turning");
}

void StoneAnimScript::frame() {
    if (!hasHub()) return;
    // While the arc runs the board already holds the stone in the cell it rolls into, so
    // nothing may start from the cell it left, even if it is drawn back there for a frame.
    if (ff && atRest()) {
        if (!staticc && canMove()) shake();
        if (mayMove()) fallOrRoll();
        // Tried on the cell the stone has now, after a fall in this frame too.
        pushStep(kAnimatedStonePush);
    }
    const bool rolling = !ff;
    rollArc();
    if (rolling && ff) arcEnded();
    firmGround();
    glide();
}

bool StoneAnimScript::canMove() const {
    const plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    auto empty = [&](int a, int b) { return h.cellAt(a, b) == PlrCell::Empty; };
    return empty(x, y - 1) || (empty(x - 1, y) && empty(x - 1, y - 1)) || (empty(x + 1, y) && empty(x + 1, y - 1));
}

int StoneAnimScript::orientationIn(bool ready) const {
    if (!stnanim) return -1;
    const char* const* names = ready ? kReady : kResting;
    for (int n = 0; n < 4; ++n)
        if (stnanim->isName(names[n])) return n;
    return -1;
}

bool StoneAnimScript::mayMove() const {
    // Shaking or turning holds the stone; without an animator nothing ever would.
    return !stnanim || orientationIn(false) >= 0 || orientationIn(true) >= 0;
}

void StoneAnimScript::shake() {
    // The request takes effect at the animator's update: this frame still reads the resting
    // state, so the stone moves once more before the shake holds it.
    if (const int n = orientationIn(false); n >= 0) stnanim->play(kShake[n]);
}

void StoneAnimScript::fallOrRoll() {
    plrScrpt& h = *hub();
    if (h.cellAt(cx(), cy() - 1) == PlrCell::Empty) {
        // No fall counter and no change of speed: it lands on nothing with an effect.
        moveTo(PlrCell::Stone, 0, -1, speed);
        return;
    }
    if (!rollRule(PlrCell::Stone, kAnimatedStoneRound, false, false)) return;
    // Only a ready stone turns as it rolls; one that rolls straight from rest plays nothing.
    if (const int n = orientationIn(true); n >= 0)
        stnanim->play(r == KeypadDir::Right ? kTurnRight[n] : kRollLeft[n]);
}

void StoneAnimScript::arcEnded() {
    // The turning clip has brought the animator to the resting state of the new orientation;
    // the stone stays ready to move on until firm ground settles it.
    if (const int n = orientationIn(false); n >= 0) stnanim->play(kReady[n]);
    staticc = false;
}

void StoneAnimScript::firmGround() {
    const plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    if (h.cellAt(x - 1, y - 1) != PlrCell::Empty && h.cellAt(x, y - 1) != PlrCell::Empty &&
        h.cellAt(x + 1, y - 1) != PlrCell::Empty) {
        staticc = true;
        if (const int n = orientationIn(true); n >= 0) stnanim->play(kResting[n]);
    } else {
        staticc = false;
    }
}

}  // namespace stonefall
