#pragma once
#include <array>
#include <string>
#include <string_view>

#include "builtinmap/cells.hpp"
#include "builtinmap/map_manager.hpp"
#include "platform/engine.hpp"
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

// The manager of an animated walker level: the player walks one cell in two half-cell glides,
// the player's animator is told each half through its move parameters, and the camera follows
// the player's target. Pushed stones, mines and boxes start a move themselves (they write the
// board, clear `fg`, set `n` and move `pospl` half a cell); the manager's arrival step finishes it.
//
// `Traits` is the level's data, as for MapManagerBase, plus the camera's limits:
//   static constexpr float cameraMinX, cameraMaxX, cameraMinY;
template <class Derived, class Traits>
class AnimatedWalkerManager : public MapManagerBase<Derived, Traits> {
    using Base = MapManagerBase<Derived, Traits>;

public:
    KeypadDir n = KeypadDir::None;
    bool fg = true;
    bool fgf = true;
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
        showOnPlayer(r1, "r1");
        this->startShared();
    }

    void frame() override {
        idlePose();
        if (almove) {
            // One step at most: the block that acts moves pospl, so the later ones find the player moving.
            stepBlock(KeypadDir::Right, 1, 0) || stepBlock(KeypadDir::Left, -1, 0) ||
                stepBlock(KeypadDir::Up, 0, 1) || stepBlock(KeypadDir::Down, 0, -1);
        }
        followCamera();
        arrival();
        if (sf::SceneObject* p = this->player.get())
            p->setPosition(sf::moveTowards(p->position(), this->pospl, this->engine().deltaTime() * speed));
    }

    // The player's displayed position is its target; false without a player.
    bool playerAtRest() const {
        const sf::SceneObject* p = this->player.get();
        return p && sf::sameSpot(p->position(), this->pospl);
    }
    // The player's cell: its target truncated to whole numbers.
    int cellX() const { return int(this->pospl.x); }
    int cellY() const { return int(this->pospl.y); }

    // The player's animator; nullptr when the player or its animator is missing.
    sf::Animator* anim() const {
        sf::SceneObject* p = this->player.get();
        return p && p->animator ? &*p->animator : nullptr;
    }
    // All sixteen move parameters false but `only` (nullptr: all false).
    void setMoveParams(const char* only) {
        sf::Animator* a = anim();
        if (!a) return;
        const std::size_t on = only ? moveIds_.indexOf(only) : kWalkerMoveParams.size();
        for (std::size_t i = 0; i < kWalkerMoveParams.size(); ++i) moveIds_.set(*a, i, i == on);
    }
    // Shows one of the manager's sprites on the player; `field` names it in the warning when it
    // is not set. Pushers show `r2` and `l2` this way, breaking walls `l2`, `u2` and `d2`.
    void showOnPlayer(const std::string& sprite, const char* field) {
        sf::SceneObject* p = this->player.get();
        if (!p) return;   // startShared() warns about the missing player
        if (sprite.empty()) {
            this->warnOnce(std::string("sprite ") + field,
                           std::string("the sprite \"") + field + "\" is not set; the player keeps his picture");
            return;
        }
        if (!p->sprite) p->sprite.emplace();
        p->sprite->sprite = sprite;
    }

    int verticalSteps() const { return k; }
    float glideSpeed() const { return speed; }

    // The camera's target for a player target `p`: inside the level's side limits, never below
    // its lowest row.
    static sf::Vec3 cameraTarget(sf::Vec3 p, float z) {
        const float x = p.x < Traits::cameraMinX ? Traits::cameraMinX : p.x > Traits::cameraMaxX ? Traits::cameraMaxX : p.x;
        const float y = p.y > Traits::cameraMinY ? p.y : Traits::cameraMinY;
        return {x, y, z};
    }

protected:
    AnimatedWalkerManager() = default;
    AnimatedWalkerManager(const AnimatedWalkerManager&) = default;
    AnimatedWalkerManager& operator=(const AnimatedWalkerManager&) = default;

private:
    void takeAnimator() {
        if (this->player.get() && !anim())
            this->warnOnce("anim", "the player has no animator; his moves are not animated");
        if (!this->sw.get())
            this->warnOnce("sw", "no swipe detector is linked; only the keys move the player");
    }

    bool asked(KeypadDir d) const { return directionInput(this->engine(), this->sw.get(), d); }

    // The standing pose, while no swipe is active and the player is at rest on something. The
    // facing follows the last sideways move; after a vertical one it is left as it was.
    void idlePose() {
        const Sw* s = this->sw.get();
        const KeypadDir dir = s ? s->dir : KeypadDir::None;
        if (dir != KeypadDir::None || !playerAtRest() || this->cellAt(cellX(), cellY() - 1) == MapCell::Empty) return;
        sf::Animator* a = anim();
        if (!a) return;
        constexpr std::size_t right = 0, left = 1;   // "panimright", "panimleft"
        for (std::size_t i = 0; i < kWalkerMoveParams.size(); ++i)
            if (i != right && i != left) moveIds_.set(*a, i, false);
        if (n == KeypadDir::Right) {
            moveIds_.set(*a, right, true);
            moveIds_.set(*a, left, false);
        } else if (n == KeypadDir::Left) {
            moveIds_.set(*a, right, false);
            moveIds_.set(*a, left, true);
        }
    }

    bool stepBlock(KeypadDir d, int dx, int dy) {
        if (!asked(d) || !playerAtRest() || !fg || !fgf) return false;
        const int x = cellX(), y = cellY();
        if (!kWalkerEnterable.has(this->cellAt(x + dx, y + dy))) return false;
        if (dy == 0) {
            const bool right = dx > 0;
            if (this->cellAt(x + dx, y - 1) != MapCell::Empty) {
                fgf = false;
                groundDx_ = dx;
                setMoveParams(right ? "rz1" : "lz1");
            } else {
                fg = false;
                setMoveParams(right ? "right1" : "left1");
            }
        } else {
            fg = false;
            const bool up = dy > 0;
            if (k % 2 == 0)
                setMoveParams(up ? "top1" : "bot1");
            else
                setMoveParams(up ? "top2" : "bot2");
        }
        // The cell left keeps whatever another object has written into it meanwhile.
        if (this->cellAt(x, y) == MapCell::Player) this->array2D.set(x, y, MapCell::Empty);
        this->array2D.set(x + dx, y + dy, MapCell::Player);
        this->pospl.x += 0.5f * float(dx);
        this->pospl.y += 0.5f * float(dy);
        if (dy != 0) ++k;
        n = d;
        return true;
    }

    // The camera follows where the player is going, not where he is drawn.
    void followCamera() {
        this->poscamera = cameraTarget(this->pospl, this->poscamera.z);
        if (sf::SceneObject* cam = this->mcamera.get())
            cam->setPosition(sf::moveTowards(cam->position(), this->poscamera, this->engine().deltaTime() * speed));
    }

    void arrival() {
        struct Check {
            KeypadDir dir;
            bool AnimatedWalkerManager::*flag;
            const char* param;
            float dx, dy;
        };
        static constexpr Check kChecks[] = {
            {KeypadDir::Left, &AnimatedWalkerManager::fg, "left2", -0.5f, 0},
            {KeypadDir::Left, &AnimatedWalkerManager::fgf, "lz2", -0.5f, 0},
            {KeypadDir::Right, &AnimatedWalkerManager::fg, "right2", 0.5f, 0},
            {KeypadDir::Right, &AnimatedWalkerManager::fgf, "rz2", 0.5f, 0},
            {KeypadDir::Up, &AnimatedWalkerManager::fg, "topn", 0, 0.5f},
            {KeypadDir::Down, &AnimatedWalkerManager::fg, "botn", 0, -0.5f},
        };
        for (const Check& c : kChecks) {
            if (n != c.dir || this->*c.flag || !playerAtRest()) continue;
            setMoveParams(c.param);
            this->pospl.x += c.dx;
            this->pospl.y += c.dy;
            this->*c.flag = true;
        }
        // A box may push the player up or down at the half-cell point of a ground step. Once that
        // push has arrived, the sideways half still owed is made, so the player ends in the cell
        // the box wrote his code into and can walk again.
        if (!fgf && fg && n != KeypadDir::Left && n != KeypadDir::Right && playerAtRest()) {
            setMoveParams(groundDx_ > 0 ? "rz2" : "lz2");
            this->pospl.x += 0.5f * float(groundDx_);
            fgf = true;
        }
    }

    int k = 0;
    float speed = 5;
    int groundDx_ = 1;   // the side of the last ground step, for the half a box push leaves owed
    // The move parameters by number, set on every idle frame.
    sf::ParamTable<kWalkerMoveParams.size()> moveIds_{kWalkerMoveParams};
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
class Level14Manager final : public AnimatedWalkerManager<Level14Manager, walker_levels::Level14Data> {};
class Level2csd2Manager final : public AnimatedWalkerManager<Level2csd2Manager, walker_levels::Level2csd2Data> {};
class Level2csdm1Manager final : public AnimatedWalkerManager<Level2csdm1Manager, walker_levels::Level2csdm1Data> {};
class Level2cdsmManager final : public AnimatedWalkerManager<Level2cdsmManager, walker_levels::Level2cdsmData> {};
class Level3lazManager final : public AnimatedWalkerManager<Level3lazManager, walker_levels::Level3lazData> {};
class Level4Pervuy final : public AnimatedWalkerManager<Level4Pervuy, walker_levels::Level4PervuyData> {};

// Adds the seven managers to the registry under their class names.
void registerAnimatedWalkers(sf::Registry& registry);

}  // namespace stonefall
