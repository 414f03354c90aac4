// The box-and-stone walker: both managers on their shared cave, the stone's restless fall, the
// whole-cell steps with their one-frame pulse, and the boxes pushed in the four directions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board_fixture.hpp"
#include "builtinmap/box_stone_walker.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

constexpr float kThingZ = -2;

// Columns 2 to 10, rows 13 down to 9, around the cells the boxes and the stone start in:
// the stone at (4, 11) on a ledge, Box1 at (6, 11), Box2 at (8, 11).
MapBoardSpec boxSpec(const char* manager, Pic pic) {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(pic);
    s.x0 = 2;
    s.y0 = 9;
    s.managerFields = {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"}, {"player", "Player"},
                       {"mcamera", "Main Camera"}, {"sw", "Sw"}, {"box1", "Box1"}, {"box2", "Box2"},
                       {"stn1", "Stone"}};
    for (const char* name : {"Box1", "Box2", "Stone"})
        s.extra.push_back({{"name", name}, {"position", {0, 0, kThingZ}}, {"sprite", "box"}});
    return s;
}

using BoxGame = MapBoardGame<Level3Manager>;

bool param(BoxGame& g, const char* name) { return g.player().animator->getBool(name); }

int pulses(BoxGame& g) {
    int on = 0;
    for (const char* p : kStepParams) on += param(g, p);
    return on;
}

// Presses a key for one frame and lets everything come to rest.
template <class G>
void press(G& g, const char* key) {
    g.hold(key);
    g.run(1);
    g.release(key);
    g.run(40);
}

const Pic kAround{
    ".........",   // 13
    ".........",   // 12
    "..O.1.2..",   // 11
    "..#......",   // 10
    ".........",   // 9
};

struct PushCase {
    const char* name;
    Pic pic;
    std::vector<const char*> keys;
    Pic after;
    sf::Vec3 box1, box2;   // their targets at the end, z aside
};

class BoxPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(BoxPush, BoardTargetsAndPictures) {
    const PushCase& c = GetParam();
    BoxGame g(boxSpec("Level3Manager", c.pic));
    for (const char* key : c.keys) press(g, key);
    EXPECT_EQ(g.picture(), c.after);
    Level3Manager& m = g.mgr();
    EXPECT_TRUE(sf::sameSpot(m.posbox1, {c.box1.x, c.box1.y, kThingZ}));
    EXPECT_TRUE(sf::sameSpot(m.posbox2, {c.box2.x, c.box2.y, kThingZ}));
    // The pictures follow their targets, and the player's picture his.
    EXPECT_TRUE(sf::sameSpot(g.obj("Box1").position(), m.posbox1));
    EXPECT_TRUE(sf::sameSpot(g.obj("Box2").position(), m.posbox2));
    EXPECT_TRUE(m.playerAtRest());
    EXPECT_EQ(g.cell(int(m.pospl.x), int(m.pospl.y)), MapCell::Player);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPush,
    ::testing::Values(
        PushCase{"RightThenNotIntoTheOtherBox",
                 {".........", ".........", "..O@1.2..", "..#......", "........."},
                 {"d", "d"},
                 {".........", ".........", "..O.@12..", "..#......", "........."},
                 {7, 11, 0},
                 {8, 11, 0}},
        PushCase{"LeftThenNotIntoTheStone",
                 {".........", ".........", "..O.1@2..", "..#......", "........."},
                 {"a", "a"},
                 {".........", ".........", "..O1@.2..", "..#......", "........."},
                 {5, 11, 0},
                 {8, 11, 0}},
        PushCase{"UpIntoAirAndItStaysThere",
                 {".........", ".........", "..O.1.2..", "..#.@....", "........."},
                 {"w"},
                 {".........", "....1....", "..O.@.2..", "..#......", "........."},
                 {6, 12, 0},
                 {8, 11, 0}},
        PushCase{"DownThenNotIntoAMine",
                 {".........", "....@....", "..O.1.2..", "..#......", "....M...."},
                 {"s", "s"},
                 {".........", ".........", "..O.@.2..", "..#.1....", "....M...."},
                 {6, 10, 0},
                 {8, 11, 0}},
        PushCase{"NotIntoEdgeWall",
                 {".........", ".........", "..O@1#2..", "..#......", "........."},
                 {"d"},
                 {".........", ".........", "..O@1#2..", "..#......", "........."},
                 {6, 11, 0},
                 {8, 11, 0}},
        PushCase{"NotIntoRock",
                 {".........", "....%....", "..O.1.2..", "..#.@....", "........."},
                 {"w"},
                 {".........", "....%....", "..O.1.2..", "..#.@....", "........."},
                 {6, 11, 0},
                 {8, 11, 0}},
        PushCase{"TheSecondBoxByItsOwnCode",
                 {".........", ".........", "..O.1@2..", "..#......", "........."},
                 {"d", "d"},
                 {".........", ".........", "..O.1..@2", "..#......", "........."},
                 {6, 11, 0},
                 {10, 11, 0}},
        PushCase{"TheStoneIsNeverPushed",
                 {".........", ".........", "..O@1.2..", "..#......", "........."},
                 {"a"},
                 {".........", ".........", "..O@1.2..", "..#......", "........."},
                 {6, 11, 0},
                 {8, 11, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The stone drops a board cell on every frame with open cave below, ahead of its picture; it
// looks for open cave before the player moves, so a cell he leaves lets it go a frame later.
TEST(BoxStoneFall, ACellAFrameAndOnlyOnceTheCellBelowIsEmpty) {
    BoxGame g(boxSpec("Level3Manager", kAround));
    Level3Manager& m = g.mgr();
    g.set(4, 10, MapCell::Empty);
    g.putPlayer(4, 10);
    g.run(3);
    EXPECT_EQ(g.cell(4, 11), MapCell::Block);
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.cell(5, 10), MapCell::Player);
    EXPECT_EQ(g.cell(4, 11), MapCell::Block);
    for (int frame = 1; frame <= 9; ++frame) {
        g.run(1);
        EXPECT_EQ(g.cell(4, 11 - frame), MapCell::Block) << frame;
        EXPECT_EQ(g.cell(4, 12 - frame), MapCell::Empty) << frame;
        EXPECT_FLOAT_EQ(m.posstn1.y, float(11 - frame));
    }
    // Nine cells down in nine frames; the picture has gone about half a cell.
    EXPECT_GT(g.obj("Stone").position().y, 10.0f);
    EXPECT_EQ(g.cell(4, 1), MapCell::Empty);
    g.run(1);
    EXPECT_EQ(g.cell(4, 1), MapCell::Block);
    g.run(200);
    EXPECT_EQ(g.cell(4, 1), MapCell::Block);   // on the outline
    EXPECT_TRUE(g.objAt("Stone", 4, 1));
}

TEST(BoxStoneFall, NeverOntoThePlayerOrABox) {
    BoxGame g(boxSpec("Level3Manager", {".........", ".........", "..O.1.2..", "..@......", "........."}));
    g.run(30);
    EXPECT_EQ(g.cell(4, 11), MapCell::Block);
    EXPECT_EQ(g.cell(4, 10), MapCell::Player);
}

// Each step pulses its parameter for one frame; a push pulses none. Right is tried first, then
// left, up and down, and a blocked one gives the next its turn in the same frame.
TEST(BoxStoneSteps, OneFramePulseInTheOrderRightLeftUpDown) {
    BoxGame g(boxSpec("Level3Manager", kAround));
    Level3Manager& m = g.mgr();
    g.putPlayer(3, 12);
    g.hold("d");
    g.hold("s");
    g.run(1);
    EXPECT_TRUE(param(g, "ddd"));
    EXPECT_EQ(pulses(g), 1);
    EXPECT_EQ(g.cell(4, 12), MapCell::Player);
    EXPECT_EQ(g.cell(3, 12), MapCell::Empty);
    int glide = 1;
    while (!m.playerAtRest() && glide < 100) {
        g.run(1);
        EXPECT_EQ(pulses(g), 0);
        ++glide;
    }
    EXPECT_EQ(glide, int(std::ceil(1.0f / (3.5f * testing::kMapDt))));
    g.release("d");
    // "d" and "a" together with rock to the right: he goes left in that frame.
    g.set(5, 12, MapCell::Rock);
    g.hold("d");
    g.hold("a");
    g.run(1);
    EXPECT_TRUE(param(g, "aaa"));
    EXPECT_EQ(pulses(g), 1);
    EXPECT_EQ(g.cell(3, 12), MapCell::Player);
    g.release("d");
    g.release("a");
    g.release("s");
    g.run(40);
    // Down is the last in the order: held with up, up goes.
    g.hold("s");
    g.hold("w");
    g.run(1);
    EXPECT_TRUE(param(g, "www"));
    EXPECT_EQ(g.cell(3, 13), MapCell::Player);
    g.release("w");
    g.release("s");
    g.run(40);
    g.hold("s");
    g.run(1);
    EXPECT_TRUE(param(g, "sss"));
    EXPECT_EQ(g.cell(3, 12), MapCell::Player);
    g.release("s");
    g.run(40);
    // A push: no pulse at all.
    g.putPlayer(5, 11);
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.cell(7, 11), MapCell::Box1);
    EXPECT_EQ(pulses(g), 0);
}

TEST(BoxStoneSteps, TheSwipeAsksLikeTheKey) {
    BoxGame g(boxSpec("Level3Manager", kAround));
    g.sw().dir = KeypadDir::Up;
    g.run(1);
    EXPECT_TRUE(param(g, "www"));
    EXPECT_EQ(g.cell(2, 3), MapCell::Player);
}

// Only the right step enters soil, diamonds and breakable walls; the other three only open cave.
TEST(BoxStoneSteps, OnlyRightEntersSoilDiamondsAndWalls) {
    for (const MapCell c : {MapCell::Soil, MapCell::Diamond, MapCell::BreakableWall}) {
        BoxGame g(boxSpec("Level3Manager", kAround));
        g.putPlayer(5, 13);
        for (const auto& [x, y] : {std::pair{4, 13}, {5, 12}, {6, 13}}) g.set(x, y, c);
        for (const char* key : {"a", "s"}) press(g, key);
        EXPECT_EQ(g.cell(5, 13), MapCell::Player) << int(c);
        press(g, "d");
        EXPECT_EQ(g.cell(6, 13), MapCell::Player) << int(c);
    }
}

// Both managers play the one cave from the same starts; its stone rests on its ledge for good.
template <class M>
void startsOnTheSharedCave(const char* manager) {
    SCOPED_TRACE(manager);
    MapBoardGame<M> g(boxSpec(manager, {"%"}));
    M& m = g.mgr();
    EXPECT_TRUE(m.boardFromTable());
    EXPECT_TRUE(g.playerAt(2, 2));
    EXPECT_FLOAT_EQ(g.player().position().z, -1);
    EXPECT_TRUE(sf::sameSpot(g.obj("Main Camera").position(), {9, 4, -12}));
    EXPECT_TRUE(sf::sameSpot(g.obj("Box1").position(), {6, 11, kThingZ}));
    EXPECT_TRUE(sf::sameSpot(g.obj("Box2").position(), {8, 11, kThingZ}));
    EXPECT_TRUE(sf::sameSpot(g.obj("Stone").position(), {4, 11, kThingZ}));
    EXPECT_FLOAT_EQ(m.glideSpeed(), 3.5f);
    g.run(60);
    EXPECT_EQ(m.cellAt(4, 11), MapCell::Block);
    EXPECT_TRUE(g.objAt("Stone", 4, 11));
    // The left edge's three mine cells get no tile and block; from column 1 a step left
    // reads the mines, a push toward them reads off the board.
    g.putPlayer(1, 8);
    press(g, "a");
    EXPECT_EQ(m.cellAt(1, 8), MapCell::Player);
    EXPECT_EQ(m.cellAt(0, 8), MapCell::Mine);
    int tilesAtMines = 0;
    for (const auto& o : g.e().objects())
        tilesAtMines += o->position().x == 0 && o->position().y >= 7 && o->position().y <= 9 && o->position().z == 0;
    EXPECT_EQ(tilesAtMines, 0);
    EXPECT_TRUE(g.e().log().warnings().empty());
}

TEST(BoxStoneLevels, BothManagersShareTheCaveAndItsStarts) {
    startsOnTheSharedCave<Level3Manager>("Level3Manager");
    startsOnTheSharedCave<Level4Manager>("Level4Manager");
}

TEST(BoxStoneCamera, TargetInsideItsLimits) {
    EXPECT_TRUE(sf::sameSpot(Level3Manager::cameraTarget({2, 2, -1}, -12), {9, 4, -12}));
    EXPECT_TRUE(sf::sameSpot(Level3Manager::cameraTarget({35, 13, -1}, -12), {31, 13, -12}));
    EXPECT_TRUE(sf::sameSpot(Level3Manager::cameraTarget({20, 4.5f, -1}, -12), {20, 4.5f, -12}));
    BoxGame g(boxSpec("Level3Manager", kAround));
    g.putPlayer(12, 12);
    press(g, "d");
    EXPECT_TRUE(sf::sameSpot(g.mgr().poscamera, {13, 12, -12}));
    g.run(200);
    EXPECT_TRUE(sf::sameSpot(g.obj("Main Camera").position(), {13, 12, -12}));
}

// Without its pictures the level still runs on the board, with one warning for each.
TEST(BoxStoneLinks, MissingBoxesAndStoneWarnOnceAndTheBoardGoesOn) {
    MapBoardSpec s = boxSpec("Level3Manager", {".........", ".........", "..O@1.2..", "..#......", "........."});
    s.extra = sf::Json::array();
    for (const char* link : {"box1", "box2", "stn1"}) s.managerFields.erase(link);
    BoxGame g(s);
    press(g, "d");
    EXPECT_EQ(g.cell(7, 11), MapCell::Box1);
    EXPECT_EQ(g.warnings("\"box1\""), 1);
    EXPECT_EQ(g.warnings("\"box2\""), 1);
    EXPECT_EQ(g.warnings("\"stn1\""), 1);
}

}  // namespace
}  // namespace stonefall
