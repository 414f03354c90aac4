#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "scenetext/falling.hpp"

namespace stonefall {

class Act1LevManager;
class Level2Manager;
class Sw;

// What each kind of stone does when it comes to rest after a fall.
enum class StoneLanding {
    None,                 // harmless stones: nothing but the sound stopped at every rest
    BlastThenReset,       // a long fall onto a mine sets it off; the fall count always goes back to 0
    ResetAfterShortFall,  // the fall count goes back to 0 only after a short fall; never sets a mine off
    ResetOrBlast,         // as above, and a long fall onto a mine sets it off, keeping the count
};

// The few sets of codes and rules in which the stones differ.
struct StoneRules {
    const ActCodeSet* fallInto;
    const ActCodeSet* rollOff;           // rolls off these whatever the fall count
    const ActCodeSet* rollOffShortFall;  // and off these only while the fall count is below 2
    const ActCodeSet* rollSide;          // what the side cell and the one below it must hold
    const ActCodeSet* pushRightBeyond;
    const ActCodeSet* pushLeftBeyond;
    ActCell pushLeftCode;                // what a push to the left writes into the cell beyond
    const ActCodeSet* own;               // the codes the stone shows on the board
    bool deadly;                         // counts its fall and kills the player it lands on
    bool rises;                          // rides a wind column up
    bool floats;                         // a stone marked as pushed floats up through wind
    bool takenByTeleport;
    bool pushNeedsJiv;
    bool pushNeedsFgm;
    bool stopAtRest;                     // stops its sound whenever it is at rest and free
    StoneLanding landing;
};

// The heavy rolling blocks of a scene-text level. Every stone falls into what its rules let it,
// rolls off diamonds and stones, is kicked sideways by the player in two half cells turning a
// quarter turn, and vanishes into the entry teleport; the deadly ones count their fall and kill
// the player they come to rest on. `Derived` holds its rules as `kRules`.
template <class Derived, class Hub>
class StoneCore : public sf::BehaviourOf<Derived>, public RollingAngle {
public:
    sf::Link<Hub> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> StoneUI;
    bool jiv = true;

    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    int fallCount() const { return k; }
    bool isFree() const { return fk; }
    sf::Vec3 target() const { return pos; }

protected:
    static void describeStone(sf::Describer<Derived>& d);

    sf::Vec3 pos;
    int k = 0;
    bool fk = true;

private:
    // Returns true when the stone has left the board for good.
    bool restRules(Hub& hub);
    void land(Hub& hub, ActCell below);
    void push(Hub& hub);
    void playSound();
    void stopSound();
    // The stone's own state a calm frame leaves as it found it.
    struct Calm {
        sf::Vec3 pos;
        int k;
        float ka, xa;
        KeypadDir nap;
        bool fk, jiv, sounding;
        bool operator==(const Calm& o) const {
            return pos == o.pos && k == o.k && ka == o.ka && xa == o.xa && nap == o.nap && fk == o.fk && jiv == o.jiv &&
                   sounding == o.sounding;
        }
    };
    Calm calm() const;
    void restIfCalm(Hub& hub, const sf::CellStamp* stamp, sf::CellStamp seen, const Calm& before);

    sf::SoundSource* maudio = nullptr;
};

// Deadly: kills the player it comes to rest on after a fall and sets off a mine it lands on
// after a fall of two cells or more.
class StoneDlyaMin : public StoneCore<StoneDlyaMin, Act1LevManager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<StoneDlyaMin>& d) { describeStone(d); }
};

// Deadly; never sets off a mine, and after a long fall stays deadly until it next rolls.
class Stone15 : public StoneCore<Stone15, Act1LevManager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<Stone15>& d) { describeStone(d); }
};

// Deadly; rides wind upward and can be kicked into wind.
class StoneDlyaMinuXoloda : public StoneCore<StoneDlyaMinuXoloda, Act1LevManager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<StoneDlyaMinuXoloda>& d) { describeStone(d); }
};

// Harmless.
class Stone1 : public StoneCore<Stone1, Act1LevManager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<Stone1>& d) { describeStone(d); }
};

// Harmless; marks itself pushed when kicked to the left and then floats up through wind.
class StoneObj : public StoneCore<StoneObj, Act1LevManager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<StoneObj>& d) { describeStone(d); }
};

// Harmless, on the second hub's board, where it falls into hollows as into air.
class Stone2csd1 : public StoneCore<Stone2csd1, Level2Manager> {
public:
    static const StoneRules kRules;
    static void describe(sf::Describer<Stone2csd1>& d) { describeStone(d); }
};

}  // namespace stonefall
