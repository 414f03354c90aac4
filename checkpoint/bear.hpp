#pragma once
#include "checkpoint/cells.hpp"
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// What a walking enemy may move into.
inline constexpr CodeSet kEnemyWalkSet{PlrCell::Empty, PlrCell::SpikeTrap, PlrCell::Player};

// Where the bear and the bat differ: the bat is the bear turned upside down, without the climb
// and without the idle pose.
struct EnemyRules {
    const char* kind;           // for warnings: "bear", "bat"
    int gravity;                // -1: falls (the bear), +1: rises (the bat)
    bool gravityWaitsForClimb;  // no fall while `fg` is set, straight after a climb
    bool climbs;                // a wall ahead is climbed, and a free backward climb counts for a turn
    bool stoneEveryFrame;       // a stone above kills at once, not only at rest
    bool walkPoses;             // "GrizzWalk" / "GrizzIdle" at rest, and boxed in it shows the idle pose
    const char* confuseState;
    const char* afterConfuse;   // played when the confusion ends; nullptr: the walk pose by `walk`
};

// The fields and rules of the bear and the bat: one cell at a time along the board, turning at
// obstacles, striking the player they walk into, confused by the hammer's mark, killed by a
// stone above or a spike trap. Both carry the bear's body code.
class WalkingEnemy {
public:
    virtual ~WalkingEnemy() = default;
    virtual sf::SceneObject& body() = 0;
    virtual sf::Behaviour& self() = 0;

    sf::Vec3 pos;
    float speed = 2;
    bool right = true;
    bool zmalmove = true;   // false while confused and once dying
    bool walk = true;       // the bear's last decision moved it
    bool fg = false;        // the bear has just climbed: no fall back into the cell it left
    sf::Link<plrScrpt> brd;
    sf::Link<Sw> sw;
    sf::Animator* zmeianim = nullptr;   // its own, looked up at start
    sf::Link<sf::SceneObject> losepanel;

    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }

    // Only the enemy's own code goes from a cell it leaves: the player it shares a cell with, or
    // whoever has moved in since, keeps the cell. A hand-placed bat owns no cell before its first
    // move, so a cell nobody claims is cleared only of the body code.
    static constexpr LeaveRules kLeave{.own = {PlrCell::Bear}, .unoccupied = LeaveWhen::OwnCode};

protected:
    void begin(const EnemyRules& t);
    void step(const EnemyRules& t);

private:
    sf::Engine& eng() { return body().engine(); }
    bool atRest() { return sf::sameSpot(body().position(), pos); }
    void playOwn(const char* state);
    void die();
    void confuse(const EnemyRules& t);
    void stoneTest(plrScrpt& hub);
    void decide(plrScrpt& hub, const EnemyRules& t);
    void enter(plrScrpt& hub, int dx, int dy);
    void turn();
    // The animation has reached `state`; without an animator a confusion or death ends at once.
    bool reached(const char* state) const;

    bool confused_ = false;
    bool dying_ = false;
};

// Base of the bear's and the bat's behaviours: copying, and the shared fields described once.
template <class T>
class WalkingEnemyOf : public sf::BehaviourOf<T>, public WalkingEnemy {
public:
    sf::SceneObject& body() override { return this->object(); }
    sf::Behaviour& self() override { return *this; }

protected:
    static void describeShared(sf::Describer<T>& d) {
        d.field("pos", &WalkingEnemy::pos).field("speed", &WalkingEnemy::speed).field("right", &WalkingEnemy::right);
        d.field("zmalmove", &WalkingEnemy::zmalmove);
        d.link("brd", &WalkingEnemy::brd).link("sw", &WalkingEnemy::sw).link("losepanel", &WalkingEnemy::losepanel);
    }
};

// The bear: made by the hub for each bear cell of the level and counted at load; it falls,
// steps ahead, climbs one step, turns, and idles when boxed in.
class GrizzScript : public WalkingEnemyOf<GrizzScript> {
public:
    static const EnemyRules kRules;
    static void describe(sf::Describer<GrizzScript>& d);
    void start() override;
    void frame() override;
};

}  // namespace stonefall
