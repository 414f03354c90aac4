#pragma once
#include <string_view>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "scenetext/laser_guns.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// What sets one track apart: the gun code it moves, the ways it moves it and the name of its
// link to the gun in scene data.
struct TrackRules {
    ActCell gunCode;
    bool right = false, left = false, up = false, down = false;
    const char* gunField;
};

// One cell of the path a laser gun is pushed along. While its gun stands at rest in this cell
// and the player, at rest beside it, asks to move toward it, the track makes a walk push: the
// gun's code goes one cell on, the player into the gun's old cell, the gun's target one whole
// cell. A track also pushes after a kill: it does not look at `almove`. `Derived` holds its
// rules as `kRules`.
template <class Derived, class Gun>
class GunTrack : public sf::BehaviourOf<Derived> {
public:
    sf::Link<Gun> gun;   // `sml` or `smlp`
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<Derived>& d);
    void start() override;
    void frame() override;

private:

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;   // the player's
};

// The down-firing gun pushed sideways: right, left, or either (right tested first).
class SamLazaBack1 : public GunTrack<SamLazaBack1, SamLazBHu3> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserDown, .right = true, .gunField = "sml"};
};
class SamLazaBack3 : public GunTrack<SamLazaBack3, SamLazBHu3> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserDown, .left = true, .gunField = "sml"};
};
class SamLazaBack2 : public GunTrack<SamLazaBack2, SamLazBHu3> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserDown, .right = true, .left = true, .gunField = "sml"};
};
// The right-firing gun pushed down, up, or either (up tested first).
class SamLazaBack11 : public GunTrack<SamLazaBack11, SamLazBPRABO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserRight, .down = true, .gunField = "smlp"};
};
class SamLazaBack13 : public GunTrack<SamLazaBack13, SamLazBPRABO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserRight, .up = true, .gunField = "smlp"};
};
class SamLazaBack12 : public GunTrack<SamLazaBack12, SamLazBPRABO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserRight, .up = true, .down = true, .gunField = "smlp"};
};
// The left-firing gun likewise.
class SamLazaBack21 : public GunTrack<SamLazaBack21, SamLazBLEBO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserLeft, .down = true, .gunField = "smlp"};
};
class SamLazaBack23 : public GunTrack<SamLazaBack23, SamLazBLEBO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserLeft, .up = true, .gunField = "smlp"};
};
class SamLazaBack22 : public GunTrack<SamLazaBack22, SamLazBLEBO> {
public:
    static constexpr TrackRules kRules{.gunCode = ActCell::LaserLeft, .up = true, .down = true, .gunField = "smlp"};
};

}  // namespace stonefall
