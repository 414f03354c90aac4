#pragma once
#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "builtinmap/push.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What sets the two boxes apart.
struct MapBoxRules {
    bool destroyedByBlast;   // a blast mark in its cell ends it, with its own animation
};

// A box of a built-in-map level: registers its code at its start and is pushed one cell in any
// of the four directions; it never falls and never turns, so a box pushed up stays in the air.
// The mine level's box is destroyed half a second after a blast marks it. `Derived` holds its
// rules as `kRules`; `Host` is its level's manager.
template <class Derived, class Host>
class MapBox : public MapPushable<Derived, Host> {
    using Core = MapPushable<Derived, Host>;

public:
    using Core::brd, Core::player, Core::sw, Core::atRest, Core::cellX, Core::cellY, Core::target;

    void start() override;
    void frame() override;

    bool doomed() const { return doomed_; }

protected:
    static void describeBox(sf::Describer<Derived>& d);

private:
    sf::Routine test1();

    using Core::pos, Core::speed;
    sf::Animator* animator = nullptr;
    bool doomed_ = false;    // test1 started
    bool cleared_ = false;   // its cell has been cleared: it pushes no more
};

class Boxcdsm final : public MapBox<Boxcdsm, Level2cdsmManager> {
public:
    static constexpr MapBoxRules kRules{.destroyedByBlast = true};
    static void describe(sf::Describer<Boxcdsm>& d) { describeBox(d); }
};

class BoxLaz final : public MapBox<BoxLaz, Level3lazManager> {
public:
    static constexpr MapBoxRules kRules{.destroyedByBlast = false};
    static void describe(sf::Describer<BoxLaz>& d) { describeBox(d); }
};

}  // namespace stonefall
