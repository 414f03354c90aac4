#include "checkpoint/spike_trap.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

void szhipScript::describe(sf::Describer<szhipScript>& d) {
    d.field("pos", &szhipScript::pos).link("brd", &szhipScript::brd).link("losepanel", &szhipScript::losepanel);
    d.state("spent", &szhipScript::spent_);
}

void szhipScript::start() {
    pos = object().position();
    zmeianim = object().animator ? &*object().animator : nullptr;
    if (!zmeianim)
        engine().warn("spike trap \"" + object().name + "\" has no animator; a stone removes it at once");
}

void szhipScript::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) {
        if (!hasWarned("brd"))
            warnOnce("brd", "spike trap \"" + object().name + "\" has no hub link (brd); it does nothing");
    } else if (!spent_) {
        const int x = int(pos.x), y = int(pos.y);
        const PlrCell here = hub->cellAt(x, y);
        if ((here == PlrCell::SpikeTrap || here == PlrCell::Player) && hub->cellAt(x, y + 1) == PlrCell::Stone) {
            // A stone on it destroys it, even one that arrives while the player glides in; only
            // the trap's own code is cleared, so the player keeps his cell.
            destroyed(*hub, x, y, here == PlrCell::SpikeTrap);
        } else if (here == PlrCell::TrapHitMark) {
            // The trap takes its cell back, so the enemy dying in it cannot clear it behind him.
            hub->occupy(x, y, PlrCell::SpikeTrap, object());
            if (zmeianim) zmeianim->play("SzhipHit");
        } else if (here == PlrCell::Player && hub->atRest() && !hub->dead) {
            // No life taken, blink or not: the trap kills outright, and only once.
            strikePlayer(*hub, HitForm::Trap, losepanel);
        }
    }
    if (zmeianim && zmeianim->isName("outdie")) engine().destroy(&object());
}

void szhipScript::destroyed(plrScrpt& hub, int x, int y, bool clearCell) {
    spent_ = true;
    // The cell holds the trap's code, whoever the board last saw moving in: it is the trap's
    // to clear.
    if (clearCell) {
        hub.occupy(x, y, PlrCell::SpikeTrap, object());
        hub.vacate(x, y, object());
    }
    if (zmeianim)
        zmeianim->play("SzhipDie");
    else
        engine().destroy(&object());   // no animation will ever reach its end
}

}  // namespace stonefall
