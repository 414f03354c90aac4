#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "builtinmap/cells.hpp"
#include "platform/engine.hpp"
#include "shell/leave_cell.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// Whether the player stands in cell (x, y) as far as a neighbour is concerned: the board shows
// him there and his target is within half a cell of it. So the cell he is entering counts from
// the half point of a step on, while a Player code that a map table left elsewhere does not.
template <class M>
bool playerIn(const M& m, int x, int y) {
    if (m.cellAt(x, y) != MapCell::Player) return false;
    return std::fabs(m.pospl.x - float(x)) <= 0.5f && std::fabs(m.pospl.y - float(y)) <= 0.5f;
}

// What the moving board objects of a built-in-map level share: their manager `brd`, their
// target `pos` (the cell they stand in, or glide toward, at `speed` cells per second), and the
// at-rest test and the cell of that target. `Host` is the level's manager.
template <class Derived, class Host>
class MapMover : public sf::BehaviourOf<Derived> {
public:
    sf::Link<Host> brd;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

protected:
    // Member pointers for describe() tables, named where the fields are declared: clang refuses
    // to take them through the derived templates' using-declarations.
    static constexpr auto posField() { return &MapMover::pos; }
    static constexpr auto speedField() { return &MapMover::speed; }

    MapMover() = default;
    MapMover(const MapMover&) = default;
    MapMover& operator=(const MapMover&) = default;

    sf::Vec3 pos;
    float speed = 5;
};

// A mover the player pushes, which watches his figure and the swipe itself.
template <class Derived, class Host>
class MapPushable : public MapMover<Derived, Host> {
public:
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;

protected:
    MapPushable() = default;
    MapPushable(const MapPushable&) = default;
    MapPushable& operator=(const MapPushable&) = default;
};

// Glides an object toward its target at `speed` cells per second of frame time.
inline void glide(sf::SceneObject& o, sf::Vec3 target, float speed) {
    o.setPosition(sf::moveTowards(o.position(), target, o.engine().deltaTime() * speed));
}

// The quarter turn of the round things (stones, the mine): one less per cell moved right, one
// more per cell moved left. They stand turned by one degree until their first sideways move.
struct QuarterTurn {
    int ka = 0;
    float xa = 1.0f;
    void turn(int dx) {
        ka -= dx;
        xa = float(ka) * 90.0f;
    }
};

}  // namespace stonefall
