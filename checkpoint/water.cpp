#include "checkpoint/water.hpp"

namespace stonefall {

namespace {

constexpr float kWaterDepth = -5;

// Codes a water object can find in its own cell: its end clears only these, so an occupant
// that has moved in since keeps its code.
constexpr CodeSet kWaterCodes{PlrCell::StillWater,         PlrCell::DrainingWater,       PlrCell::FlowingWater,
                              PlrCell::FallingWater,       PlrCell::SpreadingWaterLeft,  PlrCell::SpreadingWaterRight,
                              PlrCell::WaterEndMark};

// Where a spread may leave its end mark: an obstacle that no object owns. Anything else ahead
// (the player, a stone, soil, a box, the next spreading cell, an order written for an occupant)
// keeps its code, or its object would be left with a cell that no rule of its own matches.
constexpr CodeSet kEndMarkTargets{PlrCell::Wall, PlrCell::WaterEndMark};

}  // namespace

void WaterScript::describe(sf::Describer<WaterScript>& d) {
    d.field("pos", &WaterScript::pos).link("brd", &WaterScript::brd);
    d.field("fg", &WaterScript::fg).field("fh", &WaterScript::fh).field("fj", &WaterScript::fj);
}

void WaterScript::start() {
    pos = object().position();
    anim = object().animator ? &*object().animator : nullptr;
    // Copies keep the keys warned, so a body of water without an animator says so once.
    if (!anim) warnOnce("animator", "has no animator; it drains away at once, without animation");
}

void WaterScript::play(const char* state) {
    if (anim) anim->play(state);
}

void WaterScript::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        warnOnce("brd", "has no hub link (brd); it never moves");
        return;
    }
    // Each rule reads the board as the rules before it left it.
    const int x = cx(), y = cy();
    drainSpreads(*h, x, y);
    if (h->cellAt(x, y) == PlrCell::StillWater && h->cellAt(x, y + 1) == PlrCell::Empty) play("Edge");
    outflow(*h, x, y);
    flowingStep(*h, x, y);
    fallingStep(*h, x, y);
    spreadStep(*h, x, y, +1, PlrCell::SpreadingWaterRight);
    spreadStep(*h, x, y, -1, PlrCell::SpreadingWaterLeft);
    end(*h, x, y);
}

// Draining water turns the still water beside and above it into draining water, so a whole
// body drains from the cell that flowed out; water lower down stays.
void WaterScript::drainSpreads(plrScrpt& h, int x, int y) {
    if (h.cellAt(x, y) != PlrCell::DrainingWater) return;
    constexpr int kAround[3][2] = {{1, 0}, {-1, 0}, {0, 1}};
    for (const auto& d : kAround)
        if (h.cellAt(x + d[0], y + d[1]) == PlrCell::StillWater) h.array2D.set(x + d[0], y + d[1], PlrCell::DrainingWater);
    play("WaterDown");
    if (!anim) drainedUnseen_ = true;
}

// Still water whose right-hand cell has emptied starts to drain and flows out into that cell,
// once. The outflow is copied before `fg` is cleared.
void WaterScript::outflow(plrScrpt& h, int x, int y) {
    if (h.cellAt(x + 1, y) != PlrCell::Empty || h.cellAt(x, y) != PlrCell::StillWater || !fg) return;
    h.array2D.set(x, y, PlrCell::DrainingWater);
    cloneInto(h, x + 1, y, PlrCell::FlowingWater);
    fg = false;
}

// The outflow's first step: falling water below it, if the cell is free. `fh` is cleared
// before the copy, so the falling water never flows on.
void WaterScript::flowingStep(plrScrpt& h, int x, int y) {
    if (h.cellAt(x, y) != PlrCell::FlowingWater || !fh) return;
    fh = false;
    play("WaterTech");
    if (h.cellAt(x, y - 1) == PlrCell::Empty) cloneInto(h, x, y - 1, PlrCell::FallingWater);
}

// Falling water's first step: one more cell down, or on the floor one spreading cell to the
// right, else to the left. `fj` is cleared before the copy, so whatever it makes never falls:
// water falls at most two cells below an outflow.
void WaterScript::fallingStep(plrScrpt& h, int x, int y) {
    if (h.cellAt(x, y) != PlrCell::FallingWater || !fj) return;
    fj = false;
    play("WaterFall");
    if (h.cellAt(x, y - 1) == PlrCell::Empty)
        cloneInto(h, x, y - 1, PlrCell::FallingWater);
    else if (h.cellAt(x + 1, y) == PlrCell::Empty)
        cloneInto(h, x + 1, y, PlrCell::SpreadingWaterRight);
    else if (h.cellAt(x - 1, y) == PlrCell::Empty)
        cloneInto(h, x - 1, y, PlrCell::SpreadingWaterLeft);
}

// Spreading water fills the empty cell ahead on every frame, so a spread runs along the floor
// until something stands in its way; a spreading cell with water of its own direction behind
// it marks the obstacle ahead with the end mark.
void WaterScript::spreadStep(plrScrpt& h, int x, int y, int dx, PlrCell code) {
    if (h.cellAt(x, y) != code) return;
    play("WaterUp");
    const PlrCell ahead = h.cellAt(x + dx, y);
    if (ahead == PlrCell::Empty) {
        cloneInto(h, x + dx, y, code);
    } else if (h.cellAt(x - dx, y) == code) {
        if (kEndMarkTargets.has(ahead)) h.array2D.set(x + dx, y, PlrCell::WaterEndMark);
        play("WaterUp");
    }
}

// Draining water goes once its animation has run out.
void WaterScript::end(plrScrpt& h, int x, int y) {
    const bool over = anim ? anim->isName("outdie") : drainedUnseen_;
    if (!over) return;
    if (kWaterCodes.has(h.cellAt(x, y))) {
        h.array2D.set(x, y, PlrCell::Empty);
        h.vacate(x, y, object());
    }
    engine().destroy(&object());
}

WaterScript* WaterScript::liveWaterAt(const plrScrpt& h, int a, int b) const {
    for (const auto& o : engine().objects()) {
        if (o->removalPending() || !o->activeInHierarchy()) continue;
        WaterScript* w = o->get<WaterScript>();
        if (!w || !w->enabled || w->brd.get() != &h) continue;
        // The object's own position, not `pos`: a copy made this frame has not taken its `pos` yet.
        if (int(o->position().x) == a && int(o->position().y) == b) return w;
    }
    return nullptr;
}

void WaterScript::cloneInto(plrScrpt& h, int a, int b, PlrCell code) {
    // One water object to a cell. A cell that is empty again while its water object lives (the
    // player has walked through it) gets that object back in the copy's place, with the flags
    // the copy would have had; a second object there would run every rule twice.
    if (WaterScript* there = liveWaterAt(h, a, b)) {
        there->fg = fg;
        there->fh = fh;
        there->fj = fj;
        if (there->anim && there->anim->graph()) there->anim->play(there->anim->graph()->start);
        h.occupy(a, b, code, there->object());
        return;
    }
    sf::SceneObject* made = engine().instantiate(&object(), {float(a), float(b), kWaterDepth});
    if (!made) {
        h.array2D.set(a, b, code);
        return;
    }
    h.occupy(a, b, code, *made);
}

}  // namespace stonefall
