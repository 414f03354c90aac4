#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>

#include "platform/code_set.hpp"
#include "platform/grid.hpp"

namespace stonefall {

// Occupants and marks of a scene-text board cell. 7 is both a down-firing gun and a wind
// machine, and 8 a left-firing gun on the main hub's board but a web on the second hub's:
// wherever such a value stands, every reading of it applies.
enum class ActCell : std::int32_t {
    Empty = 0,
    EdgeWall = 1,
    Box = 2,
    Player = 3,
    Stone = 4,
    Mine = 5,
    LaserRight = 6,
    LaserDown = 7,
    WindMachine = 7,
    LaserLeft = 8,
    Web = 8,
    Rock = 9,
    Diamond = 10,
    Icicle = 11,
    Chest = 16,
    Enemy = 17,
    Relay = 26,
    EntranceDoor = 28,
    GateOpenMark = 32,
    GateCloseMark = 37,
    ShutGate = 38,
    Door = 43,
    PushedStone = 44,
    LockedDoor = 48,
    BlastMark = 51,
    TeleportIn = 55,
    TeleportOut = 56,
    FallingMine = 58,
    Passage = 66,
    Soil = 81,
    Wind = 82,
    Lever = 88,
    FlameNozzle = 89,
    LaserEmitter = 91,
    BeamDown = 92,
    BeamLeft = 94,
    BeamCross = 95,
    BeamRight = 96,
    Hollow = 110,
    ClosedGate = 501,
};

// A set of cell codes, tested in constant time.
using ActCodeSet = sf::CodeSet<ActCell, 512>;

// Outside the board every read finds a border wall, so no step, fall or push leaves it.
using ActBoard = sf::Grid<ActCell, 51, 51, ActCell::EdgeWall>;

// What the player may step into; every other code refuses the step.
inline constexpr ActCodeSet kEnterable{ActCell::Empty,   ActCell::Diamond, ActCell::Chest,    ActCell::Enemy,
                                       ActCell::Passage, ActCell::Soil,    ActCell::Wind,     ActCell::BeamDown,
                                       ActCell::BeamLeft, ActCell::BeamRight};
// What is not ground under the player: air, beams and wind. Ground only chooses the pose.
inline constexpr ActCodeSet kNotGround{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight,
                                       ActCell::Wind};

inline bool isGround(ActCell c) { return !kNotGround.has(c); }

}  // namespace stonefall
