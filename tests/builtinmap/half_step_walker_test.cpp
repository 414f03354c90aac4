// The half-step sprite walker managers: each of the three levels' data played on its own
// manager and table, the two half-cell glides of a step with the arrival between them, the step
// order and sprites, the left-only Block push, the stone's push finished by the arrival, and the
// debug line of the level that writes one every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board_fixture.hpp"
#include "builtinmap/half_step_walker.hpp"
#include "builtinmap/stones.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

sf::Json halfStepFields() {
    return {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"}, {"player", "Player"},
            {"mcamera", "Main Camera"}, {"sw", "Sw"}, {"r1", "r1"}, {"r2", "r2"}, {"l1", "l1"}, {"l2", "l2"},
            {"u1", "u1"}, {"u2", "u2"}, {"u3", "u3"}, {"d1", "d1"}, {"d2", "d2"}, {"d3", "d3"}};
}

MapBoardSpec halfStepSpec(const char* manager, Pic pic, int x0 = 10, int y0 = 3) {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(pic);
    s.x0 = x0;
    s.y0 = y0;
    s.managerFields = halfStepFields();
    return s;
}

// The '@' at (14, 5): a Block two cells left with open cave beyond it, soil on the right, a
// shaft above and a cell below.
const Pic kPocket{"%%%%.%%", "%%%%.%%", "%.O.@g%", "%%%%.%%", "%%%%%%%"};

// Frames one half-cell glide takes at `speed`.
int halfGlideFrames(float speed) { return int(std::ceil(0.5f / (speed * testing::kMapDt) - 1e-4f)); }

// One level's data, and a step right on its manager: the first half with the board rewritten at
// once, the arrival at the half cell, the second half, and the next step no sooner.
template <class M>
void playRow(const char* manager) {
    const HalfStepWalkerRow& row = M::kRow;
    SCOPED_TRACE(manager);
    {
        MapBoardGame<M> g(halfStepSpec(manager, {"%"}, 0, 0));
        M& m = g.mgr();
        EXPECT_TRUE(m.boardFromTable());
        EXPECT_TRUE(g.playerAt(row.start.x, row.start.y));
        EXPECT_EQ(g.player().position().z, -1.0f);
        EXPECT_TRUE(sf::sameSpot(g.obj("Main Camera").position(), row.cameraStart));
        EXPECT_EQ(g.player().sprite->sprite, "r1");
        EXPECT_FLOAT_EQ(m.glideSpeed(), row.speed);
        // The start shows the player and is the only cell that does, with a way out of it.
        const int sx = int(row.start.x), sy = int(row.start.y);
        EXPECT_EQ(m.cellAt(sx, sy), MapCell::Player);
        int players = 0;
        for (int x = 0; x < M::W; ++x)
            for (int y = 0; y < M::H; ++y) players += m.cellAt(x, y) == MapCell::Player;
        EXPECT_EQ(players, 1);
        int exits = 0;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            exits += kHalfStepEnterable.has(m.cellAt(sx + dx, sy + dy));
        EXPECT_GT(exits, 0);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
    MapBoardGame<M> g(halfStepSpec(manager, kPocket));
    M& m = g.mgr();
    auto sprite = [&] { return g.player().sprite->sprite; };
    const int x0 = 14, y0 = 5;
    ASSERT_EQ(m.cellAt(x0, y0), MapCell::Player);
    g.hold("d");
    g.run(1);
    EXPECT_EQ(m.cellAt(x0 + 1, y0), MapCell::Player);
    EXPECT_EQ(m.cellAt(x0, y0), MapCell::Empty);
    EXPECT_FALSE(m.fg);
    EXPECT_EQ(m.n, KeypadDir::Right);
    EXPECT_FLOAT_EQ(m.pospl.x, x0 + 0.5f);
    EXPECT_EQ(sprite(), "r2");
    const int half = halfGlideFrames(row.speed);
    g.run(half - 1);
    // At rest on the half cell; the arrival comes on the next frame, before that frame's glide.
    EXPECT_TRUE(g.playerAt(x0 + 0.5f, y0));
    EXPECT_FALSE(m.fg);
    EXPECT_EQ(sprite(), "r2");
    g.run(1);
    EXPECT_TRUE(m.fg);
    EXPECT_FLOAT_EQ(m.pospl.x, x0 + 1.0f);
    EXPECT_EQ(sprite(), "r1");
    EXPECT_FALSE(m.playerAtRest());
    // The held key starts no step before the second glide ends, and one at once after it.
    g.run(half - 1);
    EXPECT_TRUE(m.playerAtRest());
    EXPECT_EQ(m.cellAt(x0 + 2, y0), MapCell::Rock);   // nothing further right: the next step goes nowhere
    g.release("d");
    g.hold("a");
    g.run(1);
    EXPECT_EQ(m.cellAt(x0, y0), MapCell::Player);
    EXPECT_EQ(sprite(), "l2");
}

TEST(HalfStepWalkerLevels, EachLevelsDataAndAStepOfTwoHalves) {
    playRow<Level15Manager>("Level15Manager");
    playRow<Level3lazmManager>("Level3lazmManager");
    playRow<Level12Manager>("Level12Manager");
}

TEST(HalfStepWalkerLevels, TwoGlidesOfAStepTakeAFifthOfASecondAtSpeedFive) {
    MapBoardGame<Level15Manager> g(halfStepSpec("Level15Manager", kPocket));
    g.hold("d");
    int frames = 0;
    do {
        g.run(1);
        ++frames;
    } while (!(g.mgr().fg && g.mgr().playerAtRest()) && frames < 100);
    EXPECT_EQ(frames, 12);   // 0.2 s at 60 frames a second
    EXPECT_TRUE(g.playerAt(15, 5));
}

// Which step starts when several directions are asked for: right first when it can be made,
// otherwise the next in the order right, left, up, down that can.
struct OrderCase {
    const char* name;
    std::vector<const char*> keys;
    Pic picture;
    int toX, toY;
};

class HalfStepOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(HalfStepOrder, FirstThatCanBeMade) {
    const OrderCase& c = GetParam();
    MapBoardGame<Level15Manager> g(halfStepSpec("Level15Manager", c.picture));
    for (const char* k : c.keys) g.hold(k);
    g.run(1);
    for (const char* k : c.keys) g.release(k);
    g.run(40);
    EXPECT_TRUE(g.playerAt(float(c.toX), float(c.toY)));
    EXPECT_EQ(g.cell(c.toX, c.toY), MapCell::Player);
}

// The '@' stands at (11, 4) in each picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, HalfStepOrder,
    ::testing::Values(OrderCase{"RightWins", {"d", "a", "w"}, {"%.%%", ".@D%", "%%%%"}, 12, 4},
                      OrderCase{"LeftWhenRightBlocked", {"d", "a"}, {"%%%%", ".@%%", "%%%%"}, 10, 4},
                      OrderCase{"UpWhenSidesBlocked", {"d", "a", "w", "s"}, {"%g%%", "%@%%", "%.%%"}, 11, 5},
                      OrderCase{"DownLast", {"d", "a", "w", "s"}, {"%%%%", "%@S%", "%.%%"}, 11, 3},
                      OrderCase{"NothingOpen", {"d", "a", "w", "s"}, {"%%%%", "S@S%", "%%%%"}, 11, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// Up and down share the count: from none, up, down, up show u2, d3, u2 and arrive on u1, d1, u1.
TEST(HalfStepWalk, VerticalSpritesAlternateOverUpAndDown) {
    MapBoardGame<Level15Manager> g(halfStepSpec("Level15Manager", {"%.%", "%.%", "%@%", "%%%"}));
    auto& m = g.mgr();
    struct Step {
        const char* key;
        const char* first;
        const char* arrival;
    };
    for (const Step s : {Step{"w", "u2", "u1"}, Step{"s", "d3", "d1"}, Step{"w", "u2", "u1"}}) {
        g.hold(s.key);
        g.run(1);
        g.release(s.key);
        EXPECT_EQ(g.player().sprite->sprite, s.first) << s.key;
        for (int i = 0; i < 30 && !m.fg; ++i) g.run(1);
        EXPECT_EQ(g.player().sprite->sprite, s.arrival) << s.key;
        for (int i = 0; i < 30 && !m.playerAtRest(); ++i) g.run(1);
    }
    EXPECT_EQ(m.verticalSteps(), 3);
    EXPECT_TRUE(g.playerAt(11, 5));
}

// The Block is pushed to the left only, and only into plain air: the board alone changes.
struct PushCase {
    const char* name;
    const char* key;
    Pic picture, after;
    int pushes;
};

class HalfStepBlockPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(HalfStepBlockPush, LeftOnlyIntoAir) {
    const PushCase& c = GetParam();
    MapBoardGame<Level15Manager> g(halfStepSpec("Level15Manager", c.picture, 0, 3));
    g.hold(c.key);
    g.run(1);
    if (c.pushes) {
        EXPECT_EQ(g.player().sprite->sprite, "l2");
    }
    g.run(30);
    g.release(c.key);
    EXPECT_EQ(g.picture(), c.after);
    EXPECT_EQ(g.mgr().leftPushes(), c.pushes);
    EXPECT_TRUE(g.mgr().fg);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HalfStepBlockPush,
    ::testing::Values(
        PushCase{"Left", "a", {"%%%%%%", "%.O@.%", "%%%%%%"}, {"%%%%%%", "%O@..%", "%%%%%%"}, 1},
        PushCase{"NeverRight", "d", {"%%%%%%", "%.@O.%", "%%%%%%"}, {"%%%%%%", "%.@O.%", "%%%%%%"}, 0},
        PushCase{"NotIntoADiamond", "a", {"%%%%%%", "%DO@.%", "%%%%%%"}, {"%%%%%%", "%DO@.%", "%%%%%%"}, 0},
        PushCase{"NotIntoSoil", "a", {"%%%%%%", "%gO@.%", "%%%%%%"}, {"%%%%%%", "%gO@.%", "%%%%%%"}, 0},
        PushCase{"NotOffTheBoard", "a", {"O@..%", "%%%%%"}, {"O@..%", "%%%%%"}, 0},
        PushCase{"NotUp", "w", {"%.%", "%O%", "%@%", "%%%"}, {"%.%", "%O%", "%@%", "%%%"}, 0},
        PushCase{"NotDown", "s", {"%@%", "%O%", "%.%", "%%%"}, {"%@%", "%O%", "%.%", "%%%"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stone of the level pushes itself and starts the player's step; the manager's arrival ends it
// as after its own step, with the arrival sprite of that side.
TEST(HalfStepStonePush, FinishedByTheArrivalEitherWay) {
    struct Case {
        const char* key;
        Pic picture;
        int stoneTo, playerTo;
        const char* first;
        const char* arrival;
    };
    for (const Case& c : {Case{"d", {"%%%%%%", "%@S.%%", "%%%%%%"}, 13, 12, "r2", "r1"},
                          Case{"a", {"%%%%%%", "%.S@%%", "%%%%%%"}, 11, 12, "l2", "l1"}}) {
        for (const bool objectsFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (objectsFirst ? " stone first" : " manager first"));
            MapBoardSpec s = halfStepSpec("Level12Manager", c.picture);
            s.objects = {{'S', {.type = "Stone", .animator = ""}}};
            s.objectsFirst = objectsFirst;
            MapBoardGame<Level12Manager> g(s);
            auto& m = g.mgr();
            g.hold(c.key);
            g.run(1);
            g.release(c.key);
            EXPECT_EQ(g.cell(c.stoneTo, 4), MapCell::Stone);
            EXPECT_EQ(g.cell(12, 4), MapCell::Player);
            EXPECT_FALSE(m.fg);
            EXPECT_EQ(g.player().sprite->sprite, c.first);
            for (int i = 0; i < 30 && !m.fg; ++i) g.run(1);
            EXPECT_EQ(g.player().sprite->sprite, c.arrival);
            g.run(30);
            EXPECT_TRUE(g.playerAt(float(c.playerTo), 4));
            EXPECT_TRUE(g.objAt("S1", float(c.stoneTo), 4));
            EXPECT_EQ(g.cell(c.playerTo, 4), MapCell::Player);
            EXPECT_EQ(std::abs(g.beh<Stone>("S1").xa), 90.0f);
        }
    }
}

// The stone of this level stops above a hollow, where the other levels' stones fall into it.
TEST(HalfStepStone, StopsAboveAHollow) {
    MapBoardSpec s = halfStepSpec("Level12Manager", {"%%%", "%S%", "%H%", "%.%", "%%%"});
    s.objects = {{'S', {.type = "Stone", .animator = ""}}};
    MapBoardGame<Level12Manager> g(s);
    g.run(30);
    EXPECT_EQ(g.picture(), (Pic{"%%%", "%S%", "%H%", "%.%", "%%%"}));
}

// One line a frame with the code in the start cell: the player's while he stands there (it is
// marked from the start), then what the cell holds once he has left it.
TEST(Level12Log, CodeOfTheStartCellEveryFrame) {
    MapBoardGame<Level12Manager> g(halfStepSpec("Level12Manager", {"%"}, 0, 0));
    auto& m = g.mgr();
    EXPECT_TRUE(sf::sameSpot(m.pospl2, {31, 5, -1}));
    ASSERT_EQ(m.cellAt(30, 5), MapCell::Empty);
    const std::size_t before = g.e().log().lines().size();
    ASSERT_GE(before, 1u);
    EXPECT_EQ(g.e().log().lines().back(), "3");
    g.hold("a");
    g.run(1);
    g.release("a");
    g.run(29);
    const auto& lines = g.e().log().lines();
    ASSERT_EQ(lines.size(), before + 30);
    EXPECT_EQ(lines[before], "3");   // read before the step of that frame
    EXPECT_EQ(lines.back(), "0");
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(19);
    EXPECT_EQ(g.e().log().lines().back(), "3");
    EXPECT_EQ(g.logLines("3") + g.logLines("0"), int(g.e().log().lines().size()));
}

}  // namespace
}  // namespace stonefall
