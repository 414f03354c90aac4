/*
 * Watches one board cell and, once the player rests there, copies the live counters and the board
 * into the statics that RetryStar and enterCheckpointLevel read back.
 */
#include "shell/save_point.hpp"

#include "checkpoint/hub.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

void seivScript::describe(sf::Describer<seivScript>& d) {
    d.field("pos", &seivScript::pos).link("brd", &seivScript::brd).link("sw", &seivScript::sw);
    d.link("psscrt", &seivScript::psscrt).field("ff", &seivScript::ff);
    d.state("x", &seivScript::x).state("y", &seivScript::y);
}

void seivScript::start() {
    pos = object().position();
    // The cell is fixed at start, and the cast drops any fraction: 3.7 gives 3.
    x = int(pos.x);
    y = int(pos.y);
}

void seivScript::frame() {
    if (ff) {
        plrScrpt* hub = brd.get();
        if (!hub) {
            warnOnce("brd", "no hub linked as brd; it never fires");
            return;
        }
        // Only a player standing still here saves: one walking through may pass it by.
        if (hub->cellAt(x, y) == PlrCell::Player && hub->atRest()) {
            ff = false;
            // From here on canRestore() is true, so RetryStar works.
            PauseScript::ft = true;
            seivFiolCoins = plrScrpt::fiolCoinAmount;
            seivKeys = plrScrpt::key;
            seivColouredTaken = plrScrpt::colouredTaken;
            PauseScript::arraysec2D = hub->array2D;
        }
    }
    // Outside the block above, so a component that begins with `ff` false is removed too.
    if (!ff) engine().destroy(&object());
}

}  // namespace stonefall
