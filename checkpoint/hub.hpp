#pragma once
#include <string>
#include <vector>

#include "checkpoint/cells.hpp"
#include "checkpoint/level_statics.hpp"
#include "platform/engine.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class Sw;
class PauseScript;

// How a mover may clear the cell it leaves, by what the cell's occupant record names.
enum class LeaveWhen : std::uint8_t {
    Never,     // the cell keeps whatever it holds
    OwnCode,   // only while the cell holds one of the mover's own codes
    Always,    // whatever the cell holds
};

// One row of the leave rule (plrScrpt::leaveCell): a mover clears the cell it leaves by what the
// cell's occupant record names, the mover itself, nobody or another object, so that nobody
// erases a code another object has written there since.
struct LeaveRules {
    CodeSet own{};                             // the codes LeaveWhen::OwnCode clears
    LeaveWhen asOccupant = LeaveWhen::Always;  // the record names the mover
    LeaveWhen unoccupied = LeaveWhen::Always;  // the record names nobody
    LeaveWhen otherOccupant = LeaveWhen::Never;
    bool playerTakesBack = false;              // a cell the player stands in becomes his, not Empty
};

// The hub of a checkpoint level, on the player object: the board, the player's steps, tools,
// camera and hit blink, and the fields every board object reads and writes.
class plrScrpt : public sf::BehaviourOf<plrScrpt> {
public:
    sf::Vec3 pospl;
    float speed = 6;
    sf::Link<sf::SceneObject> mcamera;
    sf::Vec3 poscamera;
    sf::Animator* anim = nullptr;
    sf::Link<PauseScript> psscrt;
    sf::TextAsset textFile;
    int lengthmas = 0;
    int lengthmasj = 0;
    bool almove = true;
    bool mig = false;
    bool hammer = false;
    bool cruck = false;
    float pressedSpaceTime = 0;
    bool fp = false;
    KeypadDir r = KeypadDir::None;
    KeypadDir r1 = KeypadDir::None;
    int fa = 0;
    int life = 3;
    int kxcamera = 0;
    int kycamera = 0;
    sf::Link<Sw> sw;

    // Templates the level text names.
    sf::Link<sf::SceneObject> breakwall, breakwall2, edgewall, backgr, wall, diamPurple, box, box2, boxTnt, stone,
        seiv, grass, szhip, sunduk, sundukkey, doorkey, zmei_7, zmei_8, defzmei_7, defzmei_8, Grizz, Bat, defobject,
        doordefobject, telega, mine, shipleft, shipright, richar;

    PlrBoard array2D;

    // Set by every death; a dead player never gets input back.
    bool dead = false;

    // Movers write their code through these, so that one leaving a cell never erases a code
    // another object has written there since: a falling column keeps its codes exact whatever
    // order its members run in. Marks are written straight into array2D and leave the occupant.
    void occupy(int x, int y, PlrCell code, const sf::SceneObject& who);
    // `who` leaves cell (x, y) by the row `rules`: the cell becomes Empty and nobody's (or, with
    // `playerTakesBack`, the player's while he stands there) if the row lets it; returns whether.
    bool leaveCell(int x, int y, const sf::SceneObject& who, const LeaveRules& rules);
    bool mayLeave(int x, int y, const sf::SceneObject& who, const LeaveRules& rules) const {
        const sf::ObjectId there = occupant_.get(x, y);
        const LeaveWhen when = there == who.id() ? rules.asOccupant : there == 0 ? rules.unoccupied : rules.otherOccupant;
        return when == LeaveWhen::Always || (when == LeaveWhen::OwnCode && rules.own.has(array2D.get(x, y)));
    }
    // The plain mover's row: its cell is cleared unless another object has moved in since.
    static constexpr LeaveRules kMoverLeave{};
    void vacate(int x, int y, const sf::SceneObject& who) { leaveCell(x, y, who, kMoverLeave); }
    // The player's step starts from a cell holding his code, a bear's or none, whoever the
    // record names, and empties it.
    static constexpr LeaveRules kStepLeave{.own = kOwnCellSet,
                                           .asOccupant = LeaveWhen::OwnCode,
                                           .unoccupied = LeaveWhen::OwnCode,
                                           .otherOccupant = LeaveWhen::OwnCode};
    // Takes a cell back (an enemy at the end of its confusion, over the hammer's mark) unless
    // another object, the player included, has moved in since.
    void reclaim(int x, int y, PlrCell code, const sf::SceneObject& who);
    sf::ObjectId occupantAt(int x, int y) const { return occupant_.get(x, y); }

    // Level statics: they outlive scene loads.
    static int vsegoFiolCoint;
    static int fiolCoinAmount;
    static int zmdefcount;
    static int grzdefcount;
    static bool booldef;
    static int key;
    // Of `fiolCoinAmount`, the hand-placed coloured diamonds taken: they are no part of the
    // level's total, so "all diamonds taken" is judged without them.
    static int colouredTaken;

    static void describe(sf::Describer<plrScrpt>& d);
    void create() override;
    void frame() override;

    // Rules that stop the player each hold the input under their own name; it comes back only
    // once every holder has let go, and never to a dead player. A burn that ends under the exit
    // screen or while a lock turns leaves him standing.
    enum class InputHold : std::uint8_t { Burn = 1, Lock = 2, Chest = 4, Exit = 8 };
    void holdInput(InputHold who);
    void releaseInput(InputHold who);
    bool inputHeldBy(InputHold who) const { return (inputHolds_ & std::uint8_t(who)) != 0; }
    void play(const std::string& state);
    // The next pose of the walk cycle of a horizontal step onto ground; advances `fa`.
    void walkPose(bool right);
    PlrCell cellAt(int x, int y) const { return array2D.get(x, y); }
    int cellX() const { return int(pospl.x); }
    int cellY() const { return int(pospl.y); }
    bool atRest() const;
    // The hit blink; the hub runs it each frame while `mig` is set.
    void blinkStep();
    int verticalSteps() const { return k; }

private:
    void buildFromText();
    void buildFromSnapshot();
    void placePlayer(int x, int y);
    void createFromTemplate(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y, float z);
    bool stepTest(KeypadDir d, int dx, int dy);
    void idlePose();
    void hammerStrike();
    void hook();
    void cameraStep();
    bool input(KeypadDir d) const;

    // The idle poses, asked for on every frame the player stands.
    struct IdlePoses {
        sf::StateName keepStone{"Keep Stone"};
        sf::StateName groundLeft{"New State 10"}, groundRight{"New State 9"};
        sf::StateName down{"New State 3"}, up{"Idle State"}, left{"New State 6"}, right{"New State 4"};
    } idle_;

    int k = 0;
    std::string symb;
    std::vector<std::string> linin;
    std::uint8_t b = 0;
    sf::Color tmp;
    sf::Grid<sf::ObjectId, 32, 32, sf::ObjectId(0)> occupant_;
    std::uint8_t inputHolds_ = 0;
};

}  // namespace stonefall
