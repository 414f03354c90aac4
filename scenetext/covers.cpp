/*
 * Puts soil in a cell and then watches that cell for two codes, a blast mark or the player. Either
 * one leads to vanish, which clears `ff` so that later frames do nothing until the object is
 * removed. The derived type supplies the clip name and says whether blasts count, and all four
 * types instantiated here say they do.
 */
#include "scenetext/covers.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

template <class T>
void CoverScript<T>::describe(sf::Describer<T>& d) {
    d.state("pos", &CoverScript::pos);
    if constexpr (T::kBreaksOnBlast) d.state("x", &CoverScript::x).state("y", &CoverScript::y).state("ff", &CoverScript::ff);
    d.link("brd", &CoverScript::brd);
    // Of the types here only the grass declares `sw`, so the field is described just where it
    // exists.
    if constexpr (requires { &T::sw; }) d.link("sw", &T::sw);
}


template <class T>
void CoverScript<T>::start() {
    sf::SceneObject& self = this->object();
    animator = self.animator ? &*self.animator : nullptr;
    pos = self.position();
    x = int(pos.x);
    y = int(pos.y);
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the cover is on no board");
        return;
    }
    hub->array2D.set(x, y, ActCell::Soil);
}

template <class T>
void CoverScript<T>::vanish() {
    // One clip and one removal: the cover vanishes once, whatever its cell shows afterwards.
    ff = false;
    if (animator)
        animator->play(T::kDestroyState);
    else
        this->warnOnce("animator", "no animator; it vanishes without its clip");
    this->engine().destroy(&this->object(), 0.5f);
}

template <class T>
void CoverScript<T>::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub || !ff) return;
    if constexpr (T::kBreaksOnBlast) {
        if (hub->array2D.get(x, y) == ActCell::BlastMark) {
            // `kEnterable` lacks the blast mark, so leaving it would keep the player out of the
            // cell.
            hub->array2D.set(x, y, ActCell::Empty);
            vanish();
            return;
        }
    }
    // The player's code stays: the hub empties the cell when he walks on.
    if (hub->array2D.get(x, y) == ActCell::Player) {
        vanish();
        return;
    }
    // Only its cell moves a cover.
    this->restUntilChanged(hub->array2D.stamp(x, y));
}

template class CoverScript<GrasScript>;
template class CoverScript<IceScript>;
template class CoverScript<Trop3egdlaz>;
template class CoverScript<WebDestScript>;

}  // namespace stonefall
