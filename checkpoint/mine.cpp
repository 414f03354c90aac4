#include "checkpoint/mine.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

namespace {

const PushRules kMinePush{.own = PlrCell::Mine};

// The blast visits the eight neighbours in this order. The order matters only to the player:
// he is struck once, and a blinking player's cell is marked.
struct Offset {
    int dx, dy;
};
constexpr Offset kBlastOrder[] = {{1, 0}, {1, 1}, {-1, 1}, {-1, 0}, {0, 1}, {0, -1}, {-1, -1}, {1, -1}};

}  // namespace

void MineScript::describe(sf::Describer<MineScript>& d) {
    describeFamily(d);
    describeState(d);
}

void MineScript::start() {
    pos = object().position();
    stnanim = object().animator ? &*object().animator : nullptr;
}

void MineScript::frame() {
    if (removed_ || !hasHub()) return;
    if (rulesRun()) {
        // A mark in its cell sets the mine off; the rules below still run, so an exploding
        // mine falls or rolls when it can, and its blast stops once it has moved.
        if (hub()->cellAt(cx(), cy()) == PlrCell::BlastMark) mineBlast();
        p = 0;
        const PlrCell own = PlrCell::Mine;
        if (!(hookRule(own) || fallRule(own, kStackSet) || fallingHit(own) || landingBlast() || roll())) {
            if (pushStep(kMinePush) == PushOutcome::NotAttempted) idleReset();
        }
    }
    rollArc();
    if (explosionOver()) {
        removeSelf();
        return;
    }
    pushSpin();
    glide();
}

bool MineScript::landingBlast() {
    // A fall of two cells or more sets the mine off on whatever it lands on, before it could
    // roll off; only the player is spared, as the fall has already struck him.
    if (k < 2) return false;
    mineBlast();
    k = 0;
    return true;
}

bool MineScript::roll() {
    const int x = cx(), y = cy();
    const int before = k;
    if (!rollRule(PlrCell::Mine, kStoneRound)) return false;
    // A roll counts as a fallen cell only when it ends over a gap: rolled onto a ledge, the
    // mine has not fallen and does not go off when it stops.
    const int side = r == KeypadDir::Left ? -1 : 1;
    k = hub()->cellAt(x + side, y - 2) == PlrCell::Empty ? before + 1 : 0;
    return true;
}

void MineScript::mineBlast() {
    const int x = cx(), y = cy();
    for (const Offset& o : kBlastOrder) strike(x + o.dx, y + o.dy);
    exploded_ = true;
    if (stnanim) {
        // Asked for on every blast frame; the playing state goes on, so the explosion ends.
        stnanim->play("minexplose");
    } else {
        warnOnce("animator", "has no animator; its explosion ends at once");
    }
}

void MineScript::strike(int x, int y) {
    plrScrpt& h = *hub();
    switch (h.cellAt(x, y)) {
    case PlrCell::Soil:
    case PlrCell::BlastableWall: h.array2D.set(x, y, PlrCell::HitMark); break;
    case PlrCell::Player:
        // A blinking player is spared the strike; his cell is marked instead, and the hub
        // writes him back when the blink ends.
        if (h.mig)
            h.array2D.set(x, y, PlrCell::BlastMark);
        else
            strikePlayer(h, HitForm::Blast, losepanel);
        break;
    case PlrCell::Mine:   // also still water, which drains on the mark
    case PlrCell::Box: h.array2D.set(x, y, PlrCell::BlastMark); break;
    default: break;
    }
}

bool MineScript::explosionOver() const {
    // Without an animator nothing would ever report the end: the blast would go on for ever.
    return stnanim ? stnanim->isName("outexplose") : exploded_;
}

void MineScript::removeSelf() {
    int x = cx(), y = cy();
    // Mid-roll the mine's code already stands in the cell the roll ends in, not at `pos`.
    if (!ff && r != KeypadDir::None) {
        x += r == KeypadDir::Left ? -1 : 1;
        y -= 1;
    }
    hub()->vacate(x, y, object());
    removed_ = true;
    engine().destroy(&object());
}

}  // namespace stonefall
