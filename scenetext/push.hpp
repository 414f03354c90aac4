#pragma once
#include "scenetext/cells.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class SceneTextHub;
class Sw;

// What a pushable object asks of the push: which way it may go, what it becomes in the cell
// beyond, and which kind of push it is.
struct PushRule {
    bool right = false, left = false, up = false, down = false;
    ActCell code = ActCell::Empty;   // written into the cell beyond
    const ActCodeSet* freeSet = nullptr;   // what the cell beyond may hold
    bool kick = false;        // a kick (heavy blocks, stones) clears fgm; a walk push clears fg
    bool needsFgm = true;     // the rolling stones and the mine push with fgm cleared too
    bool needsAlmove = true;  // the gun tracks push while input is off
};

// The hub's side of a push, for an object standing at rest in cell (x, y) with no move of its
// own under way: tests the rule's directions in the order right, left, up, down and, for the
// first one the input asks for that may be made, writes the three cells, clears the flag, sets
// the player's parameters and moves him the first half cell. Returns the direction pushed,
// or None; the object then starts its own move that way. Works on either scene-text hub.
KeypadDir pushStep(SceneTextHub& hub, const Sw* sw, int x, int y, const PushRule& rule);

}  // namespace stonefall
