#include "scenetext/teleports.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/falling.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

template <class D>
void TeleportCore<D>::describeTeleport(sf::Describer<D>& d) {
    d.link("brd", &D::brd).link("player", &D::player).link("sw", &D::sw);
    d.field("pos", &D::pos);
}


template <class D>
void TeleportCore<D>::start() {
    pos = this->object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked; the teleport stands still and is on no board");
        return;
    }
    anim = hub->playerAnimator();
    if (!player) this->warnOnce("player", "no player linked; the teleport cannot be pushed");
    hub->array2D.set(cellX(), cellY(), D::kCode);
}

template <class D>
void TeleportCore<D>::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    static_cast<D*>(this)->copyStep(*hub);
    fallOrRise(*hub);
    if (hub->almove) push(*hub);
    sf::SceneObject& o = this->object();
    o.setPosition(sf::moveTowards(o.position(), pos, this->engine().deltaTime() * hub->speed));
}

template <class D>
void TeleportCore<D>::fallOrRise(Act1LevManager& hub) {
    if (!atRest()) return;
    ActBoard& board = hub.array2D;
    const int x = cellX(), y = cellY();
    // Whoever has taken the cell over keeps it.
    static constexpr ActCodeSet kOwn{D::kCode};
    if (fallOneCell(board, x, y, kTeleportFall, D::kCode, kOwn))
        pos.y -= 1;
    else if (riseOnWind(board, x, y, D::kCode, kOwn))
        pos.y += 1;
}

template <class D>
void TeleportCore<D>::push(Act1LevManager& hub) {
    if (!atRest()) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        this->warnOnce("player", "no player linked; the teleport cannot be pushed");
        return;
    }
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    PushRule rule;
    rule.right = rule.left = true;
    rule.code = D::kCode;
    rule.freeSet = &kTeleportPushFree;
    rule.kick = true;
    switch (pushStep(hub, sw.get(), cellX(), cellY(), rule)) {
    case KeypadDir::Right: pos.x += 1; break;
    case KeypadDir::Left: pos.x -= 1; break;
    default: break;
    }
}

template class TeleportCore<TeleportYellow>;
template class TeleportCore<TeleportCunui>;

void TeleportYellow::describe(sf::Describer<TeleportYellow>& d) {
    describeTeleport(d);
    d.link("tlpC", &TeleportYellow::tlpC);
}

void TeleportYellow::copyStep(Act1LevManager& hub) {
    if (!atRest()) return;
    TeleportCunui* out = tlpC.get();
    if (!out) {
        this->warnOnce("tlpC", "no exit linked (tlpC); nothing is sent on");
        return;
    }
    const ActCell arriving = hub.cellAt(cellX(), cellY() + 1);
    // The exit's top cell is its target's: a moving exit has its copy waiting where it goes.
    const int ux = out->cellX(), uy = out->cellY() + 1;
    if (arriving == ActCell::Stone && hub.cellAt(ux, uy) == ActCell::Empty) {
        out->vl = true;
        hub.setCell(ux, uy, ActCell::Stone);
    }
    if (arriving == ActCell::Mine && hub.cellAt(ux, uy) == ActCell::Empty) {
        out->vk = true;
        hub.setCell(ux, uy, ActCell::Mine);
    }
}

void TeleportCunui::describe(sf::Describer<TeleportCunui>& d) {
    describeTeleport(d);
    d.link("tlpY", &TeleportCunui::tlpY).link("prefStn", &TeleportCunui::prefStn);
    d.link("prefMine", &TeleportCunui::prefMine);
    d.field("vl", &TeleportCunui::vl).field("vk", &TeleportCunui::vk);
}

void TeleportCunui::copyStep(Act1LevManager& hub) {
    if (!atRest()) return;
    TeleportYellow* in = tlpY.get();
    if (!in) {
        this->warnOnce("tlpY", "no entry linked (tlpY); nothing arrives");
        return;
    }
    make(hub, vl, ActCell::Stone, prefStn, "prefStn", "stone");
    make(hub, vk, ActCell::Mine, prefMine, "prefMine", "mine");
}

void TeleportCunui::make(Act1LevManager& hub, bool& pending, ActCell code, const sf::Link<sf::SceneObject>& tmpl,
                         const char* field, const char* what) {
    if (!pending) return;
    const int x = cellX(), y = cellY() + 1;
    // The copy was promised when the entry wrote its code over the exit: it is made once the
    // exit is at rest, whether or not the arrival has removed itself meanwhile (the exit may
    // have been gliding), so no order of steps loses it. Only a code that something else has
    // taken over since cancels it.
    if (hub.cellAt(x, y) != code) {
        pending = false;
        return;
    }
    pending = false;
    sf::SceneObject* t = tmpl.get();
    if (!t) {
        // Nothing will come: the code kept for it must not stand there as a block nobody sees.
        this->warnOnce(field, std::string("no ") + what + " template (" + field + "); the " + what + " is not made");
        hub.setCell(x, y, ActCell::Empty);
        return;
    }
    this->engine().instantiate(t, {float(x), float(y), -1.0f});
}

}  // namespace stonefall
