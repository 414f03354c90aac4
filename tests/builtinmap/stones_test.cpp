// The stones of the built-in-map levels and the pushed side of the push protocol: each class's
// rule order and gate, falls, rolls, the fall counter with its blast mark on a mine, the turn.
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "builtinmap/stones.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

// With the coordinates these tests use, picture column 0 is x 10 and the bottom row is y 3, so in
// a three-row picture an 'S' in the third column of the middle row stands at (12, 4). The objects
// are numbered by letter, hence "S1".
template <class M>
MapBoardSpec stoneSpec(const char* manager, const char* stone, Pic picture, bool objectsFirst = true) {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(picture);
    s.objects = {{'S', {.type = stone, .animator = ""}}};
    // True lets the stones step before the manager within a frame, false after it; a rule that
    // must not depend on frame order is tested with both.
    s.objectsFirst = objectsFirst;
    return s;
}

// At rest above a cell that has just opened, with the player pushing: the fall-first members
// fall, the push-first ones are pushed; the same in either order of the steps.
template <class M, class St>
void ruleOrder(const char* manager, const char* stone, bool pushFirst) {
    for (const bool objectsFirst : {true, false}) {
        MapBoardGame<M> g(stoneSpec<M>(manager, stone,
                                       {"%%%%%%", "%@S..%", "%%%%.%", "%%%%%%"}, objectsFirst));
        SCOPED_TRACE(std::string(stone) + (objectsFirst ? " first" : " after the manager"));
        ASSERT_EQ(g.cell(12, 5), MapCell::Stone);
        // The rock at (12, 4) keeps the stone at rest while the board is set up. Opening the cell
        // only now makes the fall and the push possible in the same single frame, so the outcome
        // shows which one the stone tries first.
        g.set(12, 4, MapCell::Empty);
        g.hold("d");
        g.run(1);
        // A push rewrites the whole board in its first frame: stone to 13, player to 12. The cell
        // below staying empty proves that the stone did not fall as well.
        if (pushFirst) {
            EXPECT_EQ(g.cell(13, 5), MapCell::Stone);
            EXPECT_EQ(g.cell(12, 5), MapCell::Player);
            EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
            EXPECT_FALSE(g.mgr().fg);
            EXPECT_EQ(g.mgr().n, KeypadDir::Right);
            EXPECT_EQ(g.player().sprite->sprite, "pushR");
        } else {
            // Only the stone is pinned down here, since its fall vacates (12, 5) and the held key
            // may take the player there.
            EXPECT_EQ(g.cell(12, 4), MapCell::Stone);
            EXPECT_NE(g.cell(13, 5), MapCell::Stone);
        }
    }
}

TEST(MapStoneOrder, FallBeforePushOrPushBeforeFall) {
    // The last argument is `pushFirst`: false for the stones that fall before they look at a push.
    ruleOrder<Level2cdsmManager, Stone2csdmines>("Level2cdsmManager", "Stone2csdmines", false);
    ruleOrder<Level2csdm1Manager, Stone2csdmines1>("Level2csdm1Manager", "Stone2csdmines1", false);
    ruleOrder<Level2csd2Manager, Stone2csd2>("Level2csd2Manager", "Stone2csd2", false);
    ruleOrder<Level14Manager, Stone14>("Level14Manager", "Stone14", true);
    ruleOrder<Level12Manager, Stone>("Level12Manager", "Stone", true);
}

// A push of the stone: three cells, the manager's move, the quarter turn, and the player ending
// in the stone's old cell after the arrival.
TEST(MapStonePush, BothWaysWithTheTurn) {
    struct Case {
        const char* key;
        Pic picture;
        int stoneTo, playerTo;
        float angle;
        const char* sprite;
    };
    // The pictures mirror each other around a stone at x 12, so in both cases the player ends at
    // 12 and only the stone's end and the sign of the turn differ.
    for (const Case& c : {Case{"d", {"%%%%%%", "%@S.%%", "%%%%%%"}, 13, 12, -90, "pushR"},
                          Case{"a", {"%%%%%%", "%.S@%%", "%%%%%%"}, 11, 12, 90, "pushL"}}) {
        MapBoardGame<Level14Manager> g(stoneSpec<Level14Manager>("Level14Manager", "Stone14", c.picture));
        auto& st = g.beh<Stone14>("S1");
        // The angle starts at 1, not 0, which tells setting from adding: a push that added its
        // turn would give -89 or 91 instead of the expected -90 or 90.
        EXPECT_FLOAT_EQ(st.xa, 1.0f);
        EXPECT_FLOAT_EQ(g.obj("S1").transform.rotation, 1.0f);
        g.hold(c.key);
        g.run(1);
        g.release(c.key);
        EXPECT_EQ(g.player().sprite->sprite, c.sprite);
        EXPECT_FLOAT_EQ(st.xa, c.angle);
        EXPECT_FLOAT_EQ(g.obj("S1").transform.rotation, c.angle);
        g.run(40);
        EXPECT_TRUE(g.objAt("S1", float(c.stoneTo), 4));
        EXPECT_TRUE(g.playerAt(float(c.playerTo), 4));
        EXPECT_EQ(g.cell(c.stoneTo, 4), MapCell::Stone);
        EXPECT_EQ(g.cell(c.playerTo, 4), MapCell::Player);
        EXPECT_TRUE(g.mgr().fg && g.mgr().fgf);
    }
}

TEST(MapStonePush, OnlyIntoPlainAir) {
    // Each of these stands at x 13, right beyond the stone. Soil and a diamond block a push just
    // as a box or another stone does.
    for (const char beyond : {'D', 'g', 'H', 'S', 'M', 'B'}) {
        MapBoardGame<Level14Manager> g(stoneSpec<Level14Manager>(
            "Level14Manager", "Stone14", {"%%%%%%", std::string("%@S") + beyond + "%%", "%%%%%%"}));
        // Read before the key goes down, because a refused push must not switch the player to a
        // push sprite either.
        const std::string sprite = g.player().sprite->sprite;
        g.hold("d");
        g.run(20);
        EXPECT_EQ(g.cell(12, 4), MapCell::Stone) << beyond;
        EXPECT_TRUE(g.playerAt(11, 4)) << beyond;
        EXPECT_TRUE(g.mgr().fg && g.mgr().fgf) << beyond;
        EXPECT_EQ(g.player().sprite->sprite, sprite) << beyond;
    }
}

// The gate: at the half point of a ground step the two-flag stones wait for the step to end,
// while the one gated on `fg` alone is pushed from there.
template <class M, class St>
float pushedFrom(const char* manager, const char* stone, bool objectsFirst) {
    MapBoardGame<M> g(stoneSpec<M>(manager, stone, {"%%%%%%", "%@.S.%", "%%%%%%"}, objectsFirst));
    // The `template` keyword is required because the type of `g` depends on `M`; without it the
    // `<` would be parsed as a comparison.
    auto& st = g.template beh<St>("S1");
    g.hold("d");
    for (int i = 0; i < 60; ++i) {
        g.run(1);
        // The player starts at 11 and the stone at 13, so cell 14 means the push was accepted.
        // Checking after every frame reads the player's position in the very frame of the push.
        if (st.cellX() == 14) return g.mgr().pospl.x;
    }
    // No push within 60 frames; -1 can match neither expected position.
    return -1;
}

TEST(MapStoneGate, HalfPointOfAGroundStep) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "stone first" : "manager first");
        // Stone14 is the one gated on `fg` alone: its push starts half a cell sooner, giving 12.0
        // against 12.5 for the other two. The extra parentheses keep the macro from splitting its
        // arguments at the comma between the template arguments.
        EXPECT_FLOAT_EQ((pushedFrom<Level14Manager, Stone14>("Level14Manager", "Stone14", objectsFirst)), 12.0f);
        EXPECT_FLOAT_EQ((pushedFrom<Level2csd2Manager, Stone2csd2>("Level2csd2Manager", "Stone2csd2", objectsFirst)),
                        12.5f);
        EXPECT_FLOAT_EQ((pushedFrom<Level2cdsmManager, Stone2csdmines>("Level2cdsmManager", "Stone2csdmines",
                                                                        objectsFirst)),
                        12.5f);
    }
}

// Falls and rolls, shared by every member.
struct RollCase {
    // Becomes part of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* name;
    Pic picture;
    Pic after;
};

class MapStoneRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(MapStoneRoll, OffStonesAndDiamondsOnly) {
    const RollCase& c = GetParam();
    MapBoardGame<Level2csd2Manager> g(stoneSpec<Level2csd2Manager>("Level2csd2Manager", "Stone2csd2", c.picture));
    g.run(60);
    // Comparing the whole picture also catches a stone left behind in its old cell or written
    // twice.
    EXPECT_EQ(g.picture(), c.after);
}

// With both sides open the right one wins. A hollow 'H' closes a side to a roll, as in
// SideMustBeAir, yet a straight fall goes into it, as in IntoAHollow.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapStoneRoll,
    ::testing::Values(
        RollCase{"BothFreeRight", {"%%%%%", "%.S.%", "%.S.%", "%%%%%"}, {"%%%%%", "%...%", "%.SS%", "%%%%%"}},
        RollCase{"LeftOnly", {"%%%%%", "%.S%%", "%.S.%", "%%%%%"}, {"%%%%%", "%..%%", "%SS.%", "%%%%%"}},
        RollCase{"BothBlocked", {"%%%%%", "%%S%%", "%.S.%", "%%%%%"}, {"%%%%%", "%%S%%", "%.S.%", "%%%%%"}},
        RollCase{"OffADiamond", {"%%%%%", "%.S.%", "%.D.%", "%%%%%"}, {"%%%%%", "%...%", "%.DS%", "%%%%%"}},
        RollCase{"NotOffAMine", {"%%%%%", "%.S.%", "%.M.%", "%%%%%"}, {"%%%%%", "%.S.%", "%.M.%", "%%%%%"}},
        RollCase{"NotOffSoil", {"%%%%%", "%.S.%", "%.g.%", "%%%%%"}, {"%%%%%", "%.S.%", "%.g.%", "%%%%%"}},
        RollCase{"SideMustBeAir", {"%%%%%", "%.SH%", "%.SH%", "%%%%%"}, {"%%%%%", "%..H%", "%SSH%", "%%%%%"}},
        RollCase{"IntoAHollow", {"%%%", "%S%", "%H%", "%%%"}, {"%%%", "%.%", "%S%", "%%%"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapStoneFall, OverThePlayerItWaitsThenFalls) {
    // The stone is at (11, 5) on the player at (11, 4), with (12, 5) and (12, 4) both open: it
    // does not roll off him. Once he steps right to (12, 4), it drops into the cell he left.
    MapBoardGame<Level2csd2Manager> g(
        stoneSpec<Level2csd2Manager>("Level2csd2Manager", "Stone2csd2", {"%%%%", "%S.%", "%@.%", "%%%%"}));
    g.run(10);
    EXPECT_EQ(g.cell(11, 5), MapCell::Stone);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(30);
    EXPECT_EQ(g.cell(11, 4), MapCell::Stone);
    EXPECT_EQ(g.cell(11, 5), MapCell::Empty);
    EXPECT_EQ(g.cell(12, 4), MapCell::Player);
}

// The counting members: a landing on a mine after two cells or more marks it; one cell does not;
// a rest on something else starts the count again.
template <class M, class St>
void counterCases(const char* manager, const char* stone) {
    struct Case {
        Pic picture;
        MapCell mineCell;
    };
    // The mine is at y 4 in each picture and the stone lands at y 5; only the starting height
    // changes. Five rows start it at y 6 for a fall of one cell, six at y 7 for two, seven at y 8
    // for three.
    for (const Case& c : {Case{{"%%%", "%S%", "%.%", "%M%", "%%%"}, MapCell::Mine},
                          Case{{"%%%", "%S%", "%.%", "%.%", "%M%", "%%%"}, MapCell::BlastMark},
                          Case{{"%%%", "%S%", "%.%", "%.%", "%.%", "%M%", "%%%"}, MapCell::BlastMark}}) {
        MapBoardGame<M> g(stoneSpec<M>(manager, stone, c.picture));
        g.run(60);
        EXPECT_EQ(g.cell(11, 4), c.mineCell) << stone << " " << c.picture.size();
        EXPECT_EQ(g.cell(11, 5), MapCell::Stone);
        EXPECT_EQ(g.template beh<St>("S1").fallCount(), 0);
    }
}

TEST(MapStoneCounter, MarksAMineAfterALongFall) {
    counterCases<Level2cdsmManager, Stone2csdmines>("Level2cdsmManager", "Stone2csdmines");
    counterCases<Level2csdm1Manager, Stone2csdmines1>("Level2csdm1Manager", "Stone2csdmines1");
}

TEST(MapStoneCounter, ARestOnSoilStartsTheCountAgain) {
    // The stone falls two cells, from picture row 1 to row 3, and rests on the soil in row 4, with
    // the mine in row 5. `cy` turns a picture row into a board y.
    MapBoardGame<Level2cdsmManager> g(stoneSpec<Level2cdsmManager>(
        "Level2cdsmManager", "Stone2csdmines", {"%%%", "%S%", "%.%", "%.%", "%g%", "%M%", "%%%"}));
    g.run(60);
    ASSERT_EQ(g.cell(11, g.cy(3)), MapCell::Stone);
    EXPECT_EQ(g.beh<Stone2csdmines>("S1").fallCount(), 0);
    // The second fall is one cell, from row 3 to row 4. Counted alone it leaves the mine as it is;
    // had the first two cells been kept, the total of three would have marked it.
    g.set(11, g.cy(4), MapCell::Empty);   // the soil goes
    g.run(60);
    EXPECT_EQ(g.cell(11, g.cy(4)), MapCell::Stone);
    EXPECT_EQ(g.cell(11, g.cy(5)), MapCell::Mine);
}

TEST(MapStoneLinks, NoManagerNoBoardOneWarning) {
    MapBoardSpec s = stoneSpec<Level14Manager>("Level14Manager", "Stone14", {"%%%", "%S%", "%.%", "%%%"});
    // The null `brd` and the links turned off leave the stone with neither a manager nor a player
    // to work with.
    s.objects['S'].fields = {{"brd", nullptr}};
    s.objects['S'].links = false;
    MapBoardGame<Level14Manager> g(s);
    g.run(30);
    EXPECT_EQ(g.cell(11, g.cy(1)), MapCell::Stone);   // painted, never rewritten
    // The stone ran for 30 frames, so a count of one shows that each warning is given once and not
    // repeated every frame.
    EXPECT_EQ(g.warnings("no manager linked"), 1);
    EXPECT_EQ(g.warnings("no player linked"), 1);
}

}  // namespace
}  // namespace stonefall
