#pragma once
#include <string_view>

#include "platform/engine.hpp"
#include "scenetext/beam_segments.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// Which way a gun fires: the code it shows and the cell its beam starts in.
struct GunRules {
    ActCell code;
    int aheadX, aheadY;
};

// A laser gun standing in one cell. At rest it starts a beam in the free cell ahead and kills
// a player who stands there, moving or not; the gun tracks move it by its target `pos`, and it
// glides after at the hub's speed. `Derived` holds its rules as `kRules`.
template <class Derived>
class LaserGun : public sf::BehaviourOf<Derived> {
public:
    sf::Vec3 pos;   // its target; a track moves it a whole cell
    SegmentTemplate prefly4;
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> LazUI;
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<Derived>& d);
    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
};

// Fires down.
class SamLazBHu3 : public LaserGun<SamLazBHu3> {
public:
    static constexpr GunRules kRules{.code = ActCell::LaserDown, .aheadX = 0, .aheadY = -1};
};
// Fires left.
class SamLazBLEBO : public LaserGun<SamLazBLEBO> {
public:
    static constexpr GunRules kRules{.code = ActCell::LaserLeft, .aheadX = -1, .aheadY = 0};
};
// Fires right.
class SamLazBPRABO : public LaserGun<SamLazBPRABO> {
public:
    static constexpr GunRules kRules{.code = ActCell::LaserRight, .aheadX = 1, .aheadY = 0};
};

}  // namespace stonefall
