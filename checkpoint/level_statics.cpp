/*
 * Holds the storage and starting values of statics declared in the hub, the snapshot and the save
 * point, and puts them back at two depths. The lighter clear empties the hub's counts and the
 * snapshot's flags, number and level name, but leaves the snapshot board and the save point's
 * counters as they were. The full reset runs the lighter clear first, then wipes those too.
 */
#include "checkpoint/level_statics.hpp"

#include "checkpoint/hub.hpp"
#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"

namespace stonefall {

// The hub's level statics.
int plrScrpt::vsegoFiolCoint = 0;
int plrScrpt::fiolCoinAmount = 0;
int plrScrpt::zmdefcount = 0;
int plrScrpt::grzdefcount = 0;
bool plrScrpt::booldef = false;
int plrScrpt::key = 0;
int plrScrpt::colouredTaken = 0;

// The save-point snapshot the pause menus restore from.
bool CheckpointSnapshot::ft = false;
PlrBoard CheckpointSnapshot::arraysec2D;
int CheckpointSnapshot::checkpoint = 0;
std::string CheckpointSnapshot::levelName;
bool CheckpointSnapshot::restorePending = false;

// The save point's counters.
int seivScript::seivFiolCoins = 0;
int seivScript::seivKeys = 0;
int seivScript::seivColouredTaken = 0;
int seivScript::lifes = 0;

void clearLevelStatics() {
    plrScrpt::vsegoFiolCoint = 0;
    plrScrpt::fiolCoinAmount = 0;
    plrScrpt::colouredTaken = 0;
    plrScrpt::zmdefcount = 0;
    plrScrpt::grzdefcount = 0;
    plrScrpt::key = 0;
    plrScrpt::booldef = false;
    CheckpointSnapshot::checkpoint = 0;
    CheckpointSnapshot::ft = false;
    CheckpointSnapshot::levelName.clear();
    CheckpointSnapshot::restorePending = false;
}

// A static added above needs a line in one of these two functions, or its value carries over into
// the next game.
void resetCheckpointStatics() {
    clearLevelStatics();
    CheckpointSnapshot::arraysec2D.fill(PlrCell::Empty);
    seivScript::seivFiolCoins = 0;
    seivScript::seivKeys = 0;
    seivScript::seivColouredTaken = 0;
    seivScript::lifes = 0;
}

}  // namespace stonefall
