#include "checkpoint/explosive_box.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

namespace {

constexpr float kFuseDelay = 0.2f;
constexpr int kBlastReach = 3;

// What a ray turns into destroy marks. Anything else but a wall it passes over unchanged.
constexpr CodeSet kBlastReached{PlrCell::Diamond, PlrCell::Player, PlrCell::ArenaVerticalSnake,
                                PlrCell::Stone,   PlrCell::Soil,   PlrCell::Box,
                                PlrCell::TntBox,  PlrCell::BlastableWall};
// What the box comes down on without going off.
constexpr CodeSet kSoftLanding{PlrCell::Empty, PlrCell::ArenaVerticalSnake};
// A carried box hands no carry mark to what stands on it.
constexpr CodeSet kNothingRides{};

const PushRules kTntPush{
    .own = PlrCell::TntBox,
    .tools = PushRules::ToolTest::BeforeInput,   // with a tool on the push step is skipped
};

// The falling object whose code stands in a cell, if it is one.
const FallingCore* fallingBodyAt(const plrScrpt& hub, int x, int y) {
    const sf::ObjectId id = hub.occupantAt(x, y);
    if (id == 0) return nullptr;
    for (const auto& o : hub.engine().objects())
        if (o->id() == id) return o->removalPending() ? nullptr : o->get<FallingCore>();
    return nullptr;
}

}  // namespace

void BoxTNTscript::describe(sf::Describer<BoxTNTscript>& d) {
    describeFamily(d);
    describeState(d);
}

void BoxTNTscript::start() {
    pos = object().position();
    stnanim = object().animator ? &*object().animator : nullptr;
}

void BoxTNTscript::frame() {
    if (!hasHub()) return;
    plrScrpt& h = *hub();
    const PlrCell own = PlrCell::TntBox;
    if (rulesRun()) {
        // A teleport took the box: it goes without a blast.
        if (h.cellAt(cx(), cy()) == PlrCell::RemoveMark) {
            ff = false;
            h.vacate(cx(), cy(), object());
            eng().destroy(&object());
            return;
        }
        carryRule(own, kNothingRides);
        if (h.cellAt(cx(), cy()) == PlrCell::DestroyMark) lightFuse();
    }
    // Tested afresh: a carry move has started a glide, and a lit fuse stops everything.
    if (rulesRun()) {
        if (!(hookRule(own) || fallRule(own, kStackSet) || fallingHit(own))) pushStep(kTntPush);
        // The fuse is lit as the last drop begins, so the blast meets the box in its resting cell.
        // No rule here resets the fall count: a box kept up by a snake goes off once it stands
        // on anything else.
        if (k >= 1 && landed()) lightFuse();
    }
    if (stnanim && stnanim->isName("outexplose")) {
        h.vacate(cx(), cy(), object());
        eng().destroy(&object());
        return;
    }
    glide();
}

bool BoxTNTscript::landed() const {
    const plrScrpt& h = *brd.get();
    const int x = cx(), y = cy() - 1;
    const PlrCell below = h.cellAt(x, y);
    if (kSoftLanding.has(below)) return false;
    // A stone or diamond under the box that is still on its way down is a column falling
    // together: it has only moved first this frame. It is ground once it has arrived.
    if (kStackSet.has(below)) {
        const FallingCore* under = fallingBodyAt(h, x, y);
        if (under && !under->atRest()) return false;
    }
    return true;
}

void BoxTNTscript::lightFuse() {
    k = 0;
    stnalmove = false;
    if (!isInvoking(&BoxTNTscript::drugie)) invoke(&BoxTNTscript::drugie, kFuseDelay);
}

void BoxTNTscript::drugie() {
    if (!hasHub()) return;
    plrScrpt& h = *hub();
    const int x = cx(), y = cy();
    // Down, up, right, left. Only a wall stops a ray; the box's own cell is left alone.
    static constexpr int kRays[4][2] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
    for (const auto& ray : kRays) {
        for (int d = 1; d <= kBlastReach; ++d) {
            const int rx = x + ray[0] * d, ry = y + ray[1] * d;
            const PlrCell c = h.cellAt(rx, ry);
            if (c == PlrCell::Wall) break;
            if (!kBlastReached.has(c)) continue;
            if (c == PlrCell::Player) diePlayer();
            // The player's cell too: the end of his blink writes him back.
            h.array2D.set(rx, ry, PlrCell::DestroyMark);
        }
    }
    if (stnanim) {
        stnanim->play("minexplose");
        return;
    }
    // Nothing to show the explosion: the box is spent at once rather than left lit for good.
    warnOnce("animator", "has no animator; it explodes unseen");
    h.vacate(x, y, object());
    eng().destroy(&object());
}

void BoxTNTscript::diePlayer() { strikePlayer(*hub(), HitForm::Blast, losepanel); }

}  // namespace stonefall
