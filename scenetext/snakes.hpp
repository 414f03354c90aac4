#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class NevidObj;
class NevidChestObj;
class Sw;

// Whose count a snake raises when it dies.
enum class SnakeCount { None, Trap, Chest };

// One way a snake dies other than under a stone: the cell at (dx, dy) from its own holds `code`.
struct SnakeDeath {
    int dx = 0, dy = 0;
    ActCell code = ActCell::Empty;
};

// What sets one kind of snake apart. A snake lives in a row (`vertical` false) or a column;
// its "forward" way is the way `f` true means: left in a row, up in a column.
struct SnakeRules {
    const char* typeName;
    bool moves = true;
    bool vertical = false;
    bool fForward = false;                    // `f` at construction
    float speed = 2;                          // cells per second
    bool speedPublic = false;                 // the scene data may set `speed`
    const ActCodeSet* entersForward = nullptr;
    const ActCodeSet* entersBack = nullptr;
    bool flipOnTurn = false;
    // Deaths that clear the snake's cell, tested in this order before the death under a stone.
    SnakeDeath deaths[3] = {};
    int deathCount = 0;
    SnakeCount counts = SnakeCount::None;
    bool entryTest = true;                    // tested against the keys and swipe each frame
};

// The snakes of the main scene-text board: each stands in its cell as an Enemy code, patrols
// its row or column one whole cell per step and turns back at an obstacle when the cell behind
// it is free, kills the player whose cell it enters or who stands in its own, and dies when a
// stone comes into its cell (the stone keeps the cell) or by its own death tests (the cell is
// cleared). The counted ones add one to their trigger's count as they die. `Derived` holds its
// rules as `kRules`.
template <class Derived>
class SnakeCore : public sf::BehaviourOf<Derived> {
public:
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> Flameui;
    sf::Link<NevidObj> nvbObj;
    sf::Link<NevidChestObj> nvbChObj;
    float speed = Derived::kRules.speed;
    bool f = Derived::kRules.fForward;
    bool p = false;     // has killed the player; takes no more steps
    bool jiv = true;    // alive
    sf::Link<Act1LevManager> brd;
    sf::Link<Sw> sw;
    bool facingRight = true;

    void start() override;
    void frame() override;
    // Turns the snake's picture the other way.
    void Flip();

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

protected:
    static void describeSnake(sf::Describer<Derived>& d);
    // Kills the player by the snake's own means: log line, both panels, input off.
    void kill(Act1LevManager& hub);
    // One step attempt of a moving snake, at rest: forward when `f`, else back.
    void step(Act1LevManager& hub, const ActCodeSet& forwardSet, const ActCodeSet& backSet, bool flip);
    void glide(float cellsPerSecond);

    sf::Vec3 pos;
    sf::Animator* animator = nullptr;
    int x = 0, y = 0;   // the start cell

private:
    // True when the snake has died this frame.
    bool deathTests(Act1LevManager& hub);
    void die(Act1LevManager& hub, bool clearCell);
    void entryTest(Act1LevManager& hub);

};

// Patrols a row, right first unless the scene sets `f`.
class SnakeHor : public SnakeCore<SnakeHor> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeHor>& d);
};

// As `SnakeHor`; its death counts for an invisible trap, which reopens its doors.
class SnakeHorCnt : public SnakeCore<SnakeHorCnt> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeHorCnt>& d);
};

// As `SnakeHor`; its death counts for a guarded chest.
class EnHorCntChest : public SnakeCore<EnHorCntChest> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<EnHorCntChest>& d);
};

// Never moves; kills the player who stands in its cell.
class SnakeHorStatic : public SnakeCore<SnakeHorStatic> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeHorStatic>& d);
};

// Patrols a column, up first unless the scene clears `f`.
class SnakeVer : public SnakeCore<SnakeVer> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeVer>& d);
};

// As `SnakeVer`, counted for a trap; also dies when a beam touches it from the left or from
// above, and climbs into a rightward beam.
class SnakeVerxCnt : public SnakeCore<SnakeVerxCnt> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeVerxCnt>& d);
};

// As `SnakeVer` at half its speed, counted for a chest, mirroring its picture as it turns;
// also dies in a blast, beside a chest on its right or under an Enemy code.
class SnakeVerxCntChest : public SnakeCore<SnakeVerxCntChest> {
public:
    static const SnakeRules kRules;
    static void describe(sf::Describer<SnakeVerxCntChest>& d);
};

// A vertical snake that a stone or a frost beam freezes into a heavy block instead of killing:
// the code in its cell picks its rules each frame. An Enemy code: it patrols and kills; a
// Stone: it is a frozen block that falls, rolls off diamonds, stones and mines and is kicked
// sideways; any other code: it does nothing. It never dies.
class MoroZiSnake : public SnakeCore<MoroZiSnake> {
public:
    static const SnakeRules kRules;
    // The kick goes through the hub, which tests its own player at rest and sets his move
    // parameters; this link is kept for the scene data.
    sf::Link<sf::SceneObject> player;
    bool YaSnake = true;
    std::string morozSova;   // the frozen picture

    static void describe(sf::Describer<MoroZiSnake>& d);
    void frame() override;

private:
    void liveRules(Act1LevManager& hub);
    void frozenRules(Act1LevManager& hub);
};

}  // namespace stonefall
