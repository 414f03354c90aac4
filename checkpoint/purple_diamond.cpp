#include "checkpoint/purple_diamond.hpp"

namespace stonefall {

void diamScript::describe(sf::Describer<diamScript>& d) {
    d.field("pos", &FallingFields::pos).field("speed", &FallingFields::speed);
    d.field("ff", &FallingFields::ff).field("fff", &diamScript::fff);
    d.link("brd", &FallingFields::brd);
    d.state("k", &FallingFields::k).state("r", &FallingFields::r);
}

void diamScript::start() {
    pos = object().position();
    diamanim = object().animator ? &*object().animator : nullptr;
}

void collectDiamond(sf::Behaviour& diamond, sf::Animator* anim, bool& fff) {
    ++plrScrpt::fiolCoinAmount;
    fff = false;
    if (anim) {
        anim->play("diamAnimation");
        return;
    }
    diamond.engine().warn("\"" + diamond.object().name + "\" has no animator to play \"diamAnimation\"; removed at once");
    diamond.engine().destroy(&diamond.object());
}

void diamScript::collect() { collectDiamond(*this, diamanim, fff); }

void diamScript::restRules() {
    plrScrpt& h = *brd;
    const PlrCell own = PlrCell::Diamond;
    // A collected diamond no longer stands for a cell, so a mark there belongs to whoever has
    // moved in since.
    if (!fff) return;
    // Mark moves; the rules below then go on from the new cell in the same frame.
    if (!hookRule(own)) carryRule(own, kDiamondCarryUp);

    if (h.cellAt(cx(), cy()) == PlrCell::Player) {
        // Stepped in: the player's code stays in the cell.
        collect();
        return;
    }
    if (k >= 1 && h.cellAt(cx(), cy() - 1) == PlrCell::Player) {
        // Fell on the player: he catches it unhurt.
        h.vacate(cx(), cy(), object());
        collect();
        return;
    }
    // Only at rest: a mark move just made leaves the diamond gliding.
    if (destroyRule()) {
        fff = false;
        return;
    }
    const bool fell = fallRule(own, kStackSet, true);
    if (!fell) k = 0;
    // After a fall the roll is tried at once on the new cell, but only off something that holds
    // the diamond up: what would fall on with it (the column under it still falling) is no
    // ground to roll off.
    if (!fell || !canFall(kStackSet)) rollRule(own, kDiamondRound, false);
}

void diamScript::frame() {
    if (!hasHub()) return;
    const sf::CellStamp* stamp = cellStamp();
    const sf::CellStamp seen = stamp ? *stamp : 0;
    const bool ran = atRest() && ff;
    if (ran) {
        restRules();
        if (!stnalmove) return;   // destroyed: removed at the end of the frame
    }
    rollArc();
    if (!fff && diamanim && diamanim->isName("New State 0")) {
        engine().destroy(&object());
        return;
    }
    glide();
    if (ran && fff) restIfCalm(stamp, seen);
}

}  // namespace stonefall
