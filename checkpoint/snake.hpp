#pragma once
#include "checkpoint/hit.hpp"
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

class Sw;

// How one kind of snake departs from the family's rules.
struct PlrSnakeRules {
    PlrCell own;          // written into each cell it enters and back at the end of a confusion
    bool vertical;        // crawls up and down (`left` true: down), else left and right
    bool counted;         // an arena enemy: lowers plrScrpt::zmdefcount once it has died
    bool entersTraps;     // takes a spike trap for free, marks it on entering and dies in it
    bool confusable;      // the hammer's mark holds it still until "outconfuse"
    bool arena;           // heeds the hook and the destroy mark; more neighbours kill it
    bool markFirst;       // the hit mark is looked at before the stone above
    HitForm form;         // Enemy spares a blinking player; EnemyUnguarded strikes him anyway
    bool holdsOnStrike;   // a strike is its whole step: it moves in only on a later one
};

// The state and rules the four snakes share. A snake crawls one cell per step along its axis,
// waiting at rest in "New State" before each step, and turns back at whatever it may not enter.
class SnakeBody {
public:
    sf::Vec3 pos;
    float speed = 2;
    bool left = true;       // moving left (horizontal snakes) or down (vertical ones)
    bool zmalmove = true;   // may crawl: false while confused and from the moment it dies
    bool ff = true;         // the counted vertical snake's neighbour-death test is armed
    sf::Link<plrScrpt> brd;
    sf::Link<Sw> sw;
    sf::Animator* zmeianim = nullptr;   // its own, looked up at start
    sf::Link<sf::SceneObject> losepanel;

    virtual ~SnakeBody() = default;
    virtual sf::SceneObject& body() = 0;
    virtual const sf::SceneObject& body() const = 0;
    virtual sf::Behaviour& self() = 0;

    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
    bool atRest() const { return sf::sameSpot(body().position(), pos); }
    bool dying() const { return dying_; }

    // A cell the snake leaves or dies in is emptied, whatever it holds; one someone has moved
    // into since keeps its code, and one the player still stands in (a blinking player it crawled
    // over) is his again.
    static constexpr LeaveRules kLeave{.playerTakesBack = true};

protected:
    void snakeStart();
    void snakeFrame(const PlrSnakeRules& t);

private:
    void step(plrScrpt& hub, const PlrSnakeRules& t);
    void turn(const PlrSnakeRules& t);
    bool hookSlide(plrScrpt& hub, const PlrSnakeRules& t);
    void neighbourDeath(plrScrpt& hub);
    void stoneDeath(plrScrpt& hub);
    void hitMarkTest(plrScrpt& hub);
    void die(plrScrpt& hub, bool clearCell);
    void finish(const PlrSnakeRules& t);
    const char* stepState(const PlrSnakeRules& t) const;

    float stepSpeed_ = 2;     // the glide speed of a step, as the scene set it
    bool dying_ = false;
    bool removed_ = false;
};

template <class T>
class Snake : public sf::BehaviourOf<T>, public SnakeBody {
public:
    sf::SceneObject& body() override { return this->object(); }
    const sf::SceneObject& body() const override { return this->object(); }
    sf::Behaviour& self() override { return *this; }
    void start() override { snakeStart(); }
    void frame() override { snakeFrame(T::kRules); }
};

// The horizontal snake: strikes the player it crawls into even while he blinks.
class Zmei_7 : public Snake<Zmei_7> {
public:
    static const PlrSnakeRules kRules;
    static void describe(sf::Describer<Zmei_7>& d);
};

// The arena's horizontal snake: as `Zmei_7`, but the hammer never reaches it, and its death is
// counted.
class Zmei_7Def : public Snake<Zmei_7Def> {
public:
    static const PlrSnakeRules kRules;
    static void describe(sf::Describer<Zmei_7Def>& d);
};

// The vertical snake: spares a blinking player, and crawls into spike traps, where it dies.
class Zmei_8 : public Snake<Zmei_8> {
public:
    static const PlrSnakeRules kRules;
    static void describe(sf::Describer<Zmei_8>& d);
};

// The arena's vertical snake: faster, pulled sideways by the hook, killed by a blast or by
// mines, carts, explosive boxes and spikes beside it; its death is counted.
class Zmei_8Def : public Snake<Zmei_8Def> {
public:
    Zmei_8Def() { speed = 3; }
    static const PlrSnakeRules kRules;
    static void describe(sf::Describer<Zmei_8Def>& d);
};

}  // namespace stonefall
