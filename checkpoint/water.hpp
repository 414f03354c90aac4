#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// One cell of water. Water is a cell automaton: each water object rules its own cell only,
// reading it and its neighbours, rewriting cells and growing the water by copying itself into
// a neighbouring cell. Still water stays put until the cell to its right empties; then it drains
// away cell by cell while an outflow fills the emptied cell, falls and spreads along the floor.
class WaterScript : public sf::BehaviourOf<WaterScript> {
public:
    sf::Vec3 pos;                     // taken at start
    sf::Link<plrScrpt> brd;
    sf::Animator* anim = nullptr;     // its own, looked up at start
    // One-shot flags; a copy starts with the copier's as they stand when it is made, which is
    // what limits how far water travels.
    bool fg = true;                   // still water has not yet flowed out to the right
    bool fh = true;                   // flowing water has not yet taken its first step
    bool fj = true;                   // falling water has not yet taken its first step

    static void describe(sf::Describer<WaterScript>& d);
    void start() override;
    void frame() override;

private:
    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
    void play(const char* state);
    void drainSpreads(plrScrpt& h, int x, int y);
    void outflow(plrScrpt& h, int x, int y);
    void flowingStep(plrScrpt& h, int x, int y);
    void fallingStep(plrScrpt& h, int x, int y);
    void spreadStep(plrScrpt& h, int x, int y, int dx, PlrCell code);
    void end(plrScrpt& h, int x, int y);
    // Writes `code` into (a, b) and puts a copy of this water object there.
    void cloneInto(plrScrpt& h, int a, int b, PlrCell code);
    // The live water object of the cell (a, b) on this hub's board, if there is one.
    WaterScript* liveWaterAt(const plrScrpt& h, int a, int b) const;

    bool drainedUnseen_ = false;      // drained without an animator to run "WaterDown" on
};

// Sits on water objects of some levels; it keeps no state and does nothing.
class WaterScript1 : public sf::BehaviourOf<WaterScript1> {
public:
    static void describe(sf::Describer<WaterScript1>&) {}
};

}  // namespace stonefall
