/*
 * Carries out a push: when the player stands behind an object, asks to move toward it and the cell
 * beyond is free, both shift one cell on the board. The first direction that passes wins. Board
 * codes change at once, while the player's target moves half a cell; the caller moves its own
 * object by the direction returned.
 */
#include "scenetext/push.hpp"

#include "scenetext/hub.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

bool tryDirection(SceneTextHub& hub, const Sw* sw, int x, int y, const PushRule& rule, KeypadDir d, int dx,
                  int dy) {
    if (!directionInput(hub.hubEngine(), sw, d)) return false;
    if (!hub.fg || !hub.fgf || (rule.needsFgm && !hub.fgm) || !hub.playerAtRest()) return false;
    // The player stands behind the object: his own cell, and the board shows him there.
    const int px = x - dx, py = y - dy;
    if (hub.cellX() != px || hub.cellY() != py || hub.cellAt(px, py) != ActCell::Player) return false;
    if (!rule.freeSet || !rule.freeSet->has(hub.cellAt(x + dx, y + dy))) return false;
    // The checks all come before this first write, so a refusal leaves the cells alone. Pushing
    // right at x = 5 empties 4, puts the player in 5 and the object's code in 6; what 5 held is
    // overwritten unread, so the caller must know its object is there.
    hub.setCell(px, py, ActCell::Empty);
    hub.setCell(x, y, ActCell::Player);
    hub.setCell(x + dx, y + dy, rule.code);
    const bool right = d == KeypadDir::Right;
    if (rule.kick) {
        hub.fgm = false;
        hub.setMoveParams(right ? "kr1" : "kl1");
    } else {
        hub.fg = false;
        if (dy == 0) {
            hub.setMoveParams(right ? "right1" : "left1");
        } else {
            // A push up or down climbs with the pose the hub's own step would not take.
            const bool up = dy > 0;
            // Parity picks the pose and the increment makes pushes alternate: k = 4 gives top2,
            // then 5 gives top1.
            if (hub.k % 2 != 0)
                hub.setMoveParams(up ? "top1" : "bot1");
            else
                hub.setMoveParams(up ? "top2" : "bot2");
            ++hub.k;
        }
    }
    hub.n = d;
    hub.pospl.x += 0.5f * float(dx);
    hub.pospl.y += 0.5f * float(dy);
    return true;
}

}  // namespace

KeypadDir pushStep(SceneTextHub& hub, const Sw* sw, int x, int y, const PushRule& rule) {
    if (rule.needsAlmove && !hub.almove) return KeypadDir::None;
    if (rule.right && tryDirection(hub, sw, x, y, rule, KeypadDir::Right, 1, 0)) return KeypadDir::Right;
    if (rule.left && tryDirection(hub, sw, x, y, rule, KeypadDir::Left, -1, 0)) return KeypadDir::Left;
    if (rule.up && tryDirection(hub, sw, x, y, rule, KeypadDir::Up, 0, 1)) return KeypadDir::Up;
    if (rule.down && tryDirection(hub, sw, x, y, rule, KeypadDir::Down, 0, -1)) return KeypadDir::Down;
    return KeypadDir::None;
}

}  // namespace stonefall
