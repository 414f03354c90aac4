#pragma once
// The legend of built-in-map board pictures, one character a cell, for every test of the
// built-in-map levels.
#include <map>

#include "builtinmap/cells.hpp"

namespace stonefall::testing {

inline const std::map<char, MapCell>& mapLegend() {
    static const std::map<char, MapCell> l{
        {'.', MapCell::Empty},      {'#', MapCell::EdgeWall}, {'%', MapCell::Rock},  {'@', MapCell::Player},
        {'S', MapCell::Stone},      {'M', MapCell::Mine},     {'B', MapCell::Box},   {'W', MapCell::BreakableWall},
        {'g', MapCell::Soil},       {'D', MapCell::Diamond},  {'L', MapCell::LaserEmitter},
        {'X', MapCell::BlastMark},  {'G', MapCell::ClosedGate}, {'H', MapCell::Hollow}, {'O', MapCell::Block},
        {'n', MapCell::Snake},      {'C', MapCell::ChainMark},  {'1', MapCell::Box1},  {'2', MapCell::Box2},
        {'P', MapCell::Player},   // the player's code where the player is not
    };
    return l;
}

}  // namespace stonefall::testing
