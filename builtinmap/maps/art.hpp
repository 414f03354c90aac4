#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "builtinmap/cells.hpp"

namespace stonefall::maps {

// The map tables are drawn as text art, one character a cell and one line a row, the top row
// first, as the level is seen. The legend:
//   .  air (Empty)          #  edge wall          %  rock              @  the player's start
//   B  box                  b  box of the first kind              c  box of the second kind
//   S  stone                M  mine               W  breakable wall    >  right passage
//   g  soil                 D  diamond            L  laser emitter     n  snake
//   O  block                X  blast mark         C  chain mark        H  hollow
//   G  closed gate
// A character outside the legend, a row of the wrong length or the wrong number of rows stops
// the build.
constexpr std::int32_t codeOfArt(char ch) {
    switch (ch) {
    case '.': return std::int32_t(MapCell::Empty);
    case '#': return std::int32_t(MapCell::EdgeWall);
    case 'B': return std::int32_t(MapCell::Box);
    case '@': return std::int32_t(MapCell::Player);
    case 'S': return std::int32_t(MapCell::Stone);
    case 'M': return std::int32_t(MapCell::Mine);
    case 'W': return std::int32_t(MapCell::BreakableWall);
    case '>': return std::int32_t(MapCell::RightPassage);
    case 'g': return std::int32_t(MapCell::Soil);
    case '%': return std::int32_t(MapCell::Rock);
    case 'D': return std::int32_t(MapCell::Diamond);
    case 'L': return std::int32_t(MapCell::LaserEmitter);
    case 'n': return std::int32_t(MapCell::Snake);
    case 'b': return std::int32_t(MapCell::Box1);
    case 'c': return std::int32_t(MapCell::Box2);
    case 'O': return std::int32_t(MapCell::Block);
    case 'X': return std::int32_t(MapCell::BlastMark);
    case 'C': return std::int32_t(MapCell::ChainMark);
    case 'H': return std::int32_t(MapCell::Hollow);
    case 'G': return std::int32_t(MapCell::ClosedGate);
    default: throw "a map character outside the legend";
    }
}

// The column-major table of a W x H art: element x * H + y holds cell (x, y), rows counted
// upward from the bottom. The art may start with a line break.
template <int W, int H>
constexpr std::array<std::int32_t, std::size_t(W) * H> tableFromArt(std::string_view art) {
    if (!art.empty() && art.front() == '\n') art.remove_prefix(1);
    std::array<std::int32_t, std::size_t(W) * H> cells{};
    int row = 0;
    while (!art.empty()) {
        const std::size_t end = art.find('\n');
        const std::string_view line = art.substr(0, end);
        if (int(line.size()) != W) throw "a map row of the wrong length";
        if (row >= H) throw "a map with too many rows";
        const int y = H - 1 - row;
        for (int x = 0; x < W; ++x) cells[std::size_t(x) * H + std::size_t(y)] = codeOfArt(line[std::size_t(x)]);
        ++row;
        if (end == std::string_view::npos) break;
        art.remove_prefix(end + 1);
    }
    if (row != H) throw "a map with too few rows";
    return cells;
}

}  // namespace stonefall::maps
