#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What tells the two kinds of breakable wall apart.
struct BreakWallTraits {
    PlrCell own;             // its code, and the code its chain passes the break on to
    bool writesOwnCode;      // writes its code into its cell at start
    CodeSet breaksAtOnce;    // marks that break it and clear its cell at once
};

// A breakable wall: blocks everything until a mark in its cell breaks it; a breaking wall
// passes the break on to every touching wall of its own kind 0.2 s later, ring by ring.
// A hit mark stays in the cell until then; the chain's marks clear it at once.
template <class T>
class BreakWallBase : public sf::BehaviourOf<T> {
public:
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<T>& d) {
        d.link("brd", &BreakWallBase::brd);
        d.state("pos", &BreakWallBase::pos).state("x", &BreakWallBase::x).state("y", &BreakWallBase::y);
        d.state("ff", &BreakWallBase::ff);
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
class BreakWallScript : public BreakWallBase<BreakWallScript> {
public:
    static const BreakWallTraits kTraits;
};

// Breaks under blasts.
class BreakWallScript2 : public BreakWallBase<BreakWallScript2> {
public:
    static const BreakWallTraits kTraits;
};

extern template class BreakWallBase<BreakWallScript>;
extern template class BreakWallBase<BreakWallScript2>;

}  // namespace stonefall
