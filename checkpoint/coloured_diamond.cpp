#include "checkpoint/coloured_diamond.hpp"

#include <string_view>

#include "checkpoint/purple_diamond.hpp"

namespace stonefall {

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::describe(sf::Describer<T>& d) {
    d.field("pos", &FallingFields::pos).field("speed", &FallingFields::speed);
    d.field("fff", &ColouredDiamond::fff).field("ff", &FallingFields::ff).field("staticc", &ColouredDiamond::staticc);
    d.link("brd", &FallingFields::brd);
    d.state("r", &FallingFields::r);
}

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::start() {
    this->pos = this->object().position();
    diamanim = this->object().animator ? &*this->object().animator : nullptr;
}

// A diamond without a controller never shakes, so it is as good as resting.
template <class T, PlrCell Own>
bool ColouredDiamond<T, Own>::controllerIn(const char* state) const {
    if (!diamanim) return std::string_view(state) == "New State";
    return diamanim->isName(state);
}

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::collect() {
    // Hand-placed: no part of the level's total, so counted apart as well.
    ++plrScrpt::colouredTaken;
    collectDiamond(*this, diamanim, fff);
}

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::restRules() {
    const plrScrpt& h = *this->brd;
    const int x = this->cx(), y = this->cy();
    auto empty = [&](int dx, int dy) { return h.cellAt(x + dx, y + dy) == PlrCell::Empty; };
    if (h.cellAt(x, y) == PlrCell::Player) {
        // Stepped in: the player's code stays in the cell.
        collect();
        return;
    }
    if (!staticc) {
        const bool canMove = empty(0, -1) || (empty(-1, 0) && empty(-1, -1)) || (empty(1, 0) && empty(1, -1));
        if (canMove && diamanim && diamanim->isName("New State")) diamanim->play("shake 0");
    }
    // The controller still shows the state it had when the frame began: a shake asked for just
    // now lets this first move go, and the next one waits until the shake has played.
    if (!controllerIn("Out Shake 0") && !controllerIn("New State")) return;
    // Only an empty cell lets it fall: it never falls together with what is under it.
    if (this->fallRule(Own, kNoStack, true)) return;
    // It rolls off what a purple diamond rolls off, diamonds and stones, but without looking at
    // the cell over the one it rolls into.
    this->rollRule(Own, kDiamondRound, false, false);
}

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::firmGround() {
    const plrScrpt& h = *this->brd;
    const int x = this->cx(), y = this->cy();
    const PlrCell below = h.cellAt(x, y - 1);
    auto taken = [&](int dx) { return h.cellAt(x + dx, y - 1) != PlrCell::Empty; };
    staticc = fff && ((taken(-1) && taken(0) && taken(1)) || below == PlrCell::Soil || below == PlrCell::Wall);
    if (staticc && diamanim) diamanim->play("New State");
}

template <class T, PlrCell Own>
void ColouredDiamond<T, Own>::frame() {
    if (!this->hasHub()) return;
    // While the arc runs the at-rest rules wait, even if the drawn position happens to touch
    // `pos`: the board already shows the diamond in the cell it rolls into.
    if (fff && this->rulesRun()) restRules();
    const bool rolling = !this->ff;
    this->rollArc();
    if (rolling && this->ff) staticc = false;
    firmGround();
    if (!fff && diamanim && diamanim->isName("New State 0")) {
        this->engine().destroy(&this->object());
        return;
    }
    this->glide();
}

template class ColouredDiamond<DiamScriptGreen, PlrCell::GreenDiamond>;
template class ColouredDiamond<DiamScriptOrange, PlrCell::OrangeDiamond>;
template class ColouredDiamond<DiamScriptRed, PlrCell::RedDiamond>;

}  // namespace stonefall
