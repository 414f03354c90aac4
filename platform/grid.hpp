#pragma once
#include <array>
#include <cstddef>

namespace sf {

// A fixed-size board of cells indexed [x][y], x from the left, y upward from the bottom.
// A read outside yields `Outside`; a write outside is ignored, so rules that look past the
// border simply find nothing there.
template <class Cell, int W, int H, Cell Outside>
class Grid {
public:
    static constexpr int width = W;
    static constexpr int height = H;
    static constexpr Cell outside = Outside;

    Grid() { fill(Cell{}); }

    static constexpr bool inside(int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; }

    Cell get(int x, int y) const { return inside(x, y) ? cells_[index(x, y)] : Outside; }
    void set(int x, int y, Cell c) {
        if (inside(x, y)) cells_[index(x, y)] = c;
    }
    void fill(Cell c) { cells_.fill(c); }

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    static constexpr std::size_t index(int x, int y) { return std::size_t(x) * H + std::size_t(y); }
    std::array<Cell, std::size_t(W) * H> cells_{};
};

}  // namespace sf
