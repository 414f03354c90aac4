#include "checkpoint/drops.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

// ---- the drop ----------------------------------------------------------------------------------

void DropScript::describe(sf::Describer<DropScript>& d) {
    d.field("pos", &DropScript::pos).link("brd", &DropScript::brd).field("f", &DropScript::f);
    d.field("speed", &DropScript::speed).link("losepanel", &DropScript::losepanel);
}

void DropScript::start() {
    pos = object().position();
    zmeianim = object().animator ? &*object().animator : nullptr;
    if (!zmeianim)
        engine().warn("drop \"" + object().name + "\" has no animator; it goes at once when it splashes");
    // A drop made over an occupant (the player, a stone) leaves that occupant's code in place:
    // the cell is shared, as it is once the drop has fallen into the player's cell.
    if (plrScrpt* hub = brd.get(); hub && hub->cellAt(cx(), cy()) == PlrCell::Empty)
        hub->occupy(cx(), cy(), PlrCell::Drop, object());
}

void DropScript::remove(plrScrpt& hub) {
    // A drop goes after its splash has emptied its cell; should it go sooner, its code goes too,
    // or the spawner above would wait for it for ever.
    hub.leaveCell(cx(), cy(), object(), kLeaveOnRemove);
    engine().destroy(&object());
}

void DropScript::fallStep(plrScrpt& hub) {
    const int x = cx(), y = cy();
    const PlrCell below = hub.cellAt(x, y - 1);
    if (below == PlrCell::Empty) {
        hub.leaveCell(x, y, object(), kLeave);
        hub.occupy(x, y - 1, PlrCell::Drop, object());
        pos.y -= 1;
    } else if (below == PlrCell::Player) {
        // Falls into the player's cell; the cell stays his.
        hub.leaveCell(x, y, object(), kLeave);
        pos.y -= 1;
    } else if (below == PlrCell::Wall && f) {
        f = false;
        hub.leaveCell(x, y, object(), kLeave);
        if (zmeianim)
            zmeianim->play("DestroyAnim");
        else
            remove(hub);
    }
    // Anything else below: the drop hangs until that cell changes.

    // It burns the player whose cell it has just started to fall into, or who shares the cell
    // it hangs in; a blinking player is spared.
    if (hub.cellAt(cx(), cy()) == PlrCell::Player && !hub.mig) strikePlayer(hub, HitForm::Burn, losepanel, "HimOzog");
}

void DropScript::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "has no hub link (brd); it does nothing");
        return;
    }
    if (atRest()) fallStep(*hub);
    // Every drop watches for the end of a burn, whichever hazard caused it.
    pollBurnEnd(*hub, losepanel);
    if (zmeianim && zmeianim->isName("New State")) {
        remove(*hub);
        return;
    }
    object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * speed));
}

// ---- the spawner -------------------------------------------------------------------------------

namespace {


// How far below the spawn cell a drop still holds the next one back.
constexpr int kReleaseDepth = 4;

}  // namespace

void dropmanager::describe(sf::Describer<dropmanager>& d) {
    d.field("pos", &dropmanager::pos).link("brd", &dropmanager::brd).link("drop", &dropmanager::drop);
}

void dropmanager::start() { pos = object().position(); }

void dropmanager::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) return warnOnce("brd", "has no hub link (brd); it releases no drops");
    sf::SceneObject* tmpl = drop.get();
    if (!tmpl) return warnOnce("drop", "has no drop template (drop); it releases no drops");
    const int x = int(pos.x), y = int(pos.y);
    // A drop made off the board could never write its code, so the spawner would make one
    // every frame.
    if (!PlrBoard::inside(x, y)) {
        if (!hasWarned("board"))
            warnOnce("board", "drop spawner \"" + object().name + "\" stands outside the board; it releases no drops");
        return;
    }
    for (int i = 0; i < kReleaseDepth; ++i)
        if (hub->cellAt(x, y - i) == PlrCell::Drop) return;
    // A drop is released only into an empty cell: one made over the player would hide him
    // from the board, and one made over a wall would take the wall away when it fell.
    if (hub->cellAt(x, y) != PlrCell::Empty) return;
    engine().instantiate(tmpl, {float(x), float(y), -1});
}

}  // namespace stonefall
