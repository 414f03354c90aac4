#pragma once
#include <string>

#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "platform/engine.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The pushed object's side of a built-in-map push. The manager never walks the player into a
// stone, mine, box or emitter; the object watches the input itself and, when it can go, writes
// the three cells and starts the player's move. Stones, the mine and boxes move him half a cell,
// clear `fg` and set `n`, and the manager's arrival finishes the step; the laser emitter moves
// him a whole cell at once and leaves the manager's flags alone.

// Which of the manager's step flags must be set for the push.
enum class PushGate {
    Fg,         // `fg` alone: such a pusher can move at the half point of a ground step
    FgAndFgf,   // both flags: never during a step
};

struct MapPushDir {
    KeypadDir dir;
    int dx, dy;
};
inline constexpr MapPushDir kPushRight{.dir = KeypadDir::Right, .dx = 1, .dy = 0};
inline constexpr MapPushDir kPushLeft{.dir = KeypadDir::Left, .dx = -1, .dy = 0};
inline constexpr MapPushDir kPushUp{.dir = KeypadDir::Up, .dx = 0, .dy = 1};
inline constexpr MapPushDir kPushDown{.dir = KeypadDir::Down, .dx = 0, .dy = -1};

struct MapPushRule {
    MapCell code;                     // what the object writes into the cell beyond
    PushGate gate = PushGate::Fg;
    bool wholeCell = false;           // moves the player a whole cell, no flag, sprite or `n`
};

// Whether the manager's flags let a push toward `d` start.
template <class M>
bool pushGateOpen(const M& m, PushGate gate, KeypadDir d) {
    if constexpr (requires { m.fgf; }) {
        if (!m.fg) return false;
        if (gate == PushGate::FgAndFgf || m.fgf) return m.fgf;
        // At the half point of a ground step only a push the same way can be finished: both
        // arrivals then run in turn. Any other would leave `fgf` with no arrival to set it
        // again, and the player stuck for good.
        return m.n == d;
    } else {
        return m.fg;
    }
}

// Tries one push of the object in cell (x, y) toward `d`; the caller has checked that the
// object itself is at rest where its rule asks for that. On success the board and the
// manager's side are done and the caller moves (and turns) itself one cell that way.
// `sprite` is shown on the player for a half-step push.
template <class M>
bool tryPush(M& m, sf::SceneObject* player, const Sw* sw, int x, int y, const MapPushRule& rule,
             const MapPushDir& d, const std::string& sprite = {}) {
    if (!player || !directionInput(m.engine(), sw, d.dir)) return false;
    if (!rule.wholeCell && !pushGateOpen(m, rule.gate, d.dir)) return false;
    if (!sf::sameSpot(player->position(), m.pospl)) return false;
    const int px = x - d.dx, py = y - d.dy, bx = x + d.dx, by = y + d.dy;
    if (!playerIn(m, px, py) || m.cellAt(bx, by) != MapCell::Empty) return false;
    m.array2D.set(px, py, MapCell::Empty);
    m.array2D.set(bx, by, rule.code);
    m.array2D.set(x, y, MapCell::Player);
    if (rule.wholeCell) {
        m.pospl.x += float(d.dx);
        m.pospl.y += float(d.dy);
        return true;
    }
    m.fg = false;
    if (!sprite.empty()) {
        if (!player->sprite) player->sprite.emplace();
        player->sprite->sprite = sprite;
    }
    m.n = d.dir;
    m.pospl.x += 0.5f * float(d.dx);
    m.pospl.y += 0.5f * float(d.dy);
    return true;
}

}  // namespace stonefall
