/*
 * Three guns run on one template and differ only in their kRules. At start a gun writes its code
 * to the board; after that, each frame at rest looks at the one cell ahead and either starts a
 * beam piece there or kills the player in it. The glide towards pos leaves the board alone.
 */
#include "scenetext/laser_guns.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"

namespace stonefall {

template <class D>
void LaserGun<D>::describe(sf::Describer<D>& d) {
    d.state("pos", &LaserGun::pos).field("prefly4", &LaserGun::prefly4);
    d.link("loseMenuUI", &LaserGun::loseMenuUI).link("LazUI", &LaserGun::LazUI).link("brd", &LaserGun::brd);
}


template <class D>
void LaserGun<D>::start() {
    pos = this->object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked; the gun stands still and is on no board");
        return;
    }
    hub->array2D.set(cellX(), cellY(), D::kRules.code);
}

template <class D>
void LaserGun<D>::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    if (atRest()) {
        // A SamLazBLEBO at (7, 3) has the offsets -1 and 0, so it looks at (6, 3).
        const int ax = cellX() + D::kRules.aheadX, ay = cellY() + D::kRules.aheadY;
        const ActCell ahead = hub->array2D.get(ax, ay);
        // Only a free cell gets a piece, so an occupied one is not filled twice.
        if (ahead == ActCell::Empty && !makeSegment(this->engine(), prefly4, ax, ay))
            this->warnOnce("prefly4", "no beam template (prefly4); the gun fires nothing");
        // The gun's own cell is deadly ahead of it at once, not only once the player rests.
        if (ahead == ActCell::Player) killPlayer(hub, this->object(), loseMenuUI, LazUI, "Tbl YMEP");
    }
    sf::SceneObject& o = this->object();
    o.setPosition(sf::moveTowards(o.position(), pos, this->engine().deltaTime() * hub->speed));
}

template class LaserGun<SamLazBHu3>;
template class LaserGun<SamLazBLEBO>;
template class LaserGun<SamLazBPRABO>;

}  // namespace stonefall
