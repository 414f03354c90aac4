#pragma once
#include <array>
#include <cstddef>

#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "platform/animator.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

// The whole-cell walk of the box-and-stone levels and of the prototype board: the player goes a
// full cell in one go, and a box in his way goes one cell ahead of him when the cell beyond it
// is open cave. Whoever walks him says what he may enter and what he may push.

struct WholeStepDir {
    KeypadDir dir;
    int dx, dy;
    std::size_t param;   // its place in kStepParams
};
inline constexpr WholeStepDir kWholeLeft{.dir = KeypadDir::Left, .dx = -1, .dy = 0, .param = 0};
inline constexpr WholeStepDir kWholeUp{.dir = KeypadDir::Up, .dx = 0, .dy = 1, .param = 1};
inline constexpr WholeStepDir kWholeRight{.dir = KeypadDir::Right, .dx = 1, .dy = 0, .param = 2};
inline constexpr WholeStepDir kWholeDown{.dir = KeypadDir::Down, .dx = 0, .dy = -1, .param = 3};

// The player's animator hears of each step by one of these, in the order of the directions above.
inline constexpr std::array<const char*, 4> kStepParams{"aaa", "www", "ddd", "sss"};

// The four step parameters, resolved to numbers once per graph.
class StepParams {
public:
    // `on` true and the other three false; kNone: all four false.
    static constexpr std::size_t kNone = kStepParams.size();
    void show(sf::Animator* a, std::size_t on) {
        if (!a) return;
        for (std::size_t i = 0; i < kStepParams.size(); ++i) ids_.set(*a, i, i == on);
    }

private:
    sf::ParamTable<kStepParams.size()> ids_{kStepParams};
};

enum class WholeStepKind { None, Step, Push };

struct WholeStepResult {
    WholeStepKind kind = WholeStepKind::None;
    MapCell pushed = MapCell::Empty;   // the code of what was pushed
};

// One step from cell (x, y) toward `d` on `board`: into a cell that `enterable` holds, or, when
// the cell ahead holds a code of `pushable` and the one beyond it is Empty, pushing that code a
// cell along. The cell left becomes Empty only while it still shows the player.
template <class Board>
WholeStepResult wholeStep(Board& board, int x, int y, const WholeStepDir& d, const MapCodeSet& enterable,
                          const MapCodeSet& pushable) {
    const int ax = x + d.dx, ay = y + d.dy;
    const MapCell ahead = board.get(ax, ay);
    if (enterable.has(ahead)) {
        leaveCell(board, x, y, MapCell::Player);
        board.set(ax, ay, MapCell::Player);
        return {.kind = WholeStepKind::Step};
    }
    if (!pushable.has(ahead) || board.get(ax + d.dx, ay + d.dy) != MapCell::Empty) return {};
    board.set(ax + d.dx, ay + d.dy, ahead);
    board.set(ax, ay, MapCell::Player);
    leaveCell(board, x, y, MapCell::Player);
    return {.kind = WholeStepKind::Push, .pushed = ahead};
}

}  // namespace stonefall
