#pragma once
#include <array>
#include <string_view>

#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "builtinmap/half_step_walker.hpp"
#include "builtinmap/sprite_walker.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What sets the diamonds and the soft fill (grass, webs, ice) of the built-in-map levels apart.
struct PickupRules {
    MapCell code;               // written at the start: Diamond or Soil
    const char* destroyState;   // played when the player's code stands in its cell
    float removalDelay;         // seconds from then until the object goes
    bool falls = false;         // falls into air and rolls off stones and diamonds while `ff`
    bool blastable = false;     // a blast mark in its cell clears it and it goes
};

namespace pickup_rows {
inline constexpr PickupRules kFallingDiamond{
    .code = MapCell::Diamond, .destroyState = "ddestroy", .removalDelay = 0.5f, .falls = true};
inline constexpr PickupRules kDiamondHalf{.code = MapCell::Diamond, .destroyState = "ddestroy", .removalDelay = 0.5f};
inline constexpr PickupRules kDiamondWhole{.code = MapCell::Diamond, .destroyState = "ddestroy", .removalDelay = 1.0f};
inline constexpr PickupRules kWeb{.code = MapCell::Soil, .destroyState = "webdestroy", .removalDelay = 0.5f};
inline constexpr PickupRules kBlastableWeb{
    .code = MapCell::Soil, .destroyState = "webdestroy", .removalDelay = 0.5f, .blastable = true};
inline constexpr PickupRules kGrassHalf{.code = MapCell::Soil, .destroyState = "grassdestroy", .removalDelay = 0.5f};
inline constexpr PickupRules kGrassWhole{.code = MapCell::Soil, .destroyState = "grassdestroy", .removalDelay = 1.0f};
inline constexpr PickupRules kIce{.code = MapCell::Soil, .destroyState = "icedestroy", .removalDelay = 0.5f};

// Every member by class and manager. The classes of the sprite walker levels join with their
// managers; the rest are below.
struct Member {
    std::string_view type, manager;
    const PickupRules* rules;
};
inline constexpr std::array<Member, 19> kMembers{{
    {"Diamond2sds2", "Level2csd2Manager", &kFallingDiamond},
    {"DiamondScript2", "Level12Manager", &kFallingDiamond},
    {"Diamond2csdmines1", "Level2csdm1Manager", &kDiamondHalf},
    {"DiamondcsdmScript", "Level2cdsmManager", &kDiamondHalf},
    {"DiamondScript4", "Level14Manager", &kDiamondWhole},
    {"DiamondScript3", "Level13Manager", &kDiamondWhole},
    {"DiamondScript5", "Level15Manager", &kDiamondWhole},
    {"DiamondScript6", "Level16Manager", &kDiamondHalf},
    {"DiamondScript7", "Level17Manager", &kDiamondHalf},
    {"WebDestr2csd2", "Level2csd2Manager", &kWeb},
    {"WebDestcsdmines1", "Level2csdm1Manager", &kBlastableWeb},
    {"Webdestroycdsm", "Level2cdsmManager", &kBlastableWeb},
    {"GrassScript4", "Level14Manager", &kGrassWhole},
    {"GrasScript2", "Level12Manager", &kGrassHalf},
    {"GrassScript3", "Level13Manager", &kGrassWhole},
    {"GrassScript5", "Level15Manager", &kGrassWhole},
    {"GrassScript6", "Level16Manager", &kGrassWhole},
    {"GrassScript7", "Level17Manager", &kGrassWhole},
    {"Ice4perv", "Level4Pervuy", &kIce},
}};
}  // namespace pickup_rows

// A diamond or a piece of soft fill: it registers its code, and once the player's code stands
// in its cell it plays its destroy state and goes a fixed time later, leaving the player's code.
// No rule counts them; a diamond taken adds one to its manager's `diamondsTaken` for the watcher. The falling diamonds also fall and roll; two webs also go when a blast
// marks them. `Derived` holds its rules as `kRules`; `Host` is its level's manager.
template <class Derived, class Host>
class MapPickup : public MapMover<Derived, Host> {
    using Core = MapMover<Derived, Host>;

public:
    using Core::brd, Core::atRest, Core::cellX, Core::cellY, Core::target;
    bool ff = true;   // a falling diamond may fall and roll; off once taken

    void start() override;
    void frame() override;

    bool taken() const { return taken_; }

protected:
    static void describePickup(sf::Describer<Derived>& d);

private:
    void take(Host& m);
    void fallOrRoll(Host& m);
    sf::Routine test1();

    using Core::pos, Core::speed;
    sf::Animator* animator = nullptr;
    bool taken_ = false;
    bool blasted_ = false;
};

class Diamond2sds2 final : public MapPickup<Diamond2sds2, Level2csd2Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kFallingDiamond;
    static void describe(sf::Describer<Diamond2sds2>& d) { describePickup(d); }
};

class Diamond2csdmines1 final : public MapPickup<Diamond2csdmines1, Level2csdm1Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondHalf;
    static void describe(sf::Describer<Diamond2csdmines1>& d) { describePickup(d); }
};

class DiamondcsdmScript final : public MapPickup<DiamondcsdmScript, Level2cdsmManager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondHalf;
    static void describe(sf::Describer<DiamondcsdmScript>& d) { describePickup(d); }
};

class DiamondScript4 final : public MapPickup<DiamondScript4, Level14Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondWhole;
    static void describe(sf::Describer<DiamondScript4>& d) { describePickup(d); }
};

class WebDestr2csd2 final : public MapPickup<WebDestr2csd2, Level2csd2Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kWeb;
    static void describe(sf::Describer<WebDestr2csd2>& d) { describePickup(d); }
};

class WebDestcsdmines1 final : public MapPickup<WebDestcsdmines1, Level2csdm1Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kBlastableWeb;
    static void describe(sf::Describer<WebDestcsdmines1>& d) { describePickup(d); }
};

class Webdestroycdsm final : public MapPickup<Webdestroycdsm, Level2cdsmManager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kBlastableWeb;
    static void describe(sf::Describer<Webdestroycdsm>& d) { describePickup(d); }
};

class GrassScript4 final : public MapPickup<GrassScript4, Level14Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassWhole;
    static void describe(sf::Describer<GrassScript4>& d) { describePickup(d); }
};

class Ice4perv final : public MapPickup<Ice4perv, Level4Pervuy> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kIce;
    static void describe(sf::Describer<Ice4perv>& d) { describePickup(d); }
};

class DiamondScript3 final : public MapPickup<DiamondScript3, Level13Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondWhole;
    static void describe(sf::Describer<DiamondScript3>& d) { describePickup(d); }
};

class DiamondScript6 final : public MapPickup<DiamondScript6, Level16Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondHalf;
    static void describe(sf::Describer<DiamondScript6>& d) { describePickup(d); }
};

class DiamondScript7 final : public MapPickup<DiamondScript7, Level17Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondHalf;
    static void describe(sf::Describer<DiamondScript7>& d) { describePickup(d); }
};

class GrassScript3 final : public MapPickup<GrassScript3, Level13Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassWhole;
    static void describe(sf::Describer<GrassScript3>& d) { describePickup(d); }
};

class GrassScript6 final : public MapPickup<GrassScript6, Level16Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassWhole;
    static void describe(sf::Describer<GrassScript6>& d) { describePickup(d); }
};

class GrassScript7 final : public MapPickup<GrassScript7, Level17Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassWhole;
    static void describe(sf::Describer<GrassScript7>& d) { describePickup(d); }
};

class DiamondScript2 final : public MapPickup<DiamondScript2, Level12Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kFallingDiamond;
    static void describe(sf::Describer<DiamondScript2>& d) { describePickup(d); }
};

class GrasScript2 final : public MapPickup<GrasScript2, Level12Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassHalf;
    static void describe(sf::Describer<GrasScript2>& d) { describePickup(d); }
};

class DiamondScript5 final : public MapPickup<DiamondScript5, Level15Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kDiamondWhole;
    static void describe(sf::Describer<DiamondScript5>& d) { describePickup(d); }
};

class GrassScript5 final : public MapPickup<GrassScript5, Level15Manager> {
public:
    static constexpr const PickupRules& kRules = pickup_rows::kGrassWhole;
    static void describe(sf::Describer<GrassScript5>& d) { describePickup(d); }
};

// Adds the pickups whose managers exist to the registry.
void registerPickups(sf::Registry& registry);

}  // namespace stonefall
