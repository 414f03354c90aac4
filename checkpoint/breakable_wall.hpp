#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What tells the two kinds of breakable wall apart.
struct BreakWallRules {
    PlrCell own;             // its code, and the code its chain passes the break on to
    bool writesOwnCode;      // writes its code into its cell at start
    CodeSet breaksAtOnce;    // marks that break it and clear its cell at once
};

// A breakable wall: blocks everything until a mark in its cell breaks it; a breaking wall
// passes the break on to every touching wall of its own kind 0.2 s later, ring by ring.
// A hit mark stays in the cell until then; the chain's marks clear it at once.
template <class T>
class BreakWallCore : public sf::BehaviourOf<T> {
public:
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<T>& d) {
        d.link("brd", &BreakWallCore::brd);
        d.state("pos", &BreakWallCore::pos).state("x", &BreakWallCore::x).state("y", &BreakWallCore::y);
        d.state("ff", &BreakWallCore::ff);
    }
    void start() override;
    void frame() override;

private:
    void breakUp(bool clearNow);
    // The chain step: marks the touching walls of its kind, then goes.
    void drugie();

    sf::Vec3 pos;
    int x = 0, y = 0;
    sf::Animator* anim2 = nullptr;
    bool ff = true;   // not yet breaking
};

// Breaks under the hammer.
class BreakWallScript : public BreakWallCore<BreakWallScript> {
public:
    static const BreakWallRules kRules;
};

// Breaks under blasts.
class BreakWallScript2 : public BreakWallCore<BreakWallScript2> {
public:
    static const BreakWallRules kRules;
};

extern template class BreakWallCore<BreakWallScript>;
extern template class BreakWallCore<BreakWallScript2>;

}  // namespace stonefall
