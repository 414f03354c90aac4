/*
 * Icicles watch the four cells below them and react once to the player. Both behaviours ask
 * icicleSees on each frame until it first answers yes: the picture one then swaps its sprite and
 * is done, while the falling one shows itself, waits out a delay until leti releases it, and goes
 * down by fallStep. A step changes the board and the target pos at once and the object glides
 * after, so the board is always ahead of the picture.
 */
#include "scenetext/icicles.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "shell/leave_cell.hpp"

namespace stonefall {

namespace {

// What the icicle leaves as air when it falls on: its hanging code, or its falling one.
constexpr ActCodeSet kIcicleOwn{ActCell::Icicle, ActCell::Enemy};

void showPicture(sf::SceneObject& o, const std::string& picture) {
    if (picture.empty()) return;
    if (!o.sprite) o.sprite.emplace();
    o.sprite->sprite = picture;
}

}  // namespace

// Looks from the nearest cell down, so the first player or box met decides. From y = 10 it reads
// 9, 8, 7 and 6: a box at 8 hides a player at 7, but not one at 9.
bool icicleSees(const ActBoard& board, int x, int y) {
    for (int d = 1; d <= 4; ++d) {
        if (board.get(x, y - d) == ActCell::Player) return true;
        if (board.get(x, y - d) == ActCell::Box) return false;
    }
    return false;
}

// --- Falling icicle ------------------------------------------------------------------------------

void LdinkaLetScript::describe(sf::Describer<LdinkaLetScript>& d) {
    using T = LdinkaLetScript;
    d.state("pos", &T::pos).state("f", &T::f).state("p", &T::p).link("brd", &T::brd).field("sprLet", &T::sprLet);
    d.link("loseMenuUI", &T::loseMenuUI).link("LedUi", &T::LedUi).op("leti", &T::leti);
}

void LdinkaLetScript::start() {
    sf::SceneObject& self = object();
    anim = self.animator ? &*self.animator : nullptr;
    pos = self.position();
    if (self.sprite) self.sprite->enabled = false;
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(cellX(), cellY(), ActCell::Icicle);
    else
        warnOnce("hub", "no hub linked; the icicle never falls");
}

void LdinkaLetScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; the icicle never falls");
        return;
    }
    sf::SceneObject& self = object();
    // f is cleared on the first sighting, so the drop is scheduled once even if the player stays
    // below or steps away during the delay.
    if (f && icicleSees(hub->array2D, cellX(), cellY())) {
        f = false;
        showPicture(self, sprLet);
        self.sprite->enabled = true;
        invoke(&LdinkaLetScript::leti, kDropDelay);
    }
    // A new step waits until the glide to the last target has ended; without that the icicle would
    // race down the board one cell per frame.
    if (p && sf::sameSpot(self.position(), pos)) fallStep(*hub);
    self.setPosition(sf::moveTowards(self.position(), pos, engine().deltaTime() * hub->speed));
}

void LdinkaLetScript::fallStep(Act1LevManager& hub) {
    ActBoard& b = hub.array2D;
    const int x = cellX(), y = cellY();
    // From (4, 9) with air below, (4, 8) becomes Enemy and pos.y becomes 8. The old cell is given
    // up before pos changes, because x and y come from pos.
    const ActCell below = b.get(x, y - 1);
    if (below == ActCell::Empty || below == ActCell::Player) {
        if (below == ActCell::Player) killPlayer(&hub, object(), loseMenuUI, LedUi, "player ubit");
        leaveCell(b, x, y, kIcicleOwn);
        b.set(x, y - 1, ActCell::Enemy);
        pos.y -= 1;
        return;
    }
    // It shatters; its last cell keeps its code. Asked again each frame until it is gone, the
    // removal keeps its first time.
    if (below == ActCell::Mine) b.set(x, y - 1, ActCell::BlastMark);
    if (anim) anim->play("DieState");
    engine().destroy(&object(), kShatterTime);
}

// --- Hanging icicle picture -----------------------------------------------------------------------

void LdinkaScript::describe(sf::Describer<LdinkaScript>& d) {
    using T = LdinkaScript;
    d.state("pos", &T::pos).state("f", &T::f).link("brd", &T::brd).field("sprPol", &T::sprPol);
    d.field("sprSln", &T::sprSln);
}

void LdinkaScript::start() {
    pos = object().position();
    showPicture(object(), sprPol);
    if (!brd) warnOnce("hub", "no hub linked; its picture never changes");
}

void LdinkaScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; its picture never changes");
        return;
    }
    // pos is taken once at start, so the watch stays on the column below the starting cell.
    if (f && icicleSees(hub->array2D, int(pos.x), int(pos.y))) {
        f = false;
        showPicture(object(), sprSln);
    }
}

}  // namespace stonefall
