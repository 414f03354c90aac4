#pragma once
#include <type_traits>

namespace stonefall {

// A mover leaves cell (x, y) of `board`: the cell becomes Empty only while it still shows the
// mover's own code (`own` is one code, or a set of codes with has()), so whatever another object
// has written there meanwhile (a stone landing, the player stepping in) keeps its cell. Every
// engine's movers leave their cells by this rule. Returns whether the cell was emptied.
template <class Board, class Own>
bool leaveCell(Board& board, int x, int y, const Own& own) {
    const auto here = board.get(x, y);
    using Cell = std::remove_cv_t<decltype(here)>;
    bool mine = false;
    if constexpr (std::is_same_v<Own, Cell>)
        mine = here == own;
    else
        mine = own.has(here);
    if (!mine) return false;
    board.set(x, y, Cell::Empty);
    return true;
}

}  // namespace stonefall
