#pragma once
#include <span>

#include "checkpoint/cells.hpp"
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The fields every falling object of a checkpoint level carries (stone, diamonds, mine, boxes,
// cart), under the names the rules use.
struct FallingFields {
    sf::Vec3 pos;
    float speed = 3;
    int k = 0;                       // cells fallen and rolled since the object last had nothing to do
    KeypadDir r = KeypadDir::None;   // roll direction while rolling
    float timeCounter = 0;           // roll-arc angle
    float i = 0, u = 0;              // the current roll-arc point
    float z = -2;                    // draw layer while rolling
    int j = 1;                       // roll spin factor
    int p = 0;                       // push spin: +1 / -1 while gliding after a push
    int fa = 0;                      // position in the push cycle
    bool ff = true;                  // false while the roll arc runs
    bool stnalmove = true;           // false once destroyed or once it has killed the player
    sf::Link<plrScrpt> brd;
    sf::Link<Sw> sw;
    sf::Link<sf::SceneObject> losepanel;
};

// How a pushable object departs from the push protocol of the stone.
struct PushRules {
    enum class ToolTest { AfterInput, BeforeInput, None };
    PlrCell own;
    bool ownCellTest = true;      // the push needs the object's own code in its cell
    ToolTest tools = ToolTest::AfterInput;
    bool cartOrder = false;       // old cell, then the player's old cell, then the new cell
    const CodeSet* carryUp = nullptr;   // what on top gets a carry mark when pushed
    const char* wheelRight = nullptr;   // states of the object's own animator, if any
    const char* wheelLeft = nullptr;
    // The cells belong to the push's condition: a push they refuse was never attempted, so
    // the next direction is tried and the idle reset follows (the cart, the box).
    bool cellsInCondition = false;
    // Also pushed up and down (the box): directions are tried up, down, right, left, and a
    // vertical push moves the player up or down and shifts `kycamera`, facing him right.
    bool vertical = false;
    // The pusher moves the camera target itself at the edge of the dead zone; without it the
    // hub's own camera step does so from the offsets.
    bool cameraClamp = true;
    // One state per push instead of the push cycle (the box): `fa` and `p` are left alone and
    // `k` counts the vertical pushes in a row, its parity picking the vertical state.
    struct OwnStates {
        const char* upOdd;
        const char* upEven;
        const char* downOdd;
        const char* downEven;
        const char* right;
        const char* left;
    };
    const OwnStates* ownStates = nullptr;
    // The push needs the object out of its roll arc (`ff`); for the objects that test their
    // own code in their cell this always holds when they come to push.
    bool needsFf = false;
    // The push leaves the glide speed as it is (the animated stone glides at one speed).
    bool keepSpeed = false;
    // A turning clip on the object's own animator, picked by the state it is in: the first
    // row naming the current state is played, and none when no row does.
    struct TurnClip {
        const char* from;
        const char* alsoFrom;
        const char* clip;
    };
    std::span<const TurnClip> turnRight{};
    std::span<const TurnClip> turnLeft{};
};

enum class PushOutcome {
    NotAttempted,   // no input, not in its own cell, the player moving, or a tool on
    ToolBlocked,    // a tool tested before the input stopped the push step
    Refused,        // attempted, but the cells did not allow it
    Pushed,
};

// The named rules of the falling-object family. Each takes what differs between the objects
// (own code, code sets, speeds) as data; each returns whether it fired.
class FallingCore : public FallingFields {
public:
    virtual ~FallingCore() = default;
    // The rules reach the object through the behaviour they belong to; a plain pointer to it,
    // not a virtual call, since every rule of every object asks for it every frame.
    sf::SceneObject& body() { return self_->object(); }
    const sf::SceneObject& body() const { return self_->object(); }
    sf::Behaviour& self() { return *self_; }

    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
    bool atRest() const { return sf::sameSpot(body().position(), pos); }
    bool rulesRun() const { return atRest() && ff && stnalmove; }
    // False, with one warning, when the scene left the hub link empty.
    bool hasHub() { return brd ? true : missingHub(); }

    // Removed by a destroy mark in its cell.
    bool destroyRule();
    // Moves sideways on a carry mark, passing the mark to a member of `carryUp` on top.
    bool carryRule(PlrCell own, const CodeSet& carryUp);
    // Moves one cell toward the player on a hook mark; nothing is passed on.
    bool hookRule(PlrCell own);
    // Falls into an empty cell, or with the member of `stack` under it over an empty cell.
    // A light object (the diamond) keeps its glide speed when it falls.
    bool fallRule(PlrCell own, const CodeSet& stack, bool keepSpeed = false);
    // The fall rule's condition alone, on the object's present cell.
    bool canFall(const CodeSet& stack) const;
    // Sets off a mine after a fall of two or more cells.
    bool blastLanding();
    // Lights an explosive box after a fall of one or more cells.
    bool destroyLanding();
    // Strikes the player after a fall; on his last life moves into his cell.
    bool fallingHit(PlrCell own);
    // Starts a roll off a round object; the arc then carries the object to the diagonal cell.
    // `countRoll`: the roll adds to the fall counter (the diamond's does not).
    // `lookAbove`: a round object over the target cell stops the roll (the coloured diamonds
    // do not look there).
    bool rollRule(PlrCell own, const CodeSet& round, bool countRoll = true, bool lookAbove = true);
    // The roll arc, on every frame while `ff` is false.
    void rollArc();
    void idleReset() { k = 0; }
    // The push step: right first, then left (up and down before them for a vertical pusher).
    PushOutcome pushStep(const PushRules& rules);
    // Turning of the sprite while it glides after a push.
    void pushSpin();
    void glide() { body().setPosition(sf::moveTowards(body().position(), pos, speed * eng().deltaTime())); }

    // The stamp of the object's cell, taken before its rules run; none off the board.
    const sf::CellStamp* cellStamp() const { return hub()->array2D.stamp(cx(), cy()); }
    // After a frame in which its rules ran and wrote nothing near the object (`stamp` still shows `seen`): the
    // object rests until a cell near it changes, when its next frames would do nothing either.
    // Not while a fall is counted (a landing still may strike), a push spins or the glide is
    // under way, nor while the player stands beside it (a push waits only on his input).
    void restIfCalm(const sf::CellStamp* stamp, sf::CellStamp seen);

protected:
    explicit FallingCore(sf::Behaviour& self) : self_(&self) {}
    // A copy belongs to the behaviour it is made for, never to the one it was copied from.
    FallingCore(const FallingCore& o, sf::Behaviour& self) : FallingFields(o), self_(&self) {}
    FallingCore(const FallingCore&) = delete;
    FallingCore& operator=(const FallingCore& o) {
        FallingFields::operator=(o);
        return *this;
    }
    bool missingHub();
    void moveTo(PlrCell own, int dx, int dy, float newSpeed);
    plrScrpt* hub() const { return brd.get(); }
    sf::Engine& eng() { return self_->engine(); }

private:
    sf::Behaviour* self_;
};

// The player's side of a push: the player's target and the camera dead zone follow the
// pushed object; `fa` picks the pose of the push cycle and advances.
void pushPlayerAlong(plrScrpt& hub, int dx, int dy, int& fa, bool cameraClamp = true);
// The same without a pose: the player's target, the camera offset and his facing.
void movePlayerAlong(plrScrpt& hub, int dx, int dy, bool cameraClamp = true);
const char* pushCyclePose(bool right, int fa);

// Code sets of the family.
inline constexpr CodeSet kStoneCarryUp{PlrCell::Stone, PlrCell::HeavyBox, PlrCell::Cart};
inline constexpr CodeSet kHeavyBoxCarryUp{PlrCell::Stone, PlrCell::Diamond, PlrCell::HeavyBox};
inline constexpr CodeSet kCartCarryUp{PlrCell::Stone, PlrCell::Diamond, PlrCell::HeavyBox, PlrCell::Cart};
inline constexpr CodeSet kCartPushedCarryUp{PlrCell::Stone, PlrCell::HeavyBox, PlrCell::Cart};
inline constexpr CodeSet kStackSet{PlrCell::Diamond, PlrCell::Stone};
inline constexpr CodeSet kNoStack{};
inline constexpr CodeSet kStoneRound{PlrCell::Diamond, PlrCell::Stone, PlrCell::Mine};

// Base of each falling object's behaviour: copying, and the family's fields described once.
template <class T>
class FallingObject : public sf::BehaviourOf<T>, public FallingCore {
protected:
    FallingObject() : FallingCore(static_cast<sf::Behaviour&>(*this)) {}
    FallingObject(const FallingObject& o) : sf::BehaviourOf<T>(o), FallingCore(o, static_cast<sf::Behaviour&>(*this)) {}
    FallingObject& operator=(const FallingObject&) = default;

    static void describeFamily(sf::Describer<T>& d) {
        d.field("pos", &FallingFields::pos).field("speed", &FallingFields::speed).field("p", &FallingFields::p);
        d.field("ff", &FallingFields::ff).field("stnalmove", &FallingFields::stnalmove);
        d.link("brd", &FallingFields::brd).link("sw", &FallingFields::sw).link("losepanel", &FallingFields::losepanel);
    }
    // The private part of the family's state, reported for tests and bug reports.
    static void describeState(sf::Describer<T>& d) {
        d.state("k", &FallingFields::k).state("r", &FallingFields::r).state("fa", &FallingFields::fa);
    }
};

}  // namespace stonefall
