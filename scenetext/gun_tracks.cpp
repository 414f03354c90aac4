/*
 * Lets the player push a laser gun along a path made of fixed one-cell tracks. A track keeps the
 * cell it started in; when its gun rests there and the player is at rest too, it hands its allowed
 * directions to pushStep and carries the answer over to the gun's own target. The push changes the
 * board and the track changes the gun, so both have to happen in the same frame for code and gun
 * to stay on one cell.
 */
#include "scenetext/gun_tracks.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};

}  // namespace

template <class D, class G>
void GunTrack<D, G>::describe(sf::Describer<D>& d) {
    d.link(D::kRules.gunField, &GunTrack::gun).link("player", &GunTrack::player).link("sw", &GunTrack::sw);
    d.link("brd", &GunTrack::brd).state("pos", &GunTrack::pos);
}


template <class D, class G>
void GunTrack<D, G>::start() {
    pos = this->object().position();
    if (sf::SceneObject* p = player.get()) anim = p->animator ? &*p->animator : nullptr;
}

template <class D, class G>
void GunTrack<D, G>::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked; the track moves nothing");
        return;
    }
    G* g = gun.get();
    if (!g) {
        this->warnOnce(D::kRules.gunField, std::string("no gun linked (") + D::kRules.gunField + "); the track moves nothing");
        return;
    }
    sf::SceneObject* p = player.get();
    if (!p) {
        this->warnOnce("player", "no player linked; the track moves nothing");
        return;
    }
    const int x = int(pos.x), y = int(pos.y);
    // Only its own gun, at rest in this very cell: a wind machine or another gun showing the
    // same code here is not moved, so the board and the guns never part ways.
    if (!g->atRest() || g->cellX() != x || g->cellY() != y) return;
    // pospl is where the player is going, so a player between two cells pushes nothing.
    if (hub->array2D.get(x, y) != D::kRules.gunCode || !sf::sameSpot(p->position(), hub->pospl)) return;
    const TrackRules& r = D::kRules;
    const PushRule rule{.right = r.right, .left = r.left, .up = r.up, .down = r.down, .code = r.gunCode,
                        .freeSet = &kOnlyEmpty, .kick = false, .needsFgm = true, .needsAlmove = false};
    // The result is the direction actually pushed, with up as +1 in y; for None the board has not
    // moved the gun, so its target must stay as well.
    switch (pushStep(*hub, sw.get(), x, y, rule)) {
    case KeypadDir::Right: g->pos.x += 1; break;
    case KeypadDir::Left: g->pos.x -= 1; break;
    case KeypadDir::Up: g->pos.y += 1; break;
    case KeypadDir::Down: g->pos.y -= 1; break;
    default: break;
    }
}

// The member bodies are only in this file, so a new track class needs its own line here to link.
template class GunTrack<SamLazaBack1, SamLazBHu3>;
template class GunTrack<SamLazaBack3, SamLazBHu3>;
template class GunTrack<SamLazaBack2, SamLazBHu3>;
template class GunTrack<SamLazaBack11, SamLazBPRABO>;
template class GunTrack<SamLazaBack13, SamLazBPRABO>;
template class GunTrack<SamLazaBack12, SamLazBPRABO>;
template class GunTrack<SamLazaBack21, SamLazBLEBO>;
template class GunTrack<SamLazaBack22, SamLazBLEBO>;
template class GunTrack<SamLazaBack23, SamLazBLEBO>;

}  // namespace stonefall
