#include "checkpoint/sliding_spike.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

const SpikeRules& ShipLeft::rules() {
    // The left spike drops through mines and still water, which stop the right one.
    static constexpr SpikeRules t{.ahead = -1,
                                   .own = PlrCell::SpikeLeft,
                                   .pullMark = PlrCell::HookRightMark,
                                   .fallsInto = CodeSet{PlrCell::Mine, PlrCell::Reserved17}};
    return t;
}

const SpikeRules& ShipRight::rules() {
    static constexpr SpikeRules t{
        .ahead = +1, .own = PlrCell::SpikeRight, .pullMark = PlrCell::HookLeftMark, .fallsInto = CodeSet{}};
    return t;
}

template <class T>
void SlidingSpike<T>::describe(sf::Describer<T>& d) {
    using S = SlidingSpike<T>;
    d.link("brd", &S::brd).link("loseMenuUI", &S::loseMenuUI);
    d.state("pos", &S::pos).state("k", &S::k);
    d.op("jdat", &S::jdat);
}

template <class T>
void SlidingSpike<T>::start() {
    pos = this->object().position();
}

template <class T>
void SlidingSpike<T>::jdat() {
    k = 1;
}

template <class T>
void SlidingSpike<T>::requestWait() {
    // The rule asks again on every frame of the wait; every answer sets the same `k`, and only
    // the first to come counts, so one pending call is enough.
    if (!this->isInvoking(&SlidingSpike::jdat)) this->invoke(&SlidingSpike::jdat, 0.5f);
}

template <class T>
void SlidingSpike<T>::strikeIfThere(plrScrpt& hub, PlrCell cell) {
    if (cell == PlrCell::Player && !hub.mig) strikePlayer(hub, HitForm::Enemy, loseMenuUI);
}

template <class T>
void SlidingSpike<T>::moveBy(plrScrpt& hub, int dx, int dy) {
    const int x = cx(), y = cy();
    // A player who has stepped onto the spike keeps his code when it leaves him; the cell it
    // moves into is taken whatever it holds (the player it strikes, a mine it drops through).
    hub.vacate(x, y, this->object());
    hub.occupy(x + dx, y + dy, T::rules().own, this->object());
    pos = pos + sf::Vec3{float(dx), float(dy), 0};
}

template <class T>
void SlidingSpike<T>::moveOn(plrScrpt& hub) {
    const SpikeRules& t = T::rules();
    const int x = cx(), y = cy();
    const PlrCell below = hub.cellAt(x, y - 1);
    if (open(below) || t.fallsInto.has(below)) {
        if (k == 0) return requestWait();
        strikeIfThere(hub, below);
        moveBy(hub, 0, -1);
        ++k;
        return;
    }
    const PlrCell ahead = hub.cellAt(x + t.ahead, y);
    if (!open(ahead)) return;
    if (k == 0) return requestWait();
    strikeIfThere(hub, ahead);
    moveBy(hub, t.ahead, 0);
    ++k;
}

template <class T>
void SlidingSpike<T>::frame() {
    plrScrpt* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "has no hub link (brd); it does nothing");
        return;
    }
    const SpikeRules& t = T::rules();
    if (sf::sameSpot(this->object().position(), pos)) {
        const int x = cx(), y = cy();
        // Both ways shut: the spike stops, and a way that frees later costs it the wait again.
        if (!open(hub->cellAt(x, y - 1)) && !open(hub->cellAt(x + t.ahead, y))) k = 0;
        const PlrCell here = hub->cellAt(x, y);
        if (here == t.pullMark && hub->cellAt(x - t.ahead, y) == PlrCell::Empty)
            moveBy(*hub, -t.ahead, 0);   // hooked: one cell toward the player, the count unchanged
        else
            strikeIfThere(*hub, here);   // he has stepped onto the spike
        moveOn(*hub);
    }
    this->object().setPosition(sf::moveTowards(this->object().position(), pos, this->engine().deltaTime() * hub->speed));
}

template class SlidingSpike<ShipLeft>;
template class SlidingSpike<ShipRight>;

}  // namespace stonefall
