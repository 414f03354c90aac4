// The one rule by which checkpoint movers clear the cell they leave: each mover's row, with the
// cells it clears and the cells it keeps, by what the cell holds and whom its occupant record
// names.
#include <gtest/gtest.h>

#include <string>

#include "checkpoint/bear.hpp"
#include "checkpoint/drops.hpp"
#include "checkpoint/snake.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// The player's cell on the small board, and the cell the other cases leave.
constexpr int PX = 3, PY = 3;
constexpr int CX = 1, CY = 1;

enum class Record { Mover, Nobody, Other };
enum class Outcome { Cleared, Kept, Players };

struct Case {
    const char* row;
    const LeaveRules& rules;
    PlrCell code;         // what the cell holds
    Record record;        // whom its occupant record names
    bool playerThere;     // the cell is the player's (the mover is not the player)
    Outcome outcome;
};

const Case kCases[] = {
    // The player's step: from his code, a bear's or none, whoever the record names.
    {"step", plrScrpt::kStepLeave, PlrCell::Player, Record::Mover, false, Outcome::Cleared},
    {"step", plrScrpt::kStepLeave, PlrCell::Bear, Record::Other, false, Outcome::Cleared},
    {"step", plrScrpt::kStepLeave, PlrCell::Player, Record::Other, false, Outcome::Cleared},
    {"step", plrScrpt::kStepLeave, PlrCell::Empty, Record::Nobody, false, Outcome::Cleared},
    {"step", plrScrpt::kStepLeave, PlrCell::BlastMark, Record::Mover, false, Outcome::Kept},
    {"step", plrScrpt::kStepLeave, PlrCell::Stone, Record::Nobody, false, Outcome::Kept},
    // A plain mover: whatever the cell holds, unless another object has moved in.
    {"mover", plrScrpt::kMoverLeave, PlrCell::Stone, Record::Mover, false, Outcome::Cleared},
    {"mover", plrScrpt::kMoverLeave, PlrCell::HitMark, Record::Nobody, false, Outcome::Cleared},
    {"mover", plrScrpt::kMoverLeave, PlrCell::Player, Record::Other, false, Outcome::Kept},
    // The bear and the bat: any code of a cell recorded as theirs, the body code of a cell
    // nobody claims, nothing of another's.
    {"bear", WalkingEnemy::kLeave, PlrCell::Bear, Record::Mover, false, Outcome::Cleared},
    {"bear", WalkingEnemy::kLeave, PlrCell::HitMark, Record::Mover, false, Outcome::Cleared},
    {"bear", WalkingEnemy::kLeave, PlrCell::Bear, Record::Nobody, false, Outcome::Cleared},
    {"bear", WalkingEnemy::kLeave, PlrCell::Stone, Record::Nobody, false, Outcome::Kept},
    {"bear", WalkingEnemy::kLeave, PlrCell::Bear, Record::Other, false, Outcome::Kept},
    {"bear", WalkingEnemy::kLeave, PlrCell::Player, Record::Other, true, Outcome::Kept},
    // The snakes: whatever the cell holds unless another has moved in; the player's again while
    // he stands in it.
    {"snake", SnakeBody::kLeave, PlrCell::VerticalSnake, Record::Mover, false, Outcome::Cleared},
    {"snake", SnakeBody::kLeave, PlrCell::Stone, Record::Nobody, false, Outcome::Cleared},
    {"snake", SnakeBody::kLeave, PlrCell::HorizontalSnake, Record::Mover, true, Outcome::Players},
    {"snake", SnakeBody::kLeave, PlrCell::BlastMark, Record::Nobody, true, Outcome::Players},
    {"snake", SnakeBody::kLeave, PlrCell::Stone, Record::Other, false, Outcome::Kept},
    {"snake", SnakeBody::kLeave, PlrCell::Player, Record::Other, true, Outcome::Kept},
    // The drop: its own code, from its own cell or one nobody claims.
    {"drop", DropScript::kLeave, PlrCell::Drop, Record::Mover, false, Outcome::Cleared},
    {"drop", DropScript::kLeave, PlrCell::Drop, Record::Nobody, false, Outcome::Cleared},
    {"drop", DropScript::kLeave, PlrCell::HitMark, Record::Mover, false, Outcome::Kept},
    {"drop", DropScript::kLeave, PlrCell::Drop, Record::Other, false, Outcome::Kept},
    {"drop", DropScript::kLeave, PlrCell::Player, Record::Other, true, Outcome::Kept},
    // A drop removed early: its code only from a cell recorded as its own.
    {"drop removed", DropScript::kLeaveOnRemove, PlrCell::Drop, Record::Mover, false, Outcome::Cleared},
    {"drop removed", DropScript::kLeaveOnRemove, PlrCell::Drop, Record::Nobody, false, Outcome::Kept},
    {"drop removed", DropScript::kLeaveOnRemove, PlrCell::Stone, Record::Mover, false, Outcome::Kept},
    {"drop removed", DropScript::kLeaveOnRemove, PlrCell::Drop, Record::Other, false, Outcome::Kept},
};

CheckpointLevel smallLevel() {
    CheckpointLevel level;
    level.picture = {"#####", "#..@#", "#...#", "#...#", "#####"};   // the player at (3, 3)
    return level;
}

}  // namespace

TEST(LeaveCell, EachMoversRowClearsAndKeepsByCodeAndRecord) {
    for (const Case& c : kCases) {
        CheckpointGame g(smallLevel());
        plrScrpt& hub = g.hub();
        const bool step = &c.rules == &plrScrpt::kStepLeave;
        sf::SceneObject& mover = step ? hub.object() : g.e().createObject("Mover", {0, 0, 0});
        // Another occupant of the player's cell is the player himself.
        sf::SceneObject& other = c.playerThere ? hub.object() : g.e().createObject("Other", {0, 0, 0});
        const int x = c.playerThere ? PX : CX, y = c.playerThere ? PY : CY;
        if (c.record == Record::Nobody) {
            hub.vacate(x, y, hub.object());   // the player's start cell is his until he leaves it
            hub.array2D.set(x, y, c.code);
        } else {
            hub.occupy(x, y, c.code, c.record == Record::Mover ? mover : other);
        }
        const sf::ObjectId before = hub.occupantAt(x, y);
        const std::string name = std::string(c.row) + " code " + std::to_string(int(c.code)) + " record " +
                                 std::to_string(int(c.record)) + (c.playerThere ? " in the player's cell" : "");

        EXPECT_EQ(hub.mayLeave(x, y, mover, c.rules), c.outcome != Outcome::Kept) << name;
        EXPECT_EQ(hub.leaveCell(x, y, mover, c.rules), c.outcome != Outcome::Kept) << name;
        switch (c.outcome) {
        case Outcome::Cleared:
            EXPECT_EQ(g.at(x, y), PlrCell::Empty) << name;
            EXPECT_EQ(hub.occupantAt(x, y), sf::ObjectId(0)) << name;
            break;
        case Outcome::Kept:
            EXPECT_EQ(g.at(x, y), c.code) << name;
            EXPECT_EQ(hub.occupantAt(x, y), before) << name;
            break;
        case Outcome::Players:
            EXPECT_EQ(g.at(x, y), PlrCell::Player) << name;
            EXPECT_EQ(hub.occupantAt(x, y), hub.object().id()) << name;
            break;
        }
    }
}
