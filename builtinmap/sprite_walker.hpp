#pragma once
#include <string>
#include <string_view>

#include "builtinmap/cells.hpp"
#include "builtinmap/map_manager.hpp"
#include "platform/engine.hpp"
#include "shell/camera_limits.hpp"
#include "shell/keypad_dir.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// What sets one sprite walker level apart from the others.
struct SpriteWalkerRow {
    int w, h;
    std::string_view table;
    int startRow;                  // the player starts at (1, startRow), the camera at (9, startRow)
    float speed;                   // cells per second, for the player and the camera alike
    float wait;                    // seconds a sideways arrival waits before the next step
    bool edgeWallTiles = true;     // false: the outline gets no tile
    bool takesAnimator = false;    // the level keeps the player's animator (nothing reads it)
};

// What the sprite walker may step into; diamonds and grass vanish by their own rule.
inline constexpr MapCodeSet kSpriteWalkerEnterable{MapCell::Empty, MapCell::Diamond, MapCell::Soil};

// The manager's data as the shared core reads it.
template <const SpriteWalkerRow& R>
struct SpriteWalkerTraits {
    static constexpr int W = R.w;
    static constexpr int H = R.h;
    static constexpr std::string_view table = R.table;
    static constexpr MapCodeSet background = kCommonBackground;
    static constexpr sf::Vec3 start{1, float(R.startRow), -1};
    static constexpr sf::Vec3 cameraStart{9, float(R.startRow), -12};
    static constexpr bool edgeWallTiles = R.edgeWallTiles;
};

// The manager of a sprite walker level: the player steps a whole cell at a time, the board is
// rewritten when a step starts, and the figure shows one of ten sprites by the direction and by
// whether the step is under way. A sideways step into a Block with open cave beyond pushes the
// Block's code along the board. After a sideways step the walker stands a short wait before he
// may go on; after a vertical one he may go on at once.
template <class Derived, const SpriteWalkerRow& R>
class SpriteWalkerManager : public MapManagerBase<Derived, SpriteWalkerTraits<R>> {
    using Base = MapManagerBase<Derived, SpriteWalkerTraits<R>>;

public:
    static constexpr const SpriteWalkerRow& kRow = R;
    // The camera's limits are the same on every level of this design, whatever its size.
    static constexpr float kCameraMinX = 9, kCameraMaxX = 31, kCameraMinY = 4;

    sf::Vec3 posstnvr;   // nothing uses it
    bool fg = true;
    std::string r1, r2, l1, l2, u1, u2, u3, d1, d2, d3;

    static void describe(sf::Describer<Derived>& d) {
        using M = SpriteWalkerManager;
        Base::describeShared(d);
        d.field("posstnvr", &M::posstnvr).field("fg", &M::fg);
        d.field("r1", &M::r1).field("r2", &M::r2).field("l1", &M::l1).field("l2", &M::l2);
        d.field("u1", &M::u1).field("u2", &M::u2).field("u3", &M::u3);
        d.field("d1", &M::d1).field("d2", &M::d2).field("d3", &M::d3);
        d.state("k", &M::k).state("n", &M::n).state("ka", &M::ka).state("r", &M::r).state("xa", &M::xa);
        d.state("speed", &M::speed);
    }

    void start() override {
        if (R.takesAnimator) {
            sf::SceneObject* p = this->player.get();
            anim_ = p && p->animator ? &*p->animator : nullptr;
        }
        if (!this->sw.get()) this->warnOnce("sw", "no swipe detector is linked; only the keys move the player");
        this->showOnPlayer(r1, "r1");
        this->startShared();
    }

    void frame() override {
        // One step at most a frame: a step clears fg, so the later tests fail.
        sideways(KeypadDir::Right, 1) || sideways(KeypadDir::Left, -1) || vertical(KeypadDir::Up, 1) ||
            vertical(KeypadDir::Down, -1);
        this->poscamera = cameraTarget(this->pospl, this->poscamera.z);
        const float step = this->engine().deltaTime() * speed;
        if (sf::SceneObject* p = this->player.get()) p->setPosition(sf::moveTowards(p->position(), this->pospl, step));
        if (sf::SceneObject* cam = this->mcamera.get())
            cam->setPosition(sf::moveTowards(cam->position(), this->poscamera, step));
        arrival();
    }

    static sf::Vec3 cameraTarget(sf::Vec3 p, float z) { return cameraWithin(p, z, kCameraMinX, kCameraMaxX, kCameraMinY); }

    bool playerAtRest() const {
        const sf::SceneObject* p = this->player.get();
        return p && sf::sameSpot(p->position(), this->pospl);
    }
    int cellX() const { return int(this->pospl.x); }
    int cellY() const { return int(this->pospl.y); }
    KeypadDir lastDir() const { return n; }
    int verticalSteps() const { return k; }
    float glideSpeed() const { return speed; }
    bool waiting() const { return waiting_; }

protected:
    SpriteWalkerManager() = default;
    SpriteWalkerManager(const SpriteWalkerManager&) = default;
    SpriteWalkerManager& operator=(const SpriteWalkerManager&) = default;

private:
    bool asked(KeypadDir d) const { return directionInput(this->engine(), this->sw.get(), d); }
    bool ready(KeypadDir d) const { return fg && asked(d) && playerAtRest(); }

    void moveTo(int x, int y, int dx, int dy, KeypadDir d) {
        this->array2D.set(x, y, MapCell::Empty);
        this->array2D.set(x + dx, y + dy, MapCell::Player);
        this->pospl.x += float(dx);
        this->pospl.y += float(dy);
        fg = false;
        n = d;
    }

    bool sideways(KeypadDir d, int dx) {
        if (!ready(d)) return false;
        const int x = cellX(), y = cellY();
        const MapCell next = this->cellAt(x + dx, y);
        const bool push = next == MapCell::Block && this->cellAt(x + 2 * dx, y) == MapCell::Empty;
        if (!kSpriteWalkerEnterable.has(next) && !push) return false;
        // A pushed Block is a code on the board only: no object moves with it.
        if (push) {
            this->array2D.set(x + 2 * dx, y, MapCell::Block);
            ka -= dx;
            xa = float(ka) * 90.0f;
        }
        if (dx > 0) ++r;
        this->showOnPlayer(dx > 0 ? r2 : l2, dx > 0 ? "r2" : "l2");
        moveTo(x, y, dx, 0, d);
        return true;
    }

    // Steps up and down never push: a Block blocks them like rock.
    bool vertical(KeypadDir d, int dy) {
        if (!ready(d)) return false;
        const int x = cellX(), y = cellY();
        if (!kSpriteWalkerEnterable.has(this->cellAt(x, y + dy))) return false;
        const bool even = k % 2 == 0;
        if (dy > 0)
            this->showOnPlayer(even ? u2 : u3, even ? "u2" : "u3");
        else
            this->showOnPlayer(even ? d2 : d3, even ? "d2" : "d3");
        moveTo(x, y, 0, dy, d);
        ++k;
        return true;
    }

    void arrival() {
        if (fg || !playerAtRest()) return;
        switch (n) {
            case KeypadDir::Left:
            case KeypadDir::Right:
                if (!waiting_) {
                    waiting_ = true;
                    this->startRoutine(afterSideways(n == KeypadDir::Left));
                }
                break;
            case KeypadDir::Up:
                this->showOnPlayer(u1, "u1");
                fg = true;
                break;
            case KeypadDir::Down:
                this->showOnPlayer(d1, "d1");
                fg = true;
                break;
            default:
                break;
        }
    }

    // test1 (left) and test2 (right): the figure keeps its walking sprite through the wait.
    sf::Routine afterSideways(bool left) {
        co_await this->wait(R.wait);
        if (left)
            this->showOnPlayer(l1, "l1");
        else
            this->showOnPlayer(r1, "r1");
        fg = true;
        waiting_ = false;
    }

    sf::Animator* anim_ = nullptr;   // kept by three levels; nothing reads it
    float xa = 1;
    int k = 0;
    KeypadDir n = KeypadDir::None;
    int ka = 0;
    int r = 0;
    float speed = R.speed;
    bool waiting_ = false;
};

namespace sprite_levels {
inline constexpr SpriteWalkerRow kLevel3tel{.w = 48, .h = 35, .table = "map3tel", .startRow = 29, .speed = 4, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel41mod{.w = 49, .h = 38, .table = "map41mod", .startRow = 27, .speed = 5, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel2Ships{.w = 48, .h = 39, .table = "map2ships", .startRow = 32, .speed = 4, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel2csdm221{
    .w = 43, .h = 38, .table = "map2csdm221", .startRow = 29, .speed = 4, .wait = 0.01f, .edgeWallTiles = false};
inline constexpr SpriteWalkerRow kLevel2pref{.w = 45, .h = 37, .table = "map2pref", .startRow = 31, .speed = 4, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel13{
    .w = 45, .h = 35, .table = "map13", .startRow = 28, .speed = 3.5f, .wait = 0.05f, .takesAnimator = true};
inline constexpr SpriteWalkerRow kLevel16{
    .w = 46, .h = 33, .table = "map16", .startRow = 19, .speed = 4, .wait = 0.01f, .takesAnimator = true};
inline constexpr SpriteWalkerRow kLevel17{
    .w = 46, .h = 35, .table = "map17", .startRow = 21, .speed = 5, .wait = 0.01f, .takesAnimator = true};
// Its cave's left end holds (1, 24) open, with open cave on three sides.
inline constexpr SpriteWalkerRow kLevel3egdlaz2{.w = 41, .h = 38, .table = "map3egdlaz2", .startRow = 24, .speed = 4, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel3pref{.w = 47, .h = 39, .table = "map3pref", .startRow = 29, .speed = 4, .wait = 0.01f};
inline constexpr SpriteWalkerRow kLevel3te2{.w = 47, .h = 37, .table = "map3te2", .startRow = 23, .speed = 4, .wait = 0.01f};
}  // namespace sprite_levels

class Level3telManager final : public SpriteWalkerManager<Level3telManager, sprite_levels::kLevel3tel> {};
class Level41mod final : public SpriteWalkerManager<Level41mod, sprite_levels::kLevel41mod> {};
class Level2ShipsManager final : public SpriteWalkerManager<Level2ShipsManager, sprite_levels::kLevel2Ships> {};
class Level2csdm221Manager final : public SpriteWalkerManager<Level2csdm221Manager, sprite_levels::kLevel2csdm221> {
public:
    sf::Link<sf::SceneObject> wall2;   // nothing uses it
    static void describe(sf::Describer<Level2csdm221Manager>& d) {
        SpriteWalkerManager::describe(d);
        d.link("wall2", &Level2csdm221Manager::wall2);
    }
};
class Level2prefManager final : public SpriteWalkerManager<Level2prefManager, sprite_levels::kLevel2pref> {};
class Level13Manager final : public SpriteWalkerManager<Level13Manager, sprite_levels::kLevel13> {};
class Level16Manager final : public SpriteWalkerManager<Level16Manager, sprite_levels::kLevel16> {};
class Level17Manager final : public SpriteWalkerManager<Level17Manager, sprite_levels::kLevel17> {};
class Level3egdlaz2Manager final : public SpriteWalkerManager<Level3egdlaz2Manager, sprite_levels::kLevel3egdlaz2> {};
class Level3prefManager final : public SpriteWalkerManager<Level3prefManager, sprite_levels::kLevel3pref> {};
class Level3te2Manager final : public SpriteWalkerManager<Level3te2Manager, sprite_levels::kLevel3te2> {};

// Adds the eleven managers to the registry under their class names.
void registerSpriteWalkers(sf::Registry& registry);

}  // namespace stonefall
