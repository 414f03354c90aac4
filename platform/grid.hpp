#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace sf {

// What a grid keeps per cell so a rule can tell that nothing near a cell has changed: a count
// that moves on with every change of a cell close to it.
using CellStamp = std::uint32_t;

// A fixed-size board of cells indexed [x][y], x from the left, y upward from the bottom.
// A read outside yields `Outside`; a write outside is ignored, so rules that look past the
// border simply find nothing there.
//
// Each cell inside also has a stamp. A write that changes a cell moves on the stamps of the
// cells whose rules may read it: those one column either side of it, from one row below to two
// rows above (a board object looks one cell sideways, two cells down and one up). An object that
// found nothing to do may rest until its own cell's stamp moves on.
template <class Cell, int W, int H, Cell Outside>
class Grid {
public:
    static constexpr int width = W;
    static constexpr int height = H;
    static constexpr Cell outside = Outside;

    Grid() { fill(Cell{}); }
    // A copy is a board of its own: it starts with its own stamps. Assigning over a board is a
    // change of every cell.
    Grid(const Grid& o) : cells_(o.cells_) {}
    Grid& operator=(const Grid& o) {
        cells_ = o.cells_;
        touchAll();
        return *this;
    }

    static constexpr bool inside(int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; }

    Cell get(int x, int y) const { return inside(x, y) ? cells_[index(x, y)] : Outside; }
    void set(int x, int y, Cell c) {
        if (!inside(x, y)) return;
        Cell& at = cells_[index(x, y)];
        if (at == c) return;
        at = c;
        touchAround(x, y);
    }
    void fill(Cell c) {
        cells_.fill(c);
        touchAll();
    }
    // The stamp of a cell inside; none outside, where nothing is watched.
    const CellStamp* stamp(int x, int y) const { return inside(x, y) ? &stamps_[index(x, y)] : nullptr; }

    friend bool operator==(const Grid& a, const Grid& b) { return a.cells_ == b.cells_; }

private:
    static constexpr std::size_t index(int x, int y) { return std::size_t(x) * H + std::size_t(y); }
    void touchAround(int x, int y) {
        const int x0 = x > 0 ? x - 1 : 0, x1 = x + 1 < W ? x + 1 : W - 1;
        const int y0 = y > 0 ? y - 1 : 0, y1 = y + 2 < H ? y + 2 : H - 1;
        for (int i = x0; i <= x1; ++i)
            for (int j = y0; j <= y1; ++j) ++stamps_[index(i, j)];
    }
    void touchAll() {
        for (CellStamp& s : stamps_) ++s;
    }
    std::array<Cell, std::size_t(W) * H> cells_{};
    std::array<CellStamp, std::size_t(W) * H> stamps_{};
};

}  // namespace sf
