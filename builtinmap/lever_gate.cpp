/*
 * Opens or shuts a gate by copying a lever's state into the gate's board cell. frame() polls the
 * lever: it tries the cell throughout a pull, but starts the routine that changes the pictures
 * only on the pull's first frame.
 */
#include "builtinmap/lever_gate.hpp"

#include "scenetext/lever.hpp"

namespace stonefall {

void SWDaugter2::describe(sf::Describer<SWDaugter2>& d) {
    using T = SWDaugter2;
    d.link("brd", &T::brd).link("SWitch", &T::SWitch);
    d.field("swup", &T::swup).field("swser", &T::swser).field("swdown", &T::swdown).field("swdf", &T::swdf);
    d.field("pos", &T::pos);
}

void SWDaugter2::show(const std::string& picture) {
    if (picture.empty()) return;
    if (!object().sprite) object().sprite.emplace();
    object().sprite->sprite = picture;
}

void SWDaugter2::start() {
    show(swdown);
    pos = object().position();
    if (!SWitch) warnOnce("SWitch", "no lever linked; the gate stays open");
    Level14Manager* m = brd.get();
    if (!m) {
        warnOnce("brd", "no manager linked; the gate is on no board");
        return;
    }
    m->array2D.set(cellX(), cellY(), MapCell::Empty);
}

void SWDaugter2::frame() {
    const SWScript* lever = SWitch.get();
    if (!lever || lever->swf) {
        pulling_ = false;
        return;
    }
    // Worked out again on every frame of the pull, so a gate whose doorway is occupied at first
    // still shuts once the cell reads Empty, if the pull lasts that long.
    const MapCell code = lever->fff ? MapCell::Empty : MapCell::ClosedGate;
    // Only over the gate's own two states: whatever stands in the doorway keeps its cell.
    if (Level14Manager* m = brd.get()) {
        const MapCell here = m->cellAt(cellX(), cellY());
        if (here == MapCell::Empty || here == MapCell::ClosedGate) m->array2D.set(cellX(), cellY(), code);
    }
    // Stays set until the lever is idle again, so a long pull shows the moving picture once.
    if (!pulling_) {
        pulling_ = true;
        startRoutine(tst(lever->fff ? swdown : swup));
    }
}

sf::Routine SWDaugter2::tst(std::string sws) {
    show(swser);
    co_await wait(0.5f);
    show(sws);
}

}  // namespace stonefall
