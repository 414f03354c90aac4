#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/code_set.hpp"
#include "platform/engine.hpp"
#include "shell/camera_limits.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The poses a half-step walk shows: the two halves of each kind of step. The animator of an
// animated player is told them through the move parameter of the same name (kHalfPoseParams);
// a walker that shows sprites instead maps them to its own.
enum class HalfPose : std::uint8_t {
    Left1, Left2, Right1, Right2,                           // a step in the air
    GroundLeft1, GroundLeft2, GroundRight1, GroundRight2,   // a step along the ground
    Up1, Up2, UpEnd,                                        // climbing: two first halves by parity
    Down1, Down2, DownEnd,
    KickLeft2, KickRight2,                                  // the second half of a kick
};
inline constexpr std::array<const char*, 16> kHalfPoseParams{
    "left1", "left2", "right1", "right2", "lz1", "lz2", "rz1", "rz2",
    "top1",  "top2",  "topn",   "bot1",   "bot2", "botn", "kl2", "kr2"};

// What sets one half-step walker's walk apart from another's: the scene-text hubs and the
// built-in-map walkers walk the same way over their own boards.
template <class Cell, int Limit, std::size_t N>
struct HalfStepRules {
    using CellType = Cell;
    static constexpr std::size_t kParams = N;

    // The player animator's move parameters, all set at each half with one true.
    const std::array<const char*, N>* moveParams;
    const sf::CodeSet<Cell, Limit>* enterable;   // what the player may step into
    bool (*ground)(Cell);                        // what under the player chooses the pose and the flag
    // A box that pushes the player up or down at the half point of a ground step leaves the
    // sideways half owed; the walk makes it once that push has arrived.
    bool finishesGroundHalf = false;
    float cameraMinX, cameraMaxX, cameraMinY;    // the camera's limits
};

// The player's walk of a hub, one cell in two half-cell glides. A step sets the pose of the
// first half, writes the board, moves the target `pospl` half a cell and clears a flag (`fg` in
// the air or up and down, `fgf` on the ground; pushers clear `fg`, the kick `fgm`); the arrival
// step sets the pose of the second half and moves the target on.
//
// The walk is a base of the hub `H` (which derives from it), and `H` gives `pospl`, `speed`, the
// links `player` and `sw`, `cellAt`, `setCell` and `hubEngine()`. `H` may hide `showHalf` to
// show the halves its own way; by default they go to the player animator's move parameters.
// Each hub's frame runs the steps below in its own order.
template <class H, class Rules>
class HalfStepWalk {
    using Cell = typename Rules::CellType;
    static constexpr std::size_t N = Rules::kParams;

public:
    KeypadDir n = KeypadDir::None;   // the direction of the last move
    bool fg = true, fgf = true, fgm = true;
    int k = 0;                       // vertical steps made, whose parity picks the climbing pose

    // The player's displayed position equals `pospl`; false without a player.
    bool playerAtRest() const {
        const sf::SceneObject* p = hub().player.get();
        return p && sf::sameSpot(p->position(), hub().pospl);
    }
    // The player's cell: the target truncated to whole numbers.
    int cellX() const { return int(hub().pospl.x); }
    int cellY() const { return int(hub().pospl.y); }
    // The player's animator; nullptr when the player or its animator is missing.
    sf::Animator* walkAnimator() const {
        sf::SceneObject* p = hub().player.get();
        return p && p->animator ? &*p->animator : nullptr;
    }
    // All move parameters false but `only` (nullptr, or a name not in the list: all false).
    void setMoveParams(const char* only) { setMoveParam(only ? moveIds_.indexOf(only) : N); }

    // The camera's target for a player target `p`: inside the side limits, never below the
    // lowest row.
    static sf::Vec3 cameraTargetFor(sf::Vec3 p, float z, const Rules& r) {
        return cameraWithin(p, z, r.cameraMinX, r.cameraMaxX, r.cameraMinY);
    }

protected:
    explicit HalfStepWalk(const Rules& rules) : rules_(&rules), moveIds_(*rules.moveParams) {
        for (std::size_t i = 0; i < kHalfPoseParams.size(); ++i)
            poseIds_[i] = std::uint8_t(moveIds_.indexOf(kHalfPoseParams[i]));
        panimRight_ = std::uint8_t(moveIds_.indexOf("panimright"));
        panimLeft_ = std::uint8_t(moveIds_.indexOf("panimleft"));
    }
    HalfStepWalk(const HalfStepWalk&) = default;
    HalfStepWalk& operator=(const HalfStepWalk&) = default;

    const Rules& walkRules() const { return *rules_; }

    // The half's move parameter true, every other false.
    void showHalf(HalfPose p) { setMoveParam(poseIds_[std::size_t(p)]); }

    // The standing pose, while no swipe is active and the player is at rest on ground. The
    // facing follows the last sideways move; after a vertical one it is left as it was.
    void idlePose() {
        const Sw* s = hub().sw.get();
        const KeypadDir dir = s ? s->dir : KeypadDir::None;
        if (dir != KeypadDir::None || !playerAtRest() || !rules_->ground(hub().cellAt(cellX(), cellY() - 1))) return;
        sf::Animator* a = walkAnimator();
        if (!a) return;
        for (std::size_t i = 0; i < N; ++i)
            if (i != panimRight_ && i != panimLeft_) moveIds_.set(*a, i, false);
        if (n == KeypadDir::Right) {
            setParam(*a, panimRight_, true);
            setParam(*a, panimLeft_, false);
        } else if (n == KeypadDir::Left) {
            setParam(*a, panimRight_, false);
            setParam(*a, panimLeft_, true);
        }
    }

    // One step at most: the step that starts moves `pospl`, so the later ones find the player
    // moving.
    void stepInput() {
        stepBlock(KeypadDir::Right, 1, 0) || stepBlock(KeypadDir::Left, -1, 0) || stepBlock(KeypadDir::Up, 0, 1) ||
            stepBlock(KeypadDir::Down, 0, -1);
    }

    // The second half of whatever move is under way, once the first half has arrived.
    void arrival() {
        struct Check {
            KeypadDir dir;
            bool HalfStepWalk::*flag;
            HalfPose pose;
            float dx, dy;
        };
        static constexpr Check kChecks[] = {
            {.dir = KeypadDir::Left, .flag = &HalfStepWalk::fg, .pose = HalfPose::Left2, .dx = -0.5f, .dy = 0},
            {.dir = KeypadDir::Left, .flag = &HalfStepWalk::fgf, .pose = HalfPose::GroundLeft2, .dx = -0.5f, .dy = 0},
            {.dir = KeypadDir::Left, .flag = &HalfStepWalk::fgm, .pose = HalfPose::KickLeft2, .dx = -0.5f, .dy = 0},
            {.dir = KeypadDir::Right, .flag = &HalfStepWalk::fg, .pose = HalfPose::Right2, .dx = 0.5f, .dy = 0},
            {.dir = KeypadDir::Right, .flag = &HalfStepWalk::fgf, .pose = HalfPose::GroundRight2, .dx = 0.5f, .dy = 0},
            {.dir = KeypadDir::Right, .flag = &HalfStepWalk::fgm, .pose = HalfPose::KickRight2, .dx = 0.5f, .dy = 0},
            {.dir = KeypadDir::Up, .flag = &HalfStepWalk::fg, .pose = HalfPose::UpEnd, .dx = 0, .dy = 0.5f},
            {.dir = KeypadDir::Down, .flag = &HalfStepWalk::fg, .pose = HalfPose::DownEnd, .dx = 0, .dy = -0.5f},
        };
        for (const Check& c : kChecks) {
            if (n != c.dir || this->*c.flag || !playerAtRest()) continue;
            hub().showHalf(c.pose);
            hub().pospl.x += c.dx;
            hub().pospl.y += c.dy;
            this->*c.flag = true;
        }
        if (rules_->finishesGroundHalf && !fgf && fg && n != KeypadDir::Left && n != KeypadDir::Right &&
            playerAtRest()) {
            hub().showHalf(groundDx_ > 0 ? HalfPose::GroundRight2 : HalfPose::GroundLeft2);
            hub().pospl.x += 0.5f * float(groundDx_);
            fgf = true;
        }
    }

    // The player glides toward his target.
    void glide() {
        if (sf::SceneObject* p = hub().player.get())
            p->setPosition(sf::moveTowards(p->position(), hub().pospl, hub().hubEngine().deltaTime() * hub().speed));
    }

    // The camera glides toward the player's target, not where he is drawn, inside its limits.
    void followCamera(sf::Vec3& poscamera, const sf::Link<sf::SceneObject>& camera) {
        poscamera = cameraTargetFor(hub().pospl, poscamera.z, *rules_);
        if (sf::SceneObject* cam = camera.get())
            cam->setPosition(sf::moveTowards(cam->position(), poscamera, hub().hubEngine().deltaTime() * hub().speed));
    }

private:
    H& hub() { return static_cast<H&>(*this); }
    const H& hub() const { return static_cast<const H&>(*this); }

    void setParam(sf::Animator& a, std::size_t i, bool v) {
        if (i < N) moveIds_.set(a, i, v);
    }
    void setMoveParam(std::size_t on) {
        sf::Animator* a = walkAnimator();
        if (!a) return;
        for (std::size_t i = 0; i < N; ++i) moveIds_.set(*a, i, i == on);
    }

    bool stepBlock(KeypadDir d, int dx, int dy) {
        H& h = hub();
        if (!directionInput(h.hubEngine(), h.sw.get(), d) || !playerAtRest() || !(fg && fgf && fgm)) return false;
        const int x = cellX(), y = cellY();
        if (!rules_->enterable->has(h.cellAt(x + dx, y + dy))) return false;   // a pusher there pushes itself
        if (dy == 0) {
            const bool right = dx > 0;
            if (rules_->ground(h.cellAt(x + dx, y - 1))) {
                fgf = false;
                groundDx_ = dx;
                h.showHalf(right ? HalfPose::GroundRight1 : HalfPose::GroundLeft1);
            } else {
                fg = false;
                h.showHalf(right ? HalfPose::Right1 : HalfPose::Left1);
            }
        } else {
            fg = false;
            const bool up = dy > 0, even = k % 2 == 0;
            h.showHalf(up ? (even ? HalfPose::Up1 : HalfPose::Up2) : (even ? HalfPose::Down1 : HalfPose::Down2));
        }
        // The cell left keeps whatever another object has written into it meanwhile (a stone
        // that kills).
        if (h.cellAt(x, y) == Cell::Player) h.setCell(x, y, Cell::Empty);
        h.setCell(x + dx, y + dy, Cell::Player);
        h.pospl.x += 0.5f * float(dx);
        h.pospl.y += 0.5f * float(dy);
        if (dy != 0) ++k;
        n = d;
        return true;
    }

    const Rules* rules_;
    // The move parameters by number, and the number of each pose's and each facing's parameter
    // (N where the list lacks it: nothing is set true).
    sf::ParamTable<N> moveIds_;
    std::array<std::uint8_t, kHalfPoseParams.size()> poseIds_{};
    std::uint8_t panimRight_ = 0, panimLeft_ = 0;
    int groundDx_ = 1;   // the side of the last ground step, for the half a box push leaves owed
};

}  // namespace stonefall
