#include "checkpoint/soil.hpp"

namespace stonefall {

void GrassScript::describe(sf::Describer<GrassScript>& d) {
    d.field("pos", &GrassScript::pos).field("ff", &GrassScript::ff).link("brd", &GrassScript::brd);
}

void GrassScript::start() {
    pos = object().position();
    animator = object().animator ? &*object().animator : nullptr;
    if (!animator)
        engine().warn("soil \"" + object().name + "\" has no animator; it goes at once when dug, without animation");
}

void GrassScript::play(const char* state) {
    if (animator) animator->play(state);
}

void GrassScript::removeAfterAnimation() {
    if (!animator) engine().destroy(&object());
}

void GrassScript::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        warnOnce("brd", "has no hub link (brd); it is never dug");
        return;
    }
    const int x = cx(), y = cy();
    const bool wasFf = ff;
    const bool struck = h->cellAt(x, y) == PlrCell::HitMark;
    if (ff && h->cellAt(x, y) == PlrCell::Player) {
        // Dug by the player stepping in: the cell is his now and keeps his code.
        play("GrassAnim");
        ff = false;
        removeAfterAnimation();
    } else if (h->cellAt(x, y) == PlrCell::HitMark) {
        play("GrassAnim");
        ff = false;
        // A mark found after the soil was dug is meant for whoever has moved in since (a snake
        // or a bear under the hammer): only the soil's own cell is cleared.
        h->vacate(x, y, object());
        removeAfterAnimation();
    }
    if (ff && h->cellAt(x, y) == PlrCell::DestroyMark) {
        ff = false;
        h->vacate(x, y, object());
        engine().destroy(&object());
    }
    if (animator && animator->isName("New State 0")) {
        engine().destroy(&object());
        return;
    }
    // Nothing but its cell and its animator's state moves soil, and each wakes it.
    if (ff == wasFf && !struck) restUntilChanged(h->array2D.stamp(x, y));
}

}  // namespace stonefall
