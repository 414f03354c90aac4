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
class MapBox : public sf::BehaviourOf<Derived> {
public:
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<Host> brd;

    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }
    bool doomed() const { return doomed_; }

protected:
    static void describeBox(sf::Describer<Derived>& d);

private:
    sf::Routine test1();

    sf::Vec3 pos;
    sf::Animator* animator = nullptr;
    float speed = 5;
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
