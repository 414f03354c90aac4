#include "scenetext/second_hub_gate.hpp"

#include "scenetext/second_hub.hpp"

namespace stonefall {

void SWDaugh2csd1::describe(sf::Describer<SWDaugh2csd1>& d) {
    using T = SWDaugh2csd1;
    d.link("brd", &T::brd).link("SWitch", &T::SWitch).state("pos", &T::pos);
    d.field("swup", &T::swup).field("swdown", &T::swdown).field("swser", &T::swser);
}

void SWDaugh2csd1::show(const std::string& picture) { showLeverPicture(*this, picture); }

void SWDaugh2csd1::start() {
    show(swdown);
    pos = object().position();
    x = int(pos.x);
    y = int(pos.y);
    // Every gate starts open.
    if (Level2Manager* hub = brd.get())
        hub->setCell(x, y, ActCell::Empty);
    else
        this->warnOnce("hub", "no hub linked; the gate is on no board");
}

void SWDaugh2csd1::frame() {
    Level2Manager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the gate is on no board");
        return;
    }
    const SWScript2csd1* lever = SWitch.get();
    if (!lever) {
        this->warnOnce("lever", "no lever linked; the gate never moves");
        return;
    }
    // Between pulls the gate ignores the lever's flag, except to finish a closing that an
    // occupant held up: once its cell is free it closes, so it never runs a pull out of step.
    if (lever->swf) {
        if (closeHeld_ && !lever->fff && hub->cellAt(x, y) == ActCell::Empty) {
            hub->setCell(x, y, ActCell::ClosedGate);
            endPicture_ = swup;
            if (!isRunning_) show(swup);
        }
        if (closeHeld_ && (lever->fff || hub->cellAt(x, y) == ActCell::ClosedGate)) closeHeld_ = false;
        return;
    }
    // The gate opens only itself and closes only over air: whoever stands in the gate keeps
    // his cell, and the gate stays open until a later frame of the pull finds the cell free.
    const ActCell here = hub->cellAt(x, y);
    if (lever->fff) {
        if (here == ActCell::ClosedGate) hub->setCell(x, y, ActCell::Empty);
    } else if (here == ActCell::Empty) {
        hub->setCell(x, y, ActCell::ClosedGate);
    }
    endPicture_ = hub->cellAt(x, y) == ActCell::ClosedGate ? swup : swdown;
    closeHeld_ = !lever->fff && hub->cellAt(x, y) != ActCell::ClosedGate;
    // One moving picture per pull; it ends on what the pull's last frame made of the cell.
    if (seenPull_ != lever->pulls()) {
        seenPull_ = lever->pulls();
        startRoutine(tst(++runs_));
    }
}

sf::Routine SWDaugh2csd1::tst(int run) {
    show(swser);
    isRunning_ = true;
    co_await wait(0.5f);
    // A later pull has its own routine and its own end.
    if (run == runs_) {
        show(endPicture_);
        isRunning_ = false;
    }
}

}  // namespace stonefall
