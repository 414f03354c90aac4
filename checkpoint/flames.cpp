#include "checkpoint/flames.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

void FlameScript::describe(sf::Describer<FlameScript>& d) {
    d.field("pos", &FlameScript::pos).link("brd", &FlameScript::brd).field("RighttoLeft", &FlameScript::RighttoLeft);
    d.link("losepanel", &FlameScript::losepanel);
}

void FlameScript::start() {
    pos = object().position();
    flanim = object().animator ? &*object().animator : nullptr;
    if (!flanim) engine().warn("flame jet \"" + object().name + "\" has no animator; it never burns");
}

bool FlameScript::burns(int place) const {
    if (!flanim) return false;
    const std::string& phase = flanim->currentStateName();
    // The flame reaches the first cell in "f1", the middle in "f2" and the last in "f3"; the
    // cells behind its tip stay lit for one more phase.
    switch (place) {
    case 0: return phase == "f1" || phase == "f2";
    case 1: return phase == "f2" || phase == "f3";
    default: return phase == "f3";
    }
}

void FlameScript::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "has no hub link (brd); it does nothing");
        return;
    }
    const int x = int(pos.x), y = int(pos.y);
    const int first = RighttoLeft ? 1 : -1;   // offset of the first cell of the sweep
    if (!hub->mig) {
        for (int place = 0; place < 3; ++place) {
            if (hub->cellAt(x + first * (1 - place), y) != PlrCell::Player) continue;
            if (burns(place)) strikePlayer(*hub, HitForm::Burn, losepanel, "Ozog");
            break;   // only the first cell holding the player counts
        }
    }
    // Every flame jet watches for the end of a burn, whichever hazard caused it.
    pollBurnEnd(*hub, losepanel);
}

}  // namespace stonefall
