/*
 * Checks how stones fall, roll, kill and get pushed, by building small boards from character
 * pictures, running them in quarter-second frames and comparing cells, object state and log lines
 * with the expected ones. stoneLevel turns each 'S' into a scene object, ScenetextGame plays the
 * level, and the helpers read the outcome. Picture row 0 is the top of the board, so y counts up
 * from the last row. A move is written to the board as it starts while the object glides there
 * over later frames, so many tests press a key for one frame, check the cells, then run on and
 * check positions.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scenetext/second_hub.hpp"
#include "scenetext/stones.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"
#include "support/pause_flag.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Quarter-second frames: a whole cell is four frames at the hub's speed of 1, a half cell two.
constexpr float kDt = 0.25f;

// These three types get links to the lose panel and the cause panel in stoneObject. The other
// types are built without them.
bool deadlyType(const std::string& type) {
    return type == "StoneDlyaMin" || type == "Stone15" || type == "StoneDlyaMinuXoloda";
}

// Builds one scene object with a single behaviour of the given type, linked by name to the hub,
// the player and the switch. The position must be the cell where the picture has the stone, since
// the board and the object are described separately.
sf::Json stoneObject(const std::string& type, const std::string& name, int x, int y) {
    sf::Json fields = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}};
    // The kill checks read these two panels, so the deadly types are given both names.
    if (deadlyType(type)) {
        fields["loseMenuUI"] = "LosePanel";
        fields["StoneUI"] = "CauseUI";
    }
    return {{"name", name},
            {"position", {x, y, -1}},
            {"sound", {{"clip", "stoneroll"}, {"length", 1.0}}},
            {"behaviours", {{{"type", type}, {"fields", fields}}}}};
}

// A level from a picture in which every 'S' is a stone of `type`, named "Stone", "Stone2"...
// from the top row down and left to right.
ScenetextLevel stoneLevel(const std::vector<std::string>& picture, const std::string& type) {
    // The order of level.objects follows the scan of the picture, and tests rely on it when they
    // replace or edit objects[0] and objects[1]. The first stone found is plain "Stone", which is
    // also the default name in the helpers below.
    ScenetextLevel level;
    level.picture = picture;
    int made = 0;
    const int h = int(picture.size());
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < int(picture[std::size_t(row)].size()); ++i)
            if (picture[std::size_t(row)][std::size_t(i)] == 'S') {
                const std::string name = made == 0 ? "Stone" : "Stone" + std::to_string(made + 1);
                // Rows are counted from the top and cells from the bottom, hence h - 1 - row: in a
                // picture of 6 rows, a stone in row 1 stands at y = 4.
                level.objects.push_back(stoneObject(type, name, i, h - 1 - row));
                ++made;
            }
    return level;
}

// Adding a half before the cast rounds to the nearest whole frame count: 2.5 seconds give 10.5,
// cut to 10 frames.
void runSeconds(ScenetextGame& g, float seconds) { g.run(int(seconds / kDt + 0.5f), kDt); }

// Takes the first behaviour of the object, which is the stone itself, because stoneObject gives
// each object exactly one.
const sf::Behaviour& stoneBehaviour(ScenetextGame& g, const std::string& name = "Stone") {
    return *g.game().obj(name).behaviours().front();
}

// Reads a behaviour's field by name through its type information, so one test can serve several
// stone classes. A class without the field yields a null value instead of a failure, and Settle
// uses that to tell a missing field from one that holds 0.
sf::Json stateOf(ScenetextGame& g, const char* field, const std::string& name = "Stone") {
    const sf::Behaviour& b = stoneBehaviour(g, name);
    const sf::FieldInfo* f = b.typeInfo()->field(field);
    if (!f) return nullptr;
    return f->get(b);
}

// A kill needs all three signs together: both panels shown and the hub's almove down.
bool killed(ScenetextGame& g) {
    return g.e().find("LosePanel")->activeSelf() && g.e().find("CauseUI")->activeSelf() && !g.hub().almove;
}

// This is not the plain opposite of killed. If just one panel were shown, both functions would
// return false, so a half-finished kill fails either check.
bool untouched(ScenetextGame& g) {
    return !g.e().find("LosePanel")->activeSelf() && !g.e().find("CauseUI")->activeSelf() && g.hub().almove;
}

// ---- Falling, rolling and landing -----------------------------------------------------------

struct SettleCase {
    const char* what;
    const char* type;
    // Both pictures must have the same size, because the final board is cut out with the width and
    // height of this one.
    std::vector<std::string> before;
    std::vector<std::string> after;
    int k;   // the fall count at the end; -1 where the class keeps none
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Without it a failing case would be shown as raw bytes.
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.type << ": " << c.what; }

class Settle : public ::testing::TestWithParam<SettleCase> {};

// Runs each board long enough to come to rest and then compares the whole picture, so a stone that
// moved too far, left a copy behind or changed a neighbour fails as well.
TEST_P(Settle, StoneComesToRestWhereItsRulesSay) {
    const SettleCase& c = GetParam();
    ScenetextGame g(stoneLevel(c.before, c.type));
    // 20 seconds are 80 frames, or 20 cells of travel at one cell a second. The deepest fall in
    // the table is five cells, which leaves ample time for rolls.
    runSeconds(g, 20);
    const int h = int(c.before.size()), w = int(c.before[0].size());
    EXPECT_EQ(g.picture(0, 0, w, h), c.after) << c.what;
    // A case with -1 expects the field to be absent, which stateOf reports as null. A case with 0
    // expects it to exist and hold 0.
    if (c.k >= 0)
        EXPECT_EQ(stateOf(g, "k"), c.k) << c.what;
    else
        EXPECT_TRUE(stateOf(g, "k").is_null()) << c.what;
    // The player stands clear of the stones in these pictures, so no case may end in a kill or
    // take away his control.
    EXPECT_TRUE(untouched(g)) << c.what;
    EXPECT_TRUE(stoneBehaviour(g).typeInfo() != nullptr);
}

// A mine pit: the stone falls onto the mine at (3, 2) from the given height; `open` leaves both
// sides of the mine free.
std::vector<std::string> minePit(int stoneY, bool open, char stone = 'S', int restY = -1) {
    std::vector<std::string> rows;
    // Rows are made from the top down. The stone comes to rest on the mine at y = 3, so it falls
    // stoneY - 3 cells: a height of 4 gives one cell, 5 gives two and 8 gives five. Use a height
    // above 3, since at 2 the mine's row would be chosen before the stone's.
    for (int y = stoneY + 1; y >= 0; --y) {
        if (y == 0)
            rows.push_back("#######");
        else if (y == 1)
            rows.push_back("#xxxxx#");
        else if (y == stoneY + 1)
            rows.push_back("#@....#");
        else if (y == 2)
            rows.push_back(open ? "#..M..#" : "#.xMx.#");
        else if (y == stoneY)
            rows.push_back(std::string("#..") + stone + "..#");
        else
            rows.push_back("#.....#");
        // Column 3 is the one the stone falls in. The default of -1 matches no row, because the
        // loop ends at 0.
        if (y == restY) rows.back()[3] = 'S';
    }
    return rows;
}

// The same pit after the fall: the stone resting on the mine, the mine `mine` ('M' or the mark).
std::vector<std::string> minePitAfter(int stoneY, bool open, char mine) {
    // Passing '.' as the stone clears the cell it started from, and the 3 puts it in the cell
    // directly above the mine.
    std::vector<std::string> rows = minePit(stoneY, open, '.', 3);
    // The last row is y = 0, so the third from the end is y = 2, the mine's row.
    rows[rows.size() - 3][3] = mine;
    return rows;
}

// Neighbouring rows often differ in one thing: the stone type, the height, or which side is open.
// For the first case the stone falls from (3, 4) to (3, 3), finds the mine below and (4, 3) free,
// rolls there and drops to (4, 2) beside the mine. In the last case three beams at y = 3, 2 and 1
// give way, so the stone ends at (3, 1) with a count of 3.
INSTANTIATE_TEST_SUITE_P(
    MinesAndRoundThings, Settle,
    ::testing::Values(
        SettleCase{"one cell onto a mine, sides open: rolls right and falls",
                   "StoneDlyaMin",
                   {"#@....#", "#..S..#", "#.....#", "#.xM..#", "#xxxxx#", "#######"},
                   {"#@....#", "#.....#", "#.....#", "#.xMS.#", "#xxxxx#", "#######"},
                   0},
        SettleCase{"one cell onto a mine, sides blocked: lies on it", "StoneDlyaMin", minePit(4, false),
                   minePitAfter(4, false, 'M'), 0},
        SettleCase{"two cells onto a mine: sets it off, count back to 0", "StoneDlyaMin", minePit(5, false),
                   minePitAfter(5, false, '*'), 0},
        SettleCase{"two cells onto a mine: sets it off, count kept", "StoneDlyaMinuXoloda", minePit(5, false),
                   minePitAfter(5, false, '*'), 2},
        SettleCase{"five cells onto a mine, sides blocked: lies on it", "Stone15", minePit(8, false),
                   minePitAfter(8, false, 'M'), 0},
        SettleCase{"five cells onto a mine, sides open: rolls off",
                   "Stone15",
                   minePit(8, true),
                   {"#@....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#..MS.#",
                    "#xxxxx#", "#######"},
                   0},
        SettleCase{"two cells onto a diamond: a long fall keeps it there",
                   "StoneDlyaMinuXoloda",
                   {"#@....#", "#..S..#", "#.....#", "#.....#", "#..d..#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#.....#", "#..S..#", "#..d..#", "#xxxxx#"},
                   2},
        SettleCase{"two cells onto a diamond: rolls off",
                   "StoneDlyaMin",
                   {"#@....#", "#..S..#", "#.....#", "#.....#", "#..d..#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#.....#", "#.....#", "#..dS.#", "#xxxxx#"},
                   0},
        SettleCase{"both sides open: rolls right",
                   "Stone1",
                   {"#@....#", "#..S..#", "#..d..#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#..dS.#", "#xxxxx#"},
                   -1},
        SettleCase{"only the left side open: rolls left",
                   "Stone1",
                   {"#@....#", "#..S..#", "#..dx.#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#.Sdx.#", "#xxxxx#"},
                   -1},
        SettleCase{"a beam below right: the deadly stone rolls and falls into it",
                   "StoneDlyaMin",
                   {"#@....#", "#..S..#", "#.xd|.#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#.xdS.#", "#xxxxx#"},
                   0},
        SettleCase{"a beam below right: the harmless stone stays",
                   "Stone1",
                   {"#@....#", "#..S..#", "#.xd|.#", "#xxxxx#"},
                   {"#@....#", "#..S..#", "#.xd|.#", "#xxxxx#"},
                   -1},
        SettleCase{"the harmless stone crushes a snake but stays on a beam",
                   "Stone1",
                   {"#@....#", "#..SS.#", "#..e|.#", "#xxxxx#"},
                   {"#@....#", "#...S.#", "#..S|.#", "#xxxxx#"},
                   -1},
        SettleCase{"the pushed-mark stone does not fall into a snake",
                   "StoneObj",
                   {"#@....#", "#..S..#", "#..e..#", "#xxxxx#"},
                   {"#@....#", "#..S..#", "#..e..#", "#xxxxx#"},
                   -1},
        SettleCase{"a deadly stone breaks down through beams", "Stone15",
                   {"#@....#", "#..S..#", "#..|..#", "#..-..#", "#..=..#", "#xxxxx#"},
                   {"#@....#", "#.....#", "#.....#", "#.....#", "#..S..#", "#xxxxx#"}, 3}), test_support::CaseName());

// The stone falls from (3, 3) to (3, 2), directly above the teleport at (3, 1). For four types
// both the object and its board cell must be gone; StoneObj has to remain in both. The teleport's
// own cell must be unchanged either way.
TEST(StoneTeleport, EveryStoneButThePushedMarkOneIsTakenAway) {
    for (const char* type : {"StoneDlyaMin", "Stone15", "StoneDlyaMinuXoloda", "Stone1", "StoneObj"}) {
        ScenetextGame g(stoneLevel({"#@....#", "#..S..#", "#.....#", "#..T..#", "#xxxxx#"}, type));
        runSeconds(g, 5);
        const bool stays = std::string(type) == "StoneObj";
        EXPECT_EQ(g.e().find("Stone") != nullptr, stays) << type;
        EXPECT_EQ(g.at(3, 2), stays ? ActCell::Stone : ActCell::Empty) << type;
        EXPECT_EQ(g.at(3, 1), ActCell::TeleportIn) << type;
    }
}

// ---- Killing ---------------------------------------------------------------------------------

TEST(StoneKill, PlayerSteppingUnderAFallingDeadlyStoneDiesAndPushesNoMore) {
    // The deadly stone falls from (3, 4); the player steps from (2, 1) into (3, 1) below it. A
    // harmless stone stands to his right once he is there.
    ScenetextLevel level = stoneLevel({"#..S...#", "#......#", "#......#", "#.@.S..#", "#xxxxxx#"}, "StoneDlyaMin");
    // objects[1] is the lower stone, as the picture is scanned from the top. It is swapped for a
    // harmless one with the same name and cell, so the death can come from the falling stone
    // alone.
    level.objects[1] = stoneObject("Stone1", "Stone2", 4, 1);
    ScenetextGame g(level);
    g.hold("d");
    g.run(1, kDt);
    // One frame with the key down is enough to start a step, which then runs on to the next cell
    // without the key.
    g.release("d");
    runSeconds(g, 4);
    EXPECT_TRUE(killed(g));
    EXPECT_TRUE(g.hub().dead);
    // The picture covers y = 4 down to y = 1. The stone has fallen two cells, from (3, 4) to (3,
    // 2), and stops above the player instead of taking his cell.
    EXPECT_EQ(g.picture(0, 1, 8, 4), (std::vector<std::string>{"#......#", "#......#", "#..S...#", "#..@S..#"}));
    EXPECT_TRUE(g.e().log().lines().empty());
    // Input is gone for good: the stone beside him is not kicked.
    g.hold("d");
    // Three seconds would be enough to push the stone from (4, 1) to (5, 1) if input still
    // counted, so unchanged cells show that it does not.
    runSeconds(g, 3);
    EXPECT_EQ(g.at(3, 1), ActCell::Player);
    EXPECT_EQ(g.at(4, 1), ActCell::Stone);
    EXPECT_EQ(g.at(5, 1), ActCell::Empty);
    EXPECT_FALSE(g.hub().almove);
}

struct DigCase {
    const char* type;
    bool kills;
};

// Printing the type alone is enough here, as each type occurs once in the table.
void PrintTo(const DigCase& c, std::ostream* os) { *os << c.type; }

class DigUnder : public ::testing::TestWithParam<DigCase> {};

TEST_P(DigUnder, ALongFallKeepsSomeStonesDeadly) {
    // The stone falls two cells onto soil; later the player digs into that soil.
    const DigCase& c = GetParam();
    // The stone starts at (3, 4) and the soil lies at (3, 1), so it falls two cells and rests at
    // (3, 2). The player waits beside the soil at (2, 1).
    ScenetextGame g(stoneLevel({"#.....#", "#..S..#", "#.....#", "#.....#", "#.@g..#", "#xxxxx#"}, c.type));
    runSeconds(g, 4);
    // The stone must already lie on the soil before the digging starts. Otherwise a kill could
    // come from the first fall and would say nothing about a stone at rest. This is an ASSERT
    // because the rest of the test means nothing without it.
    ASSERT_EQ(g.at(3, 2), ActCell::Stone) << c.type;
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    runSeconds(g, 2);
    EXPECT_EQ(killed(g), c.kills) << c.type;
    EXPECT_EQ(g.at(3, 1), ActCell::Player) << c.type;
}

// The two types expected to kill are those that end with a count above 0 in some Settle cases.
// StoneDlyaMin ends at 0 in its Settle cases, and Stone1 has no count.
INSTANTIATE_TEST_SUITE_P(Stones, DigUnder,
                         ::testing::Values(DigCase{"Stone15", true}, DigCase{"StoneDlyaMinuXoloda", true},
                                           DigCase{"StoneDlyaMin", false}, DigCase{"Stone1", false}), test_support::CaseName());

// In contrast to DigUnder, the stone starts directly on the soil at (3, 2) and has not fallen
// before the player digs under it. All five types must then spare him.
TEST(StoneKill, AStoneLyingStillHurtsNobodyAndFallsIntoTheCellHeLeaves) {
    for (const char* type : {"StoneDlyaMin", "Stone15", "StoneDlyaMinuXoloda", "Stone1", "StoneObj"}) {
        ScenetextGame g(stoneLevel({"#.....#", "#..S..#", "#.@g..#", "#xxxxx#"}, type));
        g.hold("d");
        runSeconds(g, 2.5f);   // through the soil cell and half into the next
        EXPECT_TRUE(untouched(g)) << type;
        // The key stays down, so the player moves on and frees (3, 1). The board must show the
        // stone there and its old cell empty.
        EXPECT_EQ(g.at(3, 1), ActCell::Stone) << type;
        EXPECT_EQ(g.at(3, 2), ActCell::Empty) << type;
        // The extra time lets the fall finish, so a kill that came late would be noticed too.
        runSeconds(g, 3);
        EXPECT_TRUE(untouched(g)) << type;
    }
}

// ---- Pushing ---------------------------------------------------------------------------------

struct PushCase {
    const char* type;
    char beyond;      // what the cell beyond the stone holds
    bool left;        // kicked to the left (else to the right)
    bool fgm;         // the hub's fgm at the push
    // When this is false the test returns before reading `written`, so the value in that column
    // has no effect for refused pushes.
    bool pushed;
    ActCell written;  // what the cell beyond holds after a push
};

void PrintTo(const PushCase& c, std::ostream* os) {
    *os << c.type << " into '" << c.beyond << "'" << (c.left ? " leftward" : "") << (c.fgm ? "" : " with fgm down");
}

// The parameter names the stone, the cell behind it, the direction and the hub flag, so that the
// two directions share one body.
class Kick : public ::testing::TestWithParam<PushCase> {};

TEST_P(Kick, EachStoneTakesOnlyItsOwnFreeCells) {
    // The stone stands at (3, 1) in both rows, and the row for a left push is the mirror image of
    // the other. The '?' is replaced by the case's character at index 2 or 4, which is also the x
    // of the cell beyond.
    const PushCase& c = GetParam();
    std::string row = c.left ? "#.?S@.#" : "#.@S?.#";
    row[c.left ? 2 : 4] = c.beyond;
    ScenetextGame g(stoneLevel({"#.....#", row, "#xxxxx#"}, c.type));
    // The first frame runs before the flag is set, so the case's fgm is what the hub holds when
    // the key goes down.
    g.run(1, kDt);
    g.hub().fgm = c.fgm;
    const int beyondX = c.left ? 2 : 4, playerX = c.left ? 4 : 2;
    // Remembering the cell lets a refused push be checked without a table from picture characters
    // to cell values.
    const ActCell before = g.at(beyondX, 1);
    g.hold(c.left ? "a" : "d");
    g.run(1, kDt);
    g.release(c.left ? "a" : "d");
    const std::string what = std::string(c.type) + " into '" + c.beyond + "'" + (c.left ? " leftward" : "");
    // A refused push must leave all three cells as they were, including the player's: he may not
    // walk into the stone or share its cell.
    if (!c.pushed) {
        EXPECT_EQ(g.at(3, 1), ActCell::Stone) << what;
        EXPECT_EQ(g.at(beyondX, 1), before) << what;
        EXPECT_EQ(g.at(playerX, 1), ActCell::Player) << what;
        return;
    }
    // After a single frame the board already shows the finished push: the player is in the stone's
    // old cell and the stone in the one beyond.
    EXPECT_EQ(g.at(playerX, 1), ActCell::Empty) << what;
    EXPECT_EQ(g.at(3, 1), ActCell::Player) << what;
    EXPECT_EQ(g.at(beyondX, 1), c.written) << what;
    EXPECT_FALSE(g.hub().fgm);
    EXPECT_EQ(g.hub().n, c.left ? KeypadDir::Left : KeypadDir::Right);
    EXPECT_EQ(g.trueParam(), c.left ? "kl1" : "kr1") << what;
    // The hub's target is half a cell ahead at first: 2 + 0.5 = 2.5 for a push to the right, 4 -
    // 0.5 = 3.5 for one to the left.
    EXPECT_FLOAT_EQ(g.hub().pospl.x, float(playerX) + (c.left ? -0.5f : 0.5f));
    EXPECT_EQ(stateOf(g, "fk"), false);
    EXPECT_TRUE(g.game().obj("Stone").sound->playing);
    // With the frame of the push this makes four frames, one whole cell. A half cell takes two, so
    // the animator must by now have changed from the first parameter to the second.
    g.run(3, kDt);
    EXPECT_EQ(g.trueParam(), c.left ? "kl2" : "kr2") << what;
    // The objects' positions are compared after settling, because they lag behind the board while
    // they glide.
    g.settle();
    EXPECT_EQ(stateOf(g, "fk"), true);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").position().x, float(beyondX)) << what;
    EXPECT_FLOAT_EQ(g.player().position().x, 3.0f) << what;
}

// Keeps the rows of the table below short.
constexpr ActCell S = ActCell::Stone;
// StoneObj is the type for which direction matters. Pushed left it enters wind or an empty cell
// and writes PushedStone; pushed right it enters an empty cell as an ordinary Stone and refuses
// wind. A '=' beam lets in StoneDlyaMin and Stone15, while wind lets in StoneDlyaMinuXoloda on
// both sides.
INSTANTIATE_TEST_SUITE_P(
    Stones, Kick,
    ::testing::Values(PushCase{"StoneDlyaMin", '=', false, true, true, S}, PushCase{"Stone15", '=', false, true, true, S},
                      PushCase{"StoneDlyaMinuXoloda", '=', false, true, false, S},
                      PushCase{"Stone1", '=', false, true, false, S}, PushCase{"StoneObj", '=', false, true, false, S},
                      PushCase{"StoneDlyaMin", 'w', false, true, false, S},
                      PushCase{"StoneDlyaMinuXoloda", 'w', false, true, true, S},
                      PushCase{"StoneDlyaMinuXoloda", 'w', true, true, true, S},
                      PushCase{"StoneObj", 'w', false, true, false, S},
                      PushCase{"StoneObj", 'w', true, true, true, ActCell::PushedStone},
                      PushCase{"StoneObj", '.', true, true, true, ActCell::PushedStone},
                      PushCase{"StoneObj", '.', false, true, true, S},
                      PushCase{"Stone1", 'x', false, true, false, S},
                      // With fgm down only the pushed-mark stone refuses.
                      PushCase{"StoneDlyaMin", '.', false, false, true, S},
                      PushCase{"Stone15", '.', true, false, true, S}, PushCase{"Stone1", '.', false, false, true, S},
                      PushCase{"StoneDlyaMinuXoloda", '.', true, false, true, S},
                      PushCase{"StoneObj", '.', false, false, false, S}), test_support::CaseName());

// The starting angle of 1 is not added to the turn: the stone goes to -45 for the first half cell
// and to exactly -90 for the second, not to -89.
TEST(StoneKick, TurnsAQuarterTurnPerCellFromOneDegree) {
    ScenetextGame g(stoneLevel({"#......#", "#.@S...#", "#xxxxxx#"}, "Stone1"));
    g.run(1, kDt);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").transform.rotation, 1.0f);
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    EXPECT_FLOAT_EQ(g.game().obj("Stone").transform.rotation, -45.0f);
    runSeconds(g, 2);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").transform.rotation, -90.0f);
    g.hold("a");   // the player at (3, 1) now stands right of nothing pushable: no turn
    runSeconds(g, 2);
    g.release("a");
    EXPECT_FLOAT_EQ(g.game().obj("Stone").transform.rotation, -90.0f);
}

TEST(StoneKick, WhilePausedThePushStartsOnTheBoardAndTheGlidesWait) {
    ScenetextGame g(stoneLevel({"#......#", "#.@S...#", "#xxxxxx#"}, "StoneDlyaMin"));
    g.run(1, kDt);
    // Both the pause flag and the time scale are set, as a game pause involves a flag that code
    // can read and a clock that stops movement.
    pauseFlag(g) = true;
    g.e().setTimeScale(0);
    g.hold("d");
    g.run(4, kDt);
    // The key is released before time runs again, so the stone travels one cell and is not kicked
    // a second time.
    g.release("d");
    // The cells shown are x = 1 to 4, so the player is at 3 and the stone at 4 although neither
    // object has moved yet.
    EXPECT_EQ(g.picture(1, 1, 4, 1), (std::vector<std::string>{"..@S"}));
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 2.5f);
    // The stone's target is half a cell ahead, 3 + 0.5 = 3.5, while its object still stands at 3.
    EXPECT_EQ(stateOf(g, "pos")[0], 3.5);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").position().x, 3.0f);
    EXPECT_FLOAT_EQ(g.player().position().x, 2.0f);
    pauseFlag(g) = false;
    g.e().setTimeScale(1);
    runSeconds(g, 3);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").position().x, 4.0f);
    EXPECT_FLOAT_EQ(g.player().position().x, 3.0f);
}

// The wind fills (2, 1) to (2, 3) below a block at (2, 4). The stone is kicked into the lowest
// cell and must climb to the highest, and the cells it leaves must hold wind again instead of
// becoming empty.
TEST(StoneKick, PushedMarkStoneFloatsUpThroughWindWritingItBack) {
    ScenetextGame g(stoneLevel({"#.x...#", "#.w...#", "#.w...#", "#.wS@.#", "#xxxxx#"}, "StoneObj"));
    g.run(1, kDt);
    g.hold("a");
    g.run(1, kDt);
    g.release("a");
    ASSERT_EQ(g.at(2, 1), ActCell::PushedStone);
    int lastY = 1;
    for (int i = 0; i < 40; ++i) {
        g.run(1, kDt);
        const sf::Json pos = stateOf(g, "pos");
        // The casts drop the fraction, so a target of 2.5 counts as column 2. Frames in which the
        // stone is still in another column are skipped.
        const int x = int(pos[0].get<float>()), y = int(pos[1].get<float>());
        if (x != 2) continue;
        EXPECT_EQ(g.at(x, y), ActCell::PushedStone) << "frame " << i;
        // Comparing with the highest row so far means that a drop of one cell fails in the frame
        // where it happens.
        EXPECT_GE(y, lastY);
        lastY = y;
    }
    EXPECT_EQ(lastY, 3);
    EXPECT_EQ(g.at(2, 1), ActCell::Wind);
    EXPECT_EQ(g.at(2, 2), ActCell::Wind);
    EXPECT_EQ(g.at(2, 3), ActCell::PushedStone);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").position().y, 3.0f);
}

// What the wind column's cells do, for the column standing in `x` above a wind machine: a
// cell grows into air above the machine or wind, and gives way when neither lies below it.
void windColumn(ScenetextGame& g, int x, int fromY, int toY) {
    // Going upward matters, because each cell is judged by the one below after that one may have
    // changed. Above a machine, one call fills the whole column. A stone in the column feeds
    // nothing, so the wind above it disappears in the same call, while the stone's own cell is
    // neither Wind nor Empty and stays. fromY - 1 must lie on the board, as it is read first.
    for (int y = fromY; y <= toY; ++y) {
        const ActCell c = g.at(x, y), below = g.at(x, y - 1);
        const bool fed = below == ActCell::WindMachine || below == ActCell::Wind;
        if (c == ActCell::Wind && !fed) g.hub().array2D.set(x, y, ActCell::Empty);
        if (c == ActCell::Empty && fed) g.hub().array2D.set(x, y, ActCell::Wind);
    }
}

TEST(StoneRise, WindStoneKickedIntoWindRidesTheColumnToItsTop) {
    ScenetextGame g(stoneLevel({"#.x...#", "#.....#", "#.....#", "#.wS@.#", "#.vxxx#", "#xxxxx#"},
                               "StoneDlyaMinuXoloda"));
    g.run(1, kDt);
    // The picture has wind in (2, 2) alone. This call extends it through (2, 3) and (2, 4), up to
    // the block at (2, 5), before the stone is kicked.
    windColumn(g, 2, 2, 4);
    g.hold("a");
    g.run(1, kDt);
    g.release("a");
    ASSERT_EQ(g.at(2, 2), ActCell::Stone);
    float lastY = 2;
    for (int i = 0; i < 40; ++i) {
        g.run(1, kDt);
        // The column is updated after each frame, so the wind returns beneath the stone as it
        // climbs and vanishes above it.
        windColumn(g, 2, 2, 4);
        const float y = stateOf(g, "pos")[1].get<float>();
        // The target in `pos` is compared rather than the object's position, so that a reversal
        // shows up as soon as the stone decides on it.
        EXPECT_GE(y, lastY) << "it never falls into the wind, frame " << i;
        lastY = y;
    }
    EXPECT_EQ(g.at(2, 4), ActCell::Stone);
    EXPECT_EQ(g.at(2, 3), ActCell::Wind);
    EXPECT_EQ(g.at(2, 2), ActCell::Wind);
    EXPECT_EQ(stateOf(g, "k"), 0);
    EXPECT_FLOAT_EQ(g.game().obj("Stone").position().y, 4.0f);
    EXPECT_TRUE(untouched(g));
}

// ---- The second hub's stone ------------------------------------------------------------------

// A second-hub level with a picture whose bottom-left cell is (x0, y0); the player starts at
// (6, 30) whatever the scene says, and the resource shows him there.
std::unique_ptr<TestGame> level2Game(const std::vector<std::string>& picture, int x0, int y0, sf::Json objects) {
    // Maps picture characters to the numbers written in the resource. Looking one up with at()
    // throws for a character that is not listed, so a typing mistake in a picture stops the test.
    static const std::map<char, int> legend = {{'.', 0}, {'#', 1}, {'x', 9}, {'@', 3}, {'h', 110}, {'S', 4}};
    // The board is 50 by 50 and indexed by x first. The picture must fit inside it from (x0, y0),
    // since the writes below do not check their indices.
    std::vector<std::vector<int>> cells(50, std::vector<int>(50, 0));
    const int h = int(picture.size());
    for (int row = 0; row < h; ++row)
        for (int i = 0; i < int(picture[std::size_t(row)].size()); ++i)
            cells[std::size_t(x0 + i)][std::size_t(y0 + h - 1 - row)] = legend.at(picture[std::size_t(row)][std::size_t(i)]);
    std::string text;
    // Each text line holds one column of the board: line x lists the values for y = 0 to 49,
    // separated by commas.
    for (int x = 0; x < 50; ++x) {
        for (int y = 0; y < 50; ++y) text += (y ? "," : "") + std::to_string(cells[std::size_t(x)][std::size_t(y)]);
        text += '\n';
    }
    auto game = std::make_unique<TestGame>();
    // A graph with a single idle state is enough, as the test checks positions and cells and not
    // animation.
    sf::AnimatorGraph g;
    g.name = "l2player";
    g.start = "idle";
    g.states.push_back({"idle", 0, "", {}});
    game->content.addGraph(g);
    game->content.addText("l2stones", text);
    const sf::Json fields = {{"player", "Player"}, {"sw", "Sw"},         {"mcamera", "Main Camera"},
                             {"edgewall", "edgewall"}, {"wall", "wall"}, {"backgr", "backgr"}};
    sf::Json all = sf::Json::array({
        {{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
        {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
        {{"name", "Player"}, {"position", {1, 1, -1}}, {"sprite", "player"}, {"animator", "l2player"}},
        {{"name", "Hub"}, {"behaviours", {{{"type", "Level2Manager"}, {"fields", fields}}}}},
    });
    // The caller's objects come after the camera, switch, player and hub that each such level
    // needs.
    for (const auto& o : objects) all.push_back(o);
    const sf::Json templates = {{{"name", "backgr"}, {"sprite", "backgr"}},
                                {{"name", "edgewall"}, {"sprite", "edgewall"}},
                                {{"name", "wall"}, {"sprite", "wall"}}};
    game->load({{"name", "l2stones"}, {"buildIndex", 997}, {"templates", templates}, {"objects", all}}, "l2stones",
               997);
    return game;
}

TEST(SecondHubStone, FallsIntoHollowsAndIsKickedOnTheSecondBoard) {
    // With the corner at (3, 29) the '@' lands on (6, 30), where the player has to start. The
    // stones are at (4, 31), above the hollow 'h', and at (7, 30), and the objects' positions
    // repeat those cells.
    auto game = level2Game({"#S....#", "#h.@S.#", "#xxxxx#"}, 3, 29,
                           {stoneObject("Stone2csd1", "Falling", 4, 31), stoneObject("Stone2csd1", "Kicked", 7, 30)});
    Level2Manager& hub = *game->obj("Hub").get<Level2Manager>();
    game->run(1, kDt);
    game->e().input().keyPress("d");
    game->run(1, kDt);
    game->e().input().keyRelease("d");
    EXPECT_EQ(hub.array2D.get(6, 30), ActCell::Empty);
    EXPECT_EQ(hub.array2D.get(7, 30), ActCell::Player);
    EXPECT_EQ(hub.array2D.get(8, 30), ActCell::Stone);
    // The flag is down while the push is under way and must be up again once the five seconds
    // below have passed.
    EXPECT_FALSE(hub.fgm);
    game->run(20, kDt);
    EXPECT_TRUE(hub.fgm);
    EXPECT_FLOAT_EQ(game->obj("Kicked").position().x, 8.0f);
    EXPECT_FLOAT_EQ(game->obj("Player").position().x, 7.0f);
    EXPECT_FLOAT_EQ(game->obj("Kicked").transform.rotation, -90.0f);
    EXPECT_EQ(hub.array2D.get(4, 30), ActCell::Stone);
    EXPECT_EQ(hub.array2D.get(4, 31), ActCell::Empty);
    EXPECT_FLOAT_EQ(game->obj("Falling").position().y, 30.0f);
}

// ---- The game's templates --------------------------------------------------------------------

TEST(StoneContent, ATemplateStonePlacedInALevelFallsOnThePlayer) {
    auto game = TestGame::withGameContent();
    // The corner is (0, 5) and the player is in the middle of three rows, so he stands at (3, 6)
    // whatever position his object is given below.
    game->content.addText("stonetest", resourceOf({"#.....#", "#..@..#", "#######"}, 0, 5));
    // The panels start hidden, so finding them shown at the end means that the stone opened them.
    auto panel = [](const char* name) { return sf::Json{{"name", name}, {"active", false}, {"ui", true}}; };
    sf::Json scene = {
        {"name", "stonetest"},
        {"include", {"scenetext_tiles", "scenetext_stones"}},
        {"objects",
         {{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
          {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
          {{"name", "Player"}, {"position", {1, 1, -2}}, {"sprite", "player"}, {"animator", "player"}},
          panel("loseMenuUI"), panel("StoneUI"),
          {{"name", "LevManager"},
           {"behaviours",
            {{{"type", "Act1LevManager"},
              {"fields",
               {{"player", "Player"}, {"sw", "Sw"}, {"mcamera", "Main Camera"}, {"edgewall", "edgewall"},
                {"wall", "wall"}, {"backgr", "backgr"}, {"almove", true}, {"speed", 4}}}}}}},
          {{"name", "Stone 1"}, {"from", "stoneDlyaMin"}, {"position", {3, 9, -1}}}}}};
    // The stone's entry gives just a template, a name and a position, so its behaviour and links
    // have to come from the included template. It starts at y = 9 and falls two cells to y = 7,
    // directly above the player.
    game->load(scene, "stonetest", 997);
    game->run(120);
    Act1LevManager& hub = *game->obj("LevManager").get<Act1LevManager>();
    EXPECT_EQ(hub.array2D.get(3, 7), ActCell::Stone);
    EXPECT_EQ(hub.array2D.get(3, 6), ActCell::Player);
    EXPECT_TRUE(game->obj("loseMenuUI").activeSelf());
    EXPECT_TRUE(game->obj("StoneUI").activeSelf());
    EXPECT_TRUE(hub.dead);
}

// ---- Order and faults ------------------------------------------------------------------------

TEST(StoneOrder, PushesFallsAndRollsEndAlikeInAnyFrameOrder) {
    const std::vector<std::string> picture = {"#........#", "#.....S..#", "#.....d..#", "#.@S.....#", "#xxxxxxxx#"};
    std::vector<std::string> expected;
    for (int seed = 0; seed <= 8; ++seed) {
        ScenetextGame g(stoneLevel(picture, "StoneDlyaMin"));
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(seed));
        g.hold("d");
        runSeconds(g, 12);
        const std::vector<std::string> got = g.picture(0, 0, 10, 5);
        if (seed == 0)
            expected = got;
        else
            EXPECT_EQ(got, expected) << "seed " << seed;
        EXPECT_TRUE(untouched(g)) << "seed " << seed;
    }
    // The rolled stone has come down at (7, 1) and stops the kicked one beside it.
    EXPECT_EQ(expected[3].substr(6, 2), "SS");
    EXPECT_EQ(expected[2][6], 'd');
}

TEST(StoneFaults, WithoutAHubTheStoneWarnsOnceAndStaysPut) {
    ScenetextLevel level = stoneLevel({"#@....#", "#..S..#", "#.....#", "#xxxxx#"}, "Stone1");
    // The link is removed before the game is created, so the stone starts without it.
    level.objects[0]["behaviours"][0]["fields"].erase("brd");
    ScenetextGame g(level);
    runSeconds(g, 3);
    EXPECT_EQ(g.game().obj("Stone").position().y, 2.0f);
    int warnings = 0;
    // Matching part of the text and counting the hits shows that the warning is not repeated in
    // each of the 12 frames.
    for (const std::string& w : g.e().log().warnings())
        if (w.find("no hub linked") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(StoneFaults, WithoutAPlayerOrASoundTheStoneStillFallsButIsNeverKicked) {
    // "Stone" falls from (6, 2) with no sound source; "Stone2" at (3, 1) has no player linked.
    ScenetextLevel level = stoneLevel({"#......#", "#.....S#", "#.@S...#", "#xxxxxx#"}, "StoneDlyaMin");
    // objects[0] is the stone in the upper row at (6, 2), and objects[1] is the one beside the
    // player. Each loses one link, so both faults are tested in one run.
    level.objects[0].erase("sound");
    level.objects[1]["behaviours"][0]["fields"].erase("player");
    ScenetextGame g(level);
    g.hold("d");
    runSeconds(g, 3);
    EXPECT_EQ(g.at(3, 1), ActCell::Stone);
    EXPECT_EQ(g.at(2, 1), ActCell::Player);
    EXPECT_EQ(g.at(6, 1), ActCell::Stone);
    EXPECT_EQ(g.at(6, 2), ActCell::Empty);
    int player = 0;
    for (const std::string& w : g.e().log().warnings())
        if (w.find("no player linked") != std::string::npos) ++player;
    EXPECT_EQ(player, 1);
    // The total must also be 1, so the missing sound may not cause a warning of its own.
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

TEST(StoneFaults, AStoneDoesNotClearACellAnotherObjectHasTaken) {
    // A box has been written into the stone's cell (as a blast or another rule might): when
    // the stone falls, the cell keeps what now stands there.
    ScenetextGame g(stoneLevel({"#@....#", "#..S..#", "#.....#", "#xxxxx#"}, "Stone1"));
    // One frame runs first so that the level is set up before the test overwrites the cell.
    g.run(1, kDt);
    g.hub().array2D.set(3, 2, ActCell::Box);
    runSeconds(g, 2);
    EXPECT_EQ(g.at(3, 2), ActCell::Box);
    EXPECT_EQ(g.at(3, 1), ActCell::Stone);
}

}  // namespace
}  // namespace stonefall::testing
