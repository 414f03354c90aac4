/*
 * Moves falling objects over the board one cell at a time: carried, hooked, falling, rolling or
 * pushed. A rule reads the cells around the object and, when it applies, rewrites them at once,
 * while the drawn position catches up over later frames. The rules tell whether they acted, so a
 * caller can chain them and stop at the first that did. They share `k`, raised by falls and spent
 * by landings, and `ff`, which is false while a roll's arc runs. A push also moves the player and
 * his camera.
 */
#include "checkpoint/falling.hpp"

#include <cmath>
#include <span>

#include "checkpoint/hit.hpp"

namespace stonefall {

namespace {

constexpr float kMoveSpeed = 6;   // after a carry, hook or push move
constexpr float kFallSpeed = 5;

}  // namespace

// The fourth entry repeats the second, so the pose swings out and back (19, 20, 21, 20), and `fa &
// 3` keeps the index inside the table.
const char* pushCyclePose(bool right, int fa) {
    static const char* const kRight[] = {"New State 19", "New State 20", "New State 21", "New State 20"};
    static const char* const kLeft[] = {"New State 16", "New State 17", "New State 18", "New State 17"};
    return (right ? kRight : kLeft)[fa & 3];
}

// `kxcamera` counts the player's sideways steps. With the clamp on, a push right from 1 makes it
// 2, so the camera target moves one cell and the count returns to 1; without the clamp it just
// keeps counting.
void movePlayerAlong(plrScrpt& hub, int dx, int dy, bool cameraClamp) {
    hub.pospl = hub.pospl + sf::Vec3{float(dx), float(dy), 0};
    if (dx != 0) {
        hub.kxcamera += dx;
        hub.r1 = dx > 0 ? KeypadDir::Right : KeypadDir::Left;
        if (cameraClamp && hub.kxcamera >= 2) {
            hub.poscamera = hub.poscamera + sf::Vec3{1, 0, 0};
            hub.kxcamera = 1;
        } else if (cameraClamp && hub.kxcamera <= -2) {
            hub.poscamera = hub.poscamera + sf::Vec3{-1, 0, 0};
            hub.kxcamera = -1;
        }
    } else {
        // Only the box is pushed up and down; it leaves the camera to the hub's dead zone.
        hub.kycamera += dy;
        hub.r1 = KeypadDir::Right;
    }
}

// Shows the pose for the current `fa` before advancing it; a vertical push leaves both pose and
// count alone.
void pushPlayerAlong(plrScrpt& hub, int dx, int dy, int& fa, bool cameraClamp) {
    movePlayerAlong(hub, dx, dy, cameraClamp);
    if (dx != 0) {
        hub.play(pushCyclePose(dx > 0, fa));
        fa = (fa + 1) % 4;
    }
}

bool FallingCore::missingHub() {
    self().warnOnce("brd", "has no hub link (brd); it stays still");
    return false;
}

// Does not test the target cell, so the caller must have done so. `x` and `y` are taken before
// `pos` changes, because both board writes start from the old cell.
void FallingCore::moveTo(PlrCell own, int dx, int dy, float newSpeed) {
    plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    h.vacate(x, y, body());
    h.occupy(x + dx, y + dy, own, body());
    pos = pos + sf::Vec3{float(dx), float(dy), 0};
    speed = newSpeed;
}

// A mark met while the rules are held back stays in the cell for a later call. The cell is vacated
// before the object goes, so that its code does not outlive it.
bool FallingCore::destroyRule() {
    plrScrpt* h = hub();
    if (!h || h->cellAt(cx(), cy()) != PlrCell::DestroyMark || !rulesRun()) return false;
    stnalmove = false;
    ff = false;
    h->vacate(cx(), cy(), body());
    eng().destroy(&body());
    return true;
}

// A mark whose side is blocked stays in the cell and is tried again on the next call. With
// CarryRightMark at (5, 3) and (6, 3) empty, a rider at (5, 4) gets the same mark and this object
// moves to (6, 3).
bool FallingCore::carryRule(PlrCell own, const CodeSet& carryUp) {
    plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    const PlrCell c = h.cellAt(x, y);
    int dx = 0;
    if (c == PlrCell::CarryLeftMark && h.cellAt(x - 1, y) == PlrCell::Empty) dx = -1;
    else if (c == PlrCell::CarryRightMark && h.cellAt(x + 1, y) == PlrCell::Empty) dx = 1;
    if (dx == 0) return false;
    // The object on top rides along: it gets the same order.
    if (carryUp.has(h.cellAt(x, y + 1))) h.array2D.set(x, y + 1, c);
    moveTo(own, dx, 0, kMoveSpeed);
    return true;
}

// Works like the carry, but passes no order to what stands on top.
bool FallingCore::hookRule(PlrCell own) {
    plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    const PlrCell c = h.cellAt(x, y);
    int dx = 0;
    if (c == PlrCell::HookLeftMark && h.cellAt(x - 1, y) == PlrCell::Empty) dx = -1;
    else if (c == PlrCell::HookRightMark && h.cellAt(x + 1, y) == PlrCell::Empty) dx = 1;
    if (dx == 0) return false;
    moveTo(own, dx, 0, kMoveSpeed);
    return true;
}

// Looks two cells down at most. In a column at heights 4, 5 and 6 over an empty 3, the objects at
// 4 and 5 may fall, while the one at 6 must wait until cell 4 has been emptied.
bool FallingCore::canFall(const CodeSet& stack) const {
    const plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    const PlrCell below = h.cellAt(x, y - 1);
    return below == PlrCell::Empty || (h.cellAt(x, y - 2) == PlrCell::Empty && stack.has(below));
}

bool FallingCore::fallRule(PlrCell own, const CodeSet& stack, bool keepSpeed) {
    if (!canFall(stack)) return false;
    // In a stack the object writes its code into the cell of the one under it, which falls in
    // the same way, so the column moves as a whole.
    moveTo(own, 0, -1, keepSpeed ? speed : kFallSpeed);
    // Counts cells fallen; the landing rules compare it with their own minimum and set it back to
    // 0.
    ++k;
    return true;
}

// A mine needs a fall of two cells: with `k` at 1 it stays as it is. Clearing `k` makes one fall
// set off one blast.
bool FallingCore::blastLanding() {
    plrScrpt& h = *hub();
    if (h.cellAt(cx(), cy() - 1) != PlrCell::Mine || k < 2) return false;
    h.array2D.set(cx(), cy() - 1, PlrCell::BlastMark);
    k = 0;
    return true;
}

// One fallen cell is enough here, unlike on a mine.
bool FallingCore::destroyLanding() {
    plrScrpt& h = *hub();
    if (h.cellAt(cx(), cy() - 1) != PlrCell::TntBox || k < 1) return false;
    h.array2D.set(cx(), cy() - 1, PlrCell::DestroyMark);
    k = 0;
    return true;
}

// `k` is spent before the strike, so an object left lying above a surviving player cannot hit him
// again until it has fallen further. The result is true either way, which ends a caller's chain of
// rules for this frame.
bool FallingCore::fallingHit(PlrCell own) {
    plrScrpt& h = *hub();
    if (h.cellAt(cx(), cy() - 1) != PlrCell::Player || k < 1) return false;
    k = 0;
    HitResult hit = strikePlayer(h, HitForm::FallingObject, losepanel);
    if (hit.killed) {
        // The last life: the object comes down into the player's cell and stops there.
        moveTo(own, 0, -1, kFallSpeed);
        stnalmove = false;
    }
    return true;
}

// The right side is tried first and wins when both are free. From (5, 3) a roll right needs (6, 3)
// and (6, 2) empty; `lookAbove` also refuses the side if a round object is at (6, 4).
bool FallingCore::rollRule(PlrCell own, const CodeSet& round, bool countRoll, bool lookAbove) {
    plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    if (!round.has(h.cellAt(x, y - 1))) return false;
    for (int side : {1, -1}) {
        if (h.cellAt(x + side, y) == PlrCell::Empty && h.cellAt(x + side, y - 1) == PlrCell::Empty &&
            !(lookAbove && round.has(h.cellAt(x + side, y + 1)))) {
            r = side > 0 ? KeypadDir::Right : KeypadDir::Left;
            // From here until the arc ends, the board shows the object in the diagonal cell while
            // `pos` still names the starting one, so rules that read from `pos` must wait for
            // `ff`.
            ff = false;
            h.vacate(x, y, body());
            h.occupy(x + side, y - 1, own, body());
            if (countRoll) ++k;
            return true;
        }
    }
    return false;
}

// Draws a quarter circle of radius 1 around the cell below the start: `t` = 0 gives (X, Y) and a
// quarter turn gives (X ± 1, Y - 1). At 5 radians per second this takes about 0.31 s.
void FallingCore::rollArc() {
    if (ff) return;
    float t = timeCounter;
    const float dt = eng().deltaTime();
    const float X = float(cx()), Y = float(cy());
    sf::SceneObject& o = body();
    if (std::sin(t) >= 0 && std::sin(t) < 1 && std::cos(t) <= 1 && std::cos(t) > 0) {
        p = 0;
        t += 5 * dt;
        if (r == KeypadDir::Right) {
            i = X + std::sin(t);
            u = Y - 1 + std::cos(t);
            o.setPosition({i, u, z});
            o.transform.rotation += -250.0f * float(j) * dt;
        } else if (r == KeypadDir::Left) {
            i = X - std::sin(t);
            u = Y - 1 + std::cos(t);
            o.setPosition({i, u, z});
            o.transform.rotation += 250.0f * float(j) * dt;
        }
        timeCounter = t;
        return;
    }
    // The arc ends on the diagonal cell the roll rule wrote. Rounding the drawn position would
    // fall back to the start cell after one long frame.
    if (r == KeypadDir::Right) pos = {X + 1, Y - 1, pos.z};
    else if (r == KeypadDir::Left) pos = {X - 1, Y - 1, pos.z};
    // `pos` now agrees with the board again; the direction and the timer are cleared so that the
    // next roll starts from the top of its arc.
    o.setPosition(pos);
    r = KeypadDir::None;
    ff = true;
    timeCounter = 0;
}

// Tries to let the player push this object one cell. A refusal by the cells, a tool in hand and
// the lack of a matching input give different outcomes, so the caller can tell them apart.
PushOutcome FallingCore::pushStep(const PushRules& t) {
    plrScrpt* h = hub();
    if (!h) return PushOutcome::NotAttempted;
    const bool toolOn = h->hammer || h->cruck;
    if (t.tools == PushRules::ToolTest::BeforeInput && toolOn) return PushOutcome::ToolBlocked;
    // With AfterInput the directions are still tested but none is tried, so the step ends as
    // NotAttempted and not as ToolBlocked.
    const bool toolStops = t.tools == PushRules::ToolTest::AfterInput && toolOn;
    const int x = cx(), y = cy();
    auto condition = [&](KeypadDir d) {
        return directionInput(eng(), sw.get(), d) && (!t.ownCellTest || h->cellAt(x, y) == t.own) &&
               (!t.needsFf || ff) && h->atRest();
    };
    auto tryPush = [&](int dx, int dy) {
        // To push right from (4, 2), the player must be at (3, 2) and (5, 2) must be empty.
        // Afterwards he holds (4, 2), the object holds (5, 2), and (3, 2) is vacated.
        if (h->cellAt(x - dx, y - dy) != PlrCell::Player || h->cellAt(x + dx, y + dy) != PlrCell::Empty)
            return PushOutcome::Refused;
        if (dx != 0 && t.carryUp && t.carryUp->has(h->cellAt(x, y + 1)))
            h->array2D.set(x, y + 1, dx > 0 ? PlrCell::CarryRightMark : PlrCell::CarryLeftMark);
        sf::SceneObject& player = h->object();
        // Either order leaves the object's old cell to the player, whose code overwrites it, so
        // that cell is not vacated.
        if (t.cartOrder) {
            h->occupy(x, y, PlrCell::Player, player);
            h->vacate(x - dx, y - dy, player);
            h->occupy(x + dx, y + dy, t.own, body());
        } else {
            h->occupy(x + dx, y + dy, t.own, body());
            h->occupy(x, y, PlrCell::Player, player);
            h->vacate(x - dx, y - dy, player);
        }
        const char* wheel = dx > 0 ? t.wheelRight : dx < 0 ? t.wheelLeft : nullptr;
        if (wheel && body().animator) body().animator->play(wheel);
        std::span<const PushRules::TurnClip> turns;
        if (dx > 0) turns = t.turnRight;
        else if (dx < 0) turns = t.turnLeft;
        if (!turns.empty() && body().animator) {
            const sf::Animator& a = *body().animator;
            // The first entry that matches the current state plays, so the order of the table
            // decides between overlapping ones.
            for (const PushRules::TurnClip& c : turns) {
                if ((c.from && a.isName(c.from)) || (c.alsoFrom && a.isName(c.alsoFrom))) {
                    body().animator->play(c.clip);
                    break;
                }
            }
        }
        pos = pos + sf::Vec3{float(dx), float(dy), 0};
        if (!t.keepSpeed) speed = kMoveSpeed;
        if (const PushRules::OwnStates* s = t.ownStates) {
            movePlayerAlong(*h, dx, dy, t.cameraClamp);
            // Here `k` counts vertical pushes and its parity alternates the poses: starting at 0,
            // the first push up shows `upOdd` and the second `upEven`.
            if (dy != 0) ++k;
            const bool odd = k % 2 != 0;
            h->play(dy > 0 ? (odd ? s->upOdd : s->upEven)
                    : dy < 0 ? (odd ? s->downOdd : s->downEven)
                    : dx > 0 ? s->right
                             : s->left);
        } else {
            pushPlayerAlong(*h, dx, dy, fa, t.cameraClamp);
            // Keeps the direction as a sign for the spin: 1 for right, -1 for left.
            p = dx;
        }
        return PushOutcome::Pushed;
    };
    struct Dir {
        KeypadDir d;
        int dx, dy;
    };
    // The order is the priority when several directions are held. Up and down must stay in the
    // first two places, because the sideways-only case skips exactly those.
    static const Dir kFourWays[] = {{.d = KeypadDir::Up, .dx = 0, .dy = 1},
                                    {.d = KeypadDir::Down, .dx = 0, .dy = -1},
                                    {.d = KeypadDir::Right, .dx = 1, .dy = 0},
                                    {.d = KeypadDir::Left, .dx = -1, .dy = 0}};
    const std::span<const Dir> all(kFourWays);
    const std::span<const Dir> order = t.vertical ? all : all.subspan(2);   // right and left only
    for (const Dir& d : order) {
        if (!condition(d.d) || toolStops) continue;
        const PushOutcome o = tryPush(d.dx, d.dy);
        // A push the cells refuse ends the step, unless the cells are part of the condition.
        if (o == PushOutcome::Pushed || !t.cellsInCondition) return o;
    }
    return PushOutcome::NotAttempted;
}

// `seen` is the stamp value the caller noted earlier; if the board has changed since, resting now
// could miss that change. A pending fall count, spin or roll also keeps the object awake.
void FallingCore::restIfCalm(const sf::CellStamp* stamp, sf::CellStamp seen) {
    if (!stamp || *stamp != seen || !ff || !stnalmove || k != 0 || p != 0) return;
    // Compares exactly, so a glide still short of its goal by a tiny amount is finished first.
    if (!sf::sameBits(body().position(), pos)) return;
    const plrScrpt& h = *hub();
    // A player beside the object may push it, and that depends on his input as well as on the
    // cells.
    if (h.cellAt(cx() - 1, cy()) == PlrCell::Player || h.cellAt(cx() + 1, cy()) == PlrCell::Player) return;
    self().restUntilChanged(stamp);
}

// The sign of `p` sets the sense of turning, and 0 stops it: with `p` = 1 and a frame of 0.1 s the
// rotation changes by -51.
void FallingCore::pushSpin() { body().transform.rotation += -510.0f * float(p) * eng().deltaTime(); }


}  // namespace stonefall
