#include "checkpoint/breakable_wall.hpp"

namespace stonefall {

// The hammer strikes only the first kind and the mine blast marks only the second, so both
// break on a hit mark; the explosive box's destroy mark breaks the second kind alone.
const BreakWallRules BreakWallScript::kRules{.own = PlrCell::BreakableWall,
                                               .writesOwnCode = true,
                                               .breaksAtOnce = {PlrCell::ChainMark}};
const BreakWallRules BreakWallScript2::kRules{.own = PlrCell::BlastableWall,
                                                .writesOwnCode = false,
                                                .breaksAtOnce = {PlrCell::DestroyMark, PlrCell::ChainMark}};

template <class T>
void BreakWallCore<T>::start() {
    sf::SceneObject& o = this->object();
    pos = o.position();
    x = int(pos.x);
    y = int(pos.y);
    if (T::kRules.writesOwnCode) {
        if (plrScrpt* h = brd.get()) h->occupy(x, y, T::kRules.own, o);
    }
    anim2 = o.animator ? &*o.animator : nullptr;
}

template <class T>
void BreakWallCore<T>::frame() {
    plrScrpt* h = brd.get();
    if (!h) {
        this->warnOnce("brd", "has no hub link (brd); it never breaks");
        return;
    }
    if (!ff) return;   // a breaking wall heeds no further mark
    const PlrCell c = h->cellAt(x, y);
    if (c == PlrCell::HitMark)
        breakUp(false);
    else if (T::kRules.breaksAtOnce.has(c))
        breakUp(true);
}

template <class T>
void BreakWallCore<T>::breakUp(bool clearNow) {
    ff = false;
    if (clearNow) brd->vacate(x, y, this->object());
    if (anim2) anim2->play("breakwalldest");
    this->invoke(&BreakWallCore::drugie, 0.2f);
}

template <class T>
void BreakWallCore<T>::drugie() {
    if (plrScrpt* h = brd.get()) {
        static const int kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& n : kNeighbours)
            if (h->cellAt(x + n[0], y + n[1]) == T::kRules.own) h->array2D.set(x + n[0], y + n[1], PlrCell::ChainMark);
        // The player may have stepped onto a kept hit mark, or a stone fallen into the cleared
        // cell, meanwhile: only a cell no one has entered since is cleared.
        h->vacate(x, y, this->object());
    }
    this->engine().destroy(&this->object());
}

template class BreakWallCore<BreakWallScript>;
template class BreakWallCore<BreakWallScript2>;

}  // namespace stonefall
