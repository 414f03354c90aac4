#pragma once
#include "scenetext/cells.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/leave_cell.hpp"

namespace stonefall {

// The rules by which the heavy round things of a scene-text board fall and roll, on either
// hub's board. Each rewrites the board first; the caller then moves its own target.

// Falls one cell when the cell below holds a code of `into`: `code` goes below and the
// object's own cell is emptied, but only while it still shows one of `own` (another object
// may have taken it over, and keeps it). Returns whether it fell.
template <class Board>
bool fallOneCell(Board& board, int x, int y, const ActCodeSet& into, ActCell code, const ActCodeSet& own) {
    if (!into.has(board.get(x, y - 1))) return false;
    board.set(x, y - 1, code);
    leaveCell(board, x, y, own);
    return true;
}

// What lifts a thing from below: a wind machine or a cell of its column.
inline constexpr ActCodeSet kWindLift{ActCell::WindMachine, ActCell::Wind};

// Rises one cell on wind below into air above: `code` goes above and the object's own cell is
// emptied, but only while it still shows one of `own`. Returns whether it rose.
template <class Board>
bool riseOnWind(Board& board, int x, int y, ActCell code, const ActCodeSet& own) {
    if (!kWindLift.has(board.get(x, y - 1)) || board.get(x, y + 1) != ActCell::Empty) return false;
    board.set(x, y + 1, code);
    leaveCell(board, x, y, own);
    return true;
}

// Which way a thing lying on something round rolls off: right when the cell beside it and the
// one below that are both open, else left on the same terms, else nowhere. Right goes first.
template <class Board>
KeypadDir rollDirection(const Board& board, int x, int y, const ActCodeSet& open) {
    if (open.has(board.get(x + 1, y)) && open.has(board.get(x + 1, y - 1))) return KeypadDir::Right;
    if (open.has(board.get(x - 1, y)) && open.has(board.get(x - 1, y - 1))) return KeypadDir::Left;
    return KeypadDir::None;
}

// The first half of a roll on the board: the object leaves its cell (while it still shows one
// of `own`) and takes the side cell, not the cell below it; the fall follows on arrival.
template <class Board>
void rollOnBoard(Board& board, int x, int y, KeypadDir d, ActCell code, const ActCodeSet& own) {
    const int dx = d == KeypadDir::Right ? 1 : -1;
    leaveCell(board, x, y, own);
    board.set(x + dx, y, code);
}

// The rolling angle: a thing that rolls or is kicked sideways turns a quarter turn per cell,
// in two half-cell moves of 45 degrees, clockwise when moving right. It stands turned by one
// degree until its first half-cell move.
struct RollingAngle {
    KeypadDir nap = KeypadDir::None;   // the roll or kick under way
    float ka = 0;                      // half turns: -0.5 per half cell right, +0.5 per half left
    float xa = 1;                      // degrees about the view axis

    // Turns for one half cell toward `d` and returns the x offset of that half cell.
    float halfCell(KeypadDir d);
    // Starts a roll or kick: remembers its direction and turns for the first half.
    float firstHalf(KeypadDir d);
    // When a roll or kick is under way, turns for its second half, ends it, and returns the x
    // offset; 0 when none is under way.
    float secondHalf();
};

}  // namespace stonefall
