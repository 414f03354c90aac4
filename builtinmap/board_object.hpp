#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "builtinmap/cells.hpp"
#include "platform/engine.hpp"
#include "shell/leave_cell.hpp"

namespace stonefall {

// Whether the player stands in cell (x, y) as far as a neighbour is concerned: the board shows
// him there and his target is within half a cell of it. So the cell he is entering counts from
// the half point of a step on, while a Player code that a map table left elsewhere does not.
template <class M>
bool playerIn(const M& m, int x, int y) {
    if (m.cellAt(x, y) != MapCell::Player) return false;
    return std::fabs(m.pospl.x - float(x)) <= 0.5f && std::fabs(m.pospl.y - float(y)) <= 0.5f;
}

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
