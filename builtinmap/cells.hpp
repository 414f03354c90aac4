#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/code_set.hpp"
#include "platform/grid.hpp"

namespace stonefall {

// Occupants and marks of a built-in-map board cell.
enum class MapCell : std::int32_t {
    Empty = 0,
    EdgeWall = 1,
    Box = 2,
    Player = 3,
    Stone = 4,
    Mine = 5,
    BreakableWall = 6,
    RightPassage = 7,
    Soil = 8,
    Rock = 9,
    Diamond = 10,
    LaserEmitter = 11,
    Snake = 15,
    Box1 = 21,
    Box2 = 22,
    Block = 31,
    BlastMark = 51,
    ChainMark = 66,
    Hollow = 110,
    ClosedGate = 501,
};

// A set of cell codes, tested in constant time.
using MapCodeSet = sf::CodeSet<MapCell, 512>;

// Outside the board every read finds rock, so no step, fall, roll or push leaves it.
template <int W, int H>
using MapBoard = sf::Grid<MapCell, W, H, MapCell::Rock>;

// The codes that get a background tile at the start. The objects that stand on open cave write
// their own codes at their start; whether their cell still gets a background depends on these sets.
// Most levels of every walker design share the first set.
inline constexpr MapCodeSet kCommonBackground{MapCell::Empty, MapCell::Player, MapCell::Snake,   MapCell::Block,
                                              MapCell::Box2,  MapCell::Stone,  MapCell::Diamond, MapCell::Soil};
// The breakable-wall level draws its walls over a background either way.
inline constexpr MapCodeSet kBreakWallBackground{MapCell::Empty, MapCell::Player,        MapCell::Snake,
                                                 MapCell::BreakableWall, MapCell::Box2, MapCell::Stone,
                                                 MapCell::Diamond,       MapCell::Soil};
// The mine level draws its mines and boxes over a background either way.
inline constexpr MapCodeSet kMineLevelBackground{MapCell::Empty, MapCell::Player, MapCell::Snake,   MapCell::Mine,
                                                 MapCell::Box,   MapCell::Stone,  MapCell::Diamond, MapCell::Soil};
// The box-and-stone levels: their boxes and stone stand on a background.
inline constexpr MapCodeSet kBoxStoneBackground{MapCell::Empty, MapCell::Player, MapCell::Box1,    MapCell::Block,
                                                MapCell::Box2,  MapCell::Stone,  MapCell::Diamond, MapCell::Soil};

}  // namespace stonefall
