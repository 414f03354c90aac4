#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/code_set.hpp"
#include "platform/grid.hpp"

namespace stonefall {

// Occupants and marks of a checkpoint board cell. Several values carry two readings; every
// rule that tests such a value treats both alike, whoever wrote it.
enum class PlrCell : std::uint8_t {
    Empty = 0,
    Wall = 1,
    Diamond = 2,
    Player = 3,
    SavePoint = 4,
    Stone = 5,
    Soil = 6,
    HorizontalSnake = 7,
    VerticalSnake = 8,
    Box = 9,
    Mine = 11,
    StillWater = 11,
    RedDiamond = 12,
    FlowingWater = 12,
    GreenDiamond = 13,
    FallingWater = 13,
    SpikeLeft = 14,
    OrangeDiamond = 14,
    DiamondChest = 15,
    SpikeRight = 16,
    Reserved17 = 17,
    BlastMark = 19,
    DrainingWater = 19,
    Reserved20 = 20,
    HitMark = 25,
    ArenaHorizontalSnake = 27,
    ArenaVerticalSnake = 28,
    KeyChest = 30,
    Bear = 37,
    Door = 43,
    Lock = 44,
    ArenaDoor = 45,
    ArenaTrigger = 46,
    RemoveMark = 49,
    CarryLeftMark = 54,
    CarryRightMark = 56,
    DestroyMark = 59,
    ChainMark = 61,
    Knight = 62,
    KnightLowerHalf = 63,
    KnightMirrored = 64,
    BlastableWall = 65,
    BreakableWall = 66,
    TrapHitMark = 68,
    SpikeTrap = 69,
    BearDoor = 71,
    Cart = 75,
    Drop = 77,
    HookLeftMark = 84,
    HookRightMark = 86,
    HeavyBox = 91,
    TntBox = 93,
    SpreadingWaterLeft = 94,
    WaterEndMark = 95,
    SpreadingWaterRight = 96,
    // What a read beyond the border yields: it matches no code, so every rule takes it as a wall.
    OffBoard = 255,
};

// A set of cell codes, tested in constant time.
using CodeSet = sf::CodeSet<PlrCell, 256>;

using PlrBoard = sf::Grid<PlrCell, 32, 32, PlrCell::OffBoard>;

// Where a step may start from.
inline constexpr CodeSet kOwnCellSet{PlrCell::Player, PlrCell::Bear, PlrCell::Empty};
// What the player may step into.
inline constexpr CodeSet kStepTargets{PlrCell::Empty,      PlrCell::Diamond,      PlrCell::RedDiamond,
                                      PlrCell::GreenDiamond, PlrCell::SpikeLeft,  PlrCell::SpikeRight,
                                      PlrCell::SavePoint,  PlrCell::Soil,         PlrCell::DiamondChest,
                                      PlrCell::Reserved20, PlrCell::HitMark,      PlrCell::KeyChest,
                                      PlrCell::ArenaTrigger, PlrCell::SpikeTrap,  PlrCell::Bear};
// What the hammer breaks or confuses.
inline constexpr CodeSet kHammerSet{PlrCell::ArenaVerticalSnake, PlrCell::VerticalSnake, PlrCell::HorizontalSnake,
                                    PlrCell::Soil, PlrCell::BreakableWall, PlrCell::Bear};
// What the hook pulls, looking right and looking left.
inline constexpr CodeSet kRightHookSet{PlrCell::Stone,   PlrCell::Mine,       PlrCell::Box,
                                       PlrCell::HeavyBox, PlrCell::TntBox,    PlrCell::Diamond,
                                       PlrCell::SpikeRight, PlrCell::ArenaVerticalSnake, PlrCell::HitMark};
inline constexpr CodeSet kLeftHookSet{PlrCell::Stone,   PlrCell::Mine,      PlrCell::Box,
                                      PlrCell::HeavyBox, PlrCell::TntBox,   PlrCell::Diamond,
                                      PlrCell::SpikeLeft, PlrCell::ArenaVerticalSnake, PlrCell::HitMark};
// What the player holds up over his head when idle.
inline constexpr CodeSet kHeldUpSet{PlrCell::Stone, PlrCell::Mine, PlrCell::HeavyBox, PlrCell::TntBox};

}  // namespace stonefall
