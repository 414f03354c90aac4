#pragma once
#include <string_view>

#include "builtinmap/cells.hpp"
#include "builtinmap/map_manager.hpp"
#include "builtinmap/whole_step.hpp"
#include "platform/engine.hpp"
#include "shell/camera_limits.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The data of the box-and-stone levels: both play the same cave.
struct BoxStoneTraits {
    static constexpr int W = 40;
    static constexpr int H = 25;
    static constexpr std::string_view table = "map3box";
    static constexpr MapCodeSet background = kBoxStoneBackground;
    static constexpr sf::Vec3 start{2, 2, -1};
    static constexpr sf::Vec3 cameraStart{9, 4, -12};
};

// The manager of a box-and-stone level moves everything itself: its stone drops a cell on every
// frame that finds open cave below it, the player walks a whole cell a step, and the two boxes go
// ahead of him in any of the four directions. The boxes and the stone are plain pictures that
// glide behind their board cells. The player's animator hears a one-frame pulse for each step.
template <class Derived>
class BoxStoneWalkerManager : public MapManagerBase<Derived, BoxStoneTraits> {
    using Base = MapManagerBase<Derived, BoxStoneTraits>;

public:
    static constexpr float kCameraMinX = 9, kCameraMaxX = 31, kCameraMinY = 4;
    static constexpr sf::Vec3 kBox1Start{6, 11, 0}, kBox2Start{8, 11, 0}, kStoneStart{4, 11, 0};

    sf::Vec3 posbox1, posbox2, posstn1;
    sf::Link<sf::SceneObject> box1, box2, stn1;

    static void describe(sf::Describer<Derived>& d) {
        using M = BoxStoneWalkerManager;
        Base::describeShared(d);
        d.field("posbox1", &M::posbox1).field("posbox2", &M::posbox2).field("posstn1", &M::posstn1);
        d.link("box1", &M::box1).link("box2", &M::box2).link("stn1", &M::stn1);
        d.state("speed", &M::speed);
    }

    void start() override {
        if (this->player.get() && !anim())
            this->warnOnce("anim", "the player has no animator; his steps are not animated");
        if (!this->sw.get()) this->warnOnce("sw", "no swipe detector is linked; only the keys move the player");
        this->startShared();
        posbox1 = placeThing(box1, "box1", kBox1Start);
        posbox2 = placeThing(box2, "box2", kBox2Start);
        posstn1 = placeThing(stn1, "stn1", kStoneStart);
    }

    void frame() override {
        params_.show(anim(), StepParams::kNone);
        stoneFall();
        // One step or push at most: each moves pospl a whole cell, so the later tests find the
        // player on his way.
        step(kWholeRight) || step(kWholeLeft) || step(kWholeUp) || step(kWholeDown);
        this->poscamera = cameraTarget(this->pospl, this->poscamera.z);
        glideTo(this->player, this->pospl);
        glideTo(this->mcamera, this->poscamera);
        glideTo(box1, posbox1);
        glideTo(box2, posbox2);
        glideTo(stn1, posstn1);
    }

    static sf::Vec3 cameraTarget(sf::Vec3 p, float z) { return cameraWithin(p, z, kCameraMinX, kCameraMaxX, kCameraMinY); }

    bool playerAtRest() const {
        const sf::SceneObject* p = this->player.get();
        return p && sf::sameSpot(p->position(), this->pospl);
    }
    float glideSpeed() const { return speed; }

protected:
    BoxStoneWalkerManager() = default;
    BoxStoneWalkerManager(const BoxStoneWalkerManager&) = default;
    BoxStoneWalkerManager& operator=(const BoxStoneWalkerManager&) = default;

private:
    // Only the right step may enter soil, a diamond or a breakable wall; the cave holds none.
    static constexpr MapCodeSet kEnterRight{MapCell::Empty, MapCell::Soil, MapCell::Diamond, MapCell::BreakableWall};
    static constexpr MapCodeSet kEnterOther{MapCell::Empty};
    static constexpr MapCodeSet kBoxes{MapCell::Box1, MapCell::Box2};

    sf::Vec3 placeThing(const sf::Link<sf::SceneObject>& link, const char* name, sf::Vec3 cell) {
        sf::SceneObject* o = link.get();
        if (!o) {
            this->warnOnce(name, std::string("no \"") + name + "\" is linked; its cell is moved on the board alone");
            return cell;
        }
        cell.z = o->position().z;
        o->setPosition(cell);
        return cell;
    }

    // The stone takes no rest: it drops a cell on the board and in its target on every frame
    // with open cave below, and its picture glides behind.
    void stoneFall() {
        const int sx = int(posstn1.x), sy = int(posstn1.y);
        if (this->cellAt(sx, sy - 1) != MapCell::Empty) return;
        leaveCell(this->array2D, sx, sy, MapCell::Block);
        this->array2D.set(sx, sy - 1, MapCell::Block);
        posstn1.y -= 1;
    }

    bool step(const WholeStepDir& d) {
        if (!directionInput(this->engine(), this->sw.get(), d.dir) || !playerAtRest()) return false;
        const WholeStepResult r = wholeStep(this->array2D, int(this->pospl.x), int(this->pospl.y), d,
                                            d.dir == KeypadDir::Right ? kEnterRight : kEnterOther, kBoxes);
        if (r.kind == WholeStepKind::None) return false;
        this->pospl.x += float(d.dx);
        this->pospl.y += float(d.dy);
        if (r.kind == WholeStepKind::Step) {
            params_.show(anim(), d.param);
        } else {
            // A push is not animated. The box's code names which of the two went.
            sf::Vec3& target = r.pushed == MapCell::Box1 ? posbox1 : posbox2;
            target.x += float(d.dx);
            target.y += float(d.dy);
        }
        return true;
    }

    void glideTo(const sf::Link<sf::SceneObject>& link, sf::Vec3 target) {
        if (sf::SceneObject* o = link.get()) glide(*o, target, speed);
    }

    // The player's animator, looked up through the link each time so that a copy of the manager
    // never holds another object's.
    sf::Animator* anim() const {
        sf::SceneObject* p = this->player.get();
        return p && p->animator ? &*p->animator : nullptr;
    }

    StepParams params_;
    float speed = 3.5f;
};

class Level3Manager final : public BoxStoneWalkerManager<Level3Manager> {};
class Level4Manager final : public BoxStoneWalkerManager<Level4Manager> {};

// Adds both managers to the registry under their class names.
void registerBoxStoneWalkers(sf::Registry& registry);

}  // namespace stonefall
