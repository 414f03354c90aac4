#pragma once

namespace stonefall {

// The statics the checkpoint levels keep between scenes (the hub's level counts, the
// save-point snapshot and its counters, the pause flags) are defined in level_statics.cpp and
// cleared only by the two functions below.

// What a world-menu exit does to the statics: the level statics, the snapshot flag and the
// count of restores cleared, and the statics belonging to no level.
void clearLevelStatics();

// Clears every static the checkpoint levels keep between scenes: the level statics, the
// save-point snapshot and its counters, and both pause menus' flags, as at the start of the
// program. Test fixtures call it before each game.
void resetCheckpointStatics();

}  // namespace stonefall
