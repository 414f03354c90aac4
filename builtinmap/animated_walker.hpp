#pragma once
#include <array>
#include <string>
#include <string_view>

#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "builtinmap/map_manager.hpp"
#include "platform/engine.hpp"
#include "scenetext/lever.hpp"
#include "shell/half_step_walk.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The move parameters of the animated walker's player animator. Every step and every arrival
// sets all sixteen with exactly one true.
inline constexpr std::array<const char*, 16> kWalkerMoveParams{
    "panimright", "panimleft", "left1", "left2", "right1", "right2", "rz1",  "rz2",
    "lz1",        "lz2",       "top1",  "top2",  "topn",   "bot1",   "bot2", "botn"};

// What the player may walk into; the fill and the diamond vanish by their own rule once the
// player's code stands in their cell. Everything else is moved, if at all, by its own push rule.
inline constexpr MapCodeSet kWalkerEnterable{MapCell::Empty, MapCell::Diamond, MapCell::Soil};

// Anything but air under the player is ground.
constexpr bool isWalkerGround(MapCell c) { return c != MapCell::Empty; }

using WalkerWalkRules = HalfStepRules<MapCell, MapCodeSet::kLimit, kWalkerMoveParams.size()>;

// The manager of an animated walker level: the player walks one cell in two half-cell glides,
// the player's animator is told each half through its move parameters, and the camera follows
// the player's target. Pushed stones, mines and boxes start a move themselves (they write the
// board, clear `fg`, set `n` and move `pospl` half a cell); the manager's arrival step finishes it.
//
// `Traits` is the level's data, as for MapManagerBase, plus the camera's limits:
//   static constexpr float cameraMinX, cameraMaxX, cameraMinY;
template <class Derived, class Traits>
class AnimatedWalkerManager : public MapManagerBase<Derived, Traits>,
                              public HalfStepWalk<AnimatedWalkerManager<Derived, Traits>, WalkerWalkRules> {
    using Base = MapManagerBase<Derived, Traits>;
    using Walk = HalfStepWalk<AnimatedWalkerManager, WalkerWalkRules>;
    friend Walk;

public:
    bool almove = true;
    std::string r1, r2, l2, u2, d2;

    static void describe(sf::Describer<Derived>& d) {
        using M = AnimatedWalkerManager;
        Base::describeShared(d);
        d.field("n", &M::n).field("fg", &M::fg).field("fgf", &M::fgf).field("almove", &M::almove);
        d.field("r1", &M::r1).field("r2", &M::r2).field("l2", &M::l2).field("u2", &M::u2).field("d2", &M::d2);
        d.state("k", &M::k).state("speed", &M::speed);
    }

    void start() override {
        takeAnimator();
        this->showOnPlayer(r1, "r1");
        this->startShared();
    }

    void frame() override {
        this->idlePose();
        if (almove) this->stepInput();
        this->followCamera(this->poscamera, this->mcamera);
        this->arrival();
        this->glide();
    }

    // The player's animator; nullptr when the player or its animator is missing.
    sf::Animator* anim() const { return this->walkAnimator(); }
    sf::Engine& hubEngine() const { return this->engine(); }
    // A write outside the board is ignored.
    void setCell(int x, int y, MapCell c) { this->array2D.set(x, y, c); }

    int verticalSteps() const { return this->k; }
    float glideSpeed() const { return speed; }

    // The camera's target for a player target `p`: inside the level's side limits, never below
    // its lowest row.
    static sf::Vec3 cameraTarget(sf::Vec3 p, float z) { return Walk::cameraTargetFor(p, z, kWalk); }

protected:
    AnimatedWalkerManager() : Walk(kWalk) {}
    AnimatedWalkerManager(const AnimatedWalkerManager&) = default;
    AnimatedWalkerManager& operator=(const AnimatedWalkerManager&) = default;

private:
    void takeAnimator() {
        if (this->player.get() && !anim())
            this->warnOnce("anim", "the player has no animator; his moves are not animated");
        if (!this->sw.get())
            this->warnOnce("sw", "no swipe detector is linked; only the keys move the player");
    }

    static constexpr WalkerWalkRules kWalk{.moveParams = &kWalkerMoveParams,
                                           .enterable = &kWalkerEnterable,
                                           .ground = &isWalkerGround,
                                           .finishesGroundHalf = true,
                                           .cameraMinX = Traits::cameraMinX,
                                           .cameraMaxX = Traits::cameraMaxX,
                                           .cameraMinY = Traits::cameraMinY};
    float speed = 5;
};

// The seven levels of the animated walker design, each its own manager type.
namespace walker_levels {

struct Common {
    static constexpr MapCodeSet background = kCommonBackground;
    static constexpr float cameraMinX = 9;
    static constexpr float cameraMaxX = 34;
    static constexpr float cameraMinY = 5;
};

struct Level1Data : Common {
    static constexpr int W = 43, H = 26;
    static constexpr std::string_view table = "map1";
    static constexpr sf::Vec3 start{1, 16, -1};
    static constexpr sf::Vec3 cameraStart{9, 16, -12};
};

struct Level14Data : Common {
    static constexpr int W = 45, H = 35;
    static constexpr std::string_view table = "map14";
    static constexpr sf::Vec3 start{15, 7, -2};
    static constexpr sf::Vec3 cameraStart{15, 7, -12};
    static constexpr float cameraMaxX = 31;
    static constexpr float cameraMinY = 4;
};

struct Level2csd2Data : Common {
    static constexpr int W = 45, H = 41;
    static constexpr std::string_view table = "map2csd2";
    static constexpr sf::Vec3 start{1, 6, -1};
    static constexpr sf::Vec3 cameraStart{9, 6, -12};
};

struct Level2csdm1Data : Common {
    static constexpr int W = 45, H = 35;
    static constexpr std::string_view table = "map2csdm1";
    static constexpr MapCodeSet background = kBreakWallBackground;
    static constexpr sf::Vec3 start{1, 18, -1};
    static constexpr sf::Vec3 cameraStart{9, 18, -12};
};

struct Level2cdsmData : Common {
    static constexpr int W = 46, H = 38;
    static constexpr std::string_view table = "map2cdsm";
    static constexpr MapCodeSet background = kMineLevelBackground;
    static constexpr sf::Vec3 start{38, 29, -1};
    static constexpr sf::Vec3 cameraStart{38, 29, -12};
};

struct Level3lazData : Common {
    static constexpr int W = 45, H = 35;
    static constexpr std::string_view table = "map3laz";
    static constexpr sf::Vec3 start{1, 24, -1};
    static constexpr sf::Vec3 cameraStart{9, 24, -12};
};

struct Level4PervuyData : Common {
    static constexpr int W = 45, H = 40;
    static constexpr std::string_view table = "map4pervuy";
    static constexpr sf::Vec3 start{1, 19, -1};
    static constexpr sf::Vec3 cameraStart{9, 19, -12};
};

}  // namespace walker_levels

class Level1Manager final : public AnimatedWalkerManager<Level1Manager, walker_levels::Level1Data> {};
// The grass level also holds a lever, which the player pulls from the cell on its left as on a
// scene-text board; its input is off while the pull lasts.
class Level14Manager final : public AnimatedWalkerManager<Level14Manager, walker_levels::Level14Data>,
                             public LeverStand {
public:
    bool leverReachable(int x, int y) const override {
        return fg && fgf && fgm && playerAtRest() && playerIn(*this, x - 1, y);
    }
    sf::SceneObject* leverPlayer() const override { return player.get(); }
    void leverInput(bool on) override { almove = on; }
};
class Level2csd2Manager final : public AnimatedWalkerManager<Level2csd2Manager, walker_levels::Level2csd2Data> {};
class Level2csdm1Manager final : public AnimatedWalkerManager<Level2csdm1Manager, walker_levels::Level2csdm1Data> {};
class Level2cdsmManager final : public AnimatedWalkerManager<Level2cdsmManager, walker_levels::Level2cdsmData> {};
class Level3lazManager final : public AnimatedWalkerManager<Level3lazManager, walker_levels::Level3lazData> {};
class Level4Pervuy final : public AnimatedWalkerManager<Level4Pervuy, walker_levels::Level4PervuyData> {};

// Adds the seven managers to the registry under their class names.
void registerAnimatedWalkers(sf::Registry& registry);

}  // namespace stonefall
