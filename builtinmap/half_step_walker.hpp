#pragma once
#include <string>
#include <string_view>

#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "builtinmap/map_manager.hpp"
#include "platform/engine.hpp"
#include "shell/half_step_walk.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// What sets one half-step sprite walker level apart from the others.
struct HalfStepWalkerRow {
    int w, h;
    std::string_view table;
    sf::Vec3 start;               // the player's start, z his draw layer
    sf::Vec3 cameraStart;         // z -12
    float speed;                  // cells per second, for the player and the camera alike
    bool takesAnimator = true;    // the level keeps the player's animator (nothing reads it)
    bool publicN = true;          // the scene data may set `n`
    bool logsCell = false;        // writes the code of one cell to the debug log every frame
    int logX = 0, logY = 0;       // that cell
};

// What the half-step walker may step into; diamonds and grass vanish by their own rule.
inline constexpr MapCodeSet kHalfStepEnterable{MapCell::Empty, MapCell::Diamond, MapCell::Soil};

// This walker has no ground: every step and push clears `fg` alone.
constexpr bool noGround(MapCell) { return false; }

using HalfStepSpriteRules = HalfStepRules<MapCell, MapCodeSet::kLimit, kHalfPoseParams.size()>;

template <const HalfStepWalkerRow& R>
struct HalfStepWalkerTraits {
    static constexpr int W = R.w;
    static constexpr int H = R.h;
    static constexpr std::string_view table = R.table;
    static constexpr MapCodeSet background = kCommonBackground;
    static constexpr sf::Vec3 start = R.start;
    static constexpr sf::Vec3 cameraStart = R.cameraStart;
};

// The manager of a half-step sprite walker level: a step is two glides of half a cell, with a
// sprite of its own for each half, and the board is rewritten when the step starts. The walker
// pushes a Block to the left only. A pushing stone starts the player's step itself (it writes
// the board, clears `fg`, sets `n` and moves `pospl` half a cell); the arrival finishes it as
// after one of the manager's own steps. The walk is the one the animated walkers share; this
// design shows its halves as sprites and never drives the player's animator.
template <class Derived, const HalfStepWalkerRow& R>
class HalfStepWalkerManager
    : public MapManagerBase<Derived, HalfStepWalkerTraits<R>>,
      public HalfStepWalk<HalfStepWalkerManager<Derived, R>, HalfStepSpriteRules> {
    using Base = MapManagerBase<Derived, HalfStepWalkerTraits<R>>;
    using Walk = HalfStepWalk<HalfStepWalkerManager, HalfStepSpriteRules>;
    friend Walk;

public:
    static constexpr const HalfStepWalkerRow& kRow = R;
    // The camera's limits are the same on every level of this design, whatever its size.
    static constexpr float kCameraMinX = 9, kCameraMaxX = 31, kCameraMinY = 4;

    sf::Vec3 posstnvr;   // nothing uses it
    std::string r1, r2, l1, l2, u1, u2, u3, d1, d2, d3;

    static void describe(sf::Describer<Derived>& d) {
        using M = HalfStepWalkerManager;
        Base::describeShared(d);
        d.field("posstnvr", &M::posstnvr).field("fg", &M::fg);
        if (R.publicN)
            d.field("n", &M::n);
        else
            d.state("n", &M::n);
        d.field("r1", &M::r1).field("r2", &M::r2).field("l1", &M::l1).field("l2", &M::l2);
        d.field("u1", &M::u1).field("u2", &M::u2).field("u3", &M::u3);
        d.field("d1", &M::d1).field("d2", &M::d2).field("d3", &M::d3);
        d.state("k", &M::k).state("ka", &M::ka).state("r", &M::r).state("xa", &M::xa).state("speed", &M::speed);
    }

    void start() override {
        if (R.takesAnimator) anim_ = this->walkAnimator();
        if (!this->sw.get()) this->warnOnce("sw", "no swipe detector is linked; only the keys move the player");
        this->showOnPlayer(r1, "r1");
        this->startShared();
    }

    void frame() override {
        if (R.logsCell) this->engine().log().line(std::to_string(int(this->cellAt(R.logX, R.logY))));
        // One step at most a frame: a step clears fg, so the later tests fail.
        if (!pushLeft()) this->stepInput();
        this->followCamera(this->poscamera, this->mcamera);
        this->arrival();
        this->glide();
    }

    static sf::Vec3 cameraTarget(sf::Vec3 p, float z) { return Walk::cameraTargetFor(p, z, kWalk); }

    sf::Engine& hubEngine() const { return this->engine(); }
    // A write outside the board is ignored.
    void setCell(int x, int y, MapCell c) { this->array2D.set(x, y, c); }

    int verticalSteps() const { return this->k; }
    int leftPushes() const { return ka; }
    float glideSpeed() const { return speed; }

protected:
    HalfStepWalkerManager() : Walk(kWalk) {}
    HalfStepWalkerManager(const HalfStepWalkerManager&) = default;
    HalfStepWalkerManager& operator=(const HalfStepWalkerManager&) = default;

    // Each half of a step as this design's sprite: the first half by direction (and, up and
    // down, by the parity of the vertical steps), the arrival by direction.
    void showHalf(HalfPose p) {
        switch (p) {
            case HalfPose::Right1: return this->showOnPlayer(r2, "r2");
            case HalfPose::Right2: return this->showOnPlayer(r1, "r1");
            case HalfPose::Left1: return this->showOnPlayer(l2, "l2");
            case HalfPose::Left2: return this->showOnPlayer(l1, "l1");
            case HalfPose::Up1: return this->showOnPlayer(u2, "u2");
            case HalfPose::Up2: return this->showOnPlayer(u3, "u3");
            case HalfPose::UpEnd: return this->showOnPlayer(u1, "u1");
            case HalfPose::Down1: return this->showOnPlayer(d2, "d2");
            case HalfPose::Down2: return this->showOnPlayer(d3, "d3");
            case HalfPose::DownEnd: return this->showOnPlayer(d1, "d1");
            default: return;   // no ground and no kick on these boards
        }
    }

private:
    bool asked(KeypadDir d) const { return directionInput(this->engine(), this->sw.get(), d); }

    // A Block on the left with open cave beyond is pushed along the board: a code only, no
    // object moves with it. Right goes first, so a step to the right that can be made wins.
    bool pushLeft() {
        if (!this->fg || !asked(KeypadDir::Left) || !this->playerAtRest()) return false;
        const int x = this->cellX(), y = this->cellY();
        if (asked(KeypadDir::Right) && kHalfStepEnterable.has(this->cellAt(x + 1, y))) return false;
        if (this->cellAt(x - 1, y) != MapCell::Block || this->cellAt(x - 2, y) != MapCell::Empty) return false;
        setCell(x - 2, y, MapCell::Block);
        ++ka;
        xa = float(ka) * 90.0f;
        this->showOnPlayer(l2, "l2");
        leaveCell(this->array2D, x, y, MapCell::Player);
        setCell(x - 1, y, MapCell::Player);
        this->pospl.x -= 0.5f;
        this->fg = false;
        this->n = KeypadDir::Left;
        return true;
    }

    static constexpr HalfStepSpriteRules kWalk{.moveParams = &kHalfPoseParams,
                                               .enterable = &kHalfStepEnterable,
                                               .ground = &noGround,
                                               .cameraMinX = kCameraMinX,
                                               .cameraMaxX = kCameraMaxX,
                                               .cameraMinY = kCameraMinY};

    sf::Animator* anim_ = nullptr;   // kept by two levels; nothing reads it
    float xa = 1;
    int ka = 0;
    int r = 0;   // nothing uses it
    float speed = R.speed;
};

namespace half_step_levels {
inline constexpr HalfStepWalkerRow kLevel15{
    .w = 40, .h = 30, .table = "map15", .start = {1, 19, -1}, .cameraStart = {9, 19, -12}, .speed = 5};
inline constexpr HalfStepWalkerRow kLevel3lazm{.w = 50,
                                               .h = 30,
                                               .table = "map3lazm",
                                               .start = {1, 23, -1},
                                               .cameraStart = {9, 23, -12},
                                               .speed = 4,
                                               .takesAnimator = false,
                                               .publicN = false};
// Starts at the far end of its cave, away from the table's own Player cell, and logs the code of
// its start cell every frame.
inline constexpr HalfStepWalkerRow kLevel12{.w = 35,
                                            .h = 35,
                                            .table = "map12",
                                            .start = {31, 5, -1},
                                            .cameraStart = {31, 5, -12},
                                            .speed = 5,
                                            .logsCell = true,
                                            .logX = 31,
                                            .logY = 5};
}  // namespace half_step_levels

class Level15Manager final : public HalfStepWalkerManager<Level15Manager, half_step_levels::kLevel15> {};
class Level3lazmManager final : public HalfStepWalkerManager<Level3lazmManager, half_step_levels::kLevel3lazm> {};

class Level12Manager final : public HalfStepWalkerManager<Level12Manager, half_step_levels::kLevel12> {
public:
    sf::Vec3 pospl2;                       // a copy of the start target; nothing reads it
    sf::Link<sf::SceneObject> box1, box2;  // nothing uses them

    static void describe(sf::Describer<Level12Manager>& d) {
        HalfStepWalkerManager::describe(d);
        d.field("pospl2", &Level12Manager::pospl2).link("box1", &Level12Manager::box1).link("box2", &Level12Manager::box2);
    }
    void start() override {
        HalfStepWalkerManager::start();
        pospl2 = pospl;
    }
};

// Adds the three managers to the registry under their class names.
void registerHalfStepWalkers(sf::Registry& registry);

}  // namespace stonefall
