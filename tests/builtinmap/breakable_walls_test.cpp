// The breakable walls: the push from the left or from below with its routine's stages and the
// player's poses, the chain right and up, the left and down pushes that only show a picture.
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "builtinmap/breakable_walls.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

MapBoardSpec wallSpec(Pic picture, bool objectsFirst = true, const char* type = "BreakWall2csd2",
                      const char* manager = "Level2csd2Manager") {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(picture);
    s.objects = {{'W', {.type = type, .animator = "mapbreakwall"}}};
    s.objectsFirst = objectsFirst;
    return s;
}
using WallGame = MapBoardGame<Level2csd2Manager>;

bool param(WallGame& g, const char* name) { return g.player().animator->getBool(name); }

TEST(MapWallPush, FromTheLeftStagesPosesAndInputBack) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "wall first" : "manager first");
        WallGame g(wallSpec({"%%%%%", "%@W.%", "%%%%%"}, objectsFirst));
        Level2csd2Manager& m = g.mgr();
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
        EXPECT_FALSE(m.almove);
        EXPECT_TRUE(param(g, "pmr1"));
        EXPECT_FALSE(param(g, "pmr2"));
        EXPECT_FALSE(param(g, "right2"));
        EXPECT_FALSE(param(g, "panimright"));
        g.run(12);   // 0.2 s
        EXPECT_FALSE(param(g, "pmr1"));
        EXPECT_TRUE(param(g, "pmr2"));
        EXPECT_EQ(g.obj("W1").animator->currentStateName(), "brkw1");
        g.run(12);
        EXPECT_FALSE(param(g, "pmr2"));
        EXPECT_EQ(g.obj("W1").animator->currentStateName(), "brkw2");
        EXPECT_TRUE(g.playerAt(11, 4));
        EXPECT_FALSE(m.almove);
        g.run(12);   // 0.6 s: input is back and the held key walks him into the broken cell
        EXPECT_EQ(g.obj("W1").animator->currentStateName(), "brkw3");
        EXPECT_TRUE(m.almove);
        g.run(2);
        EXPECT_EQ(g.cell(12, 4), MapCell::Player);
        g.run(6);
        EXPECT_FALSE(g.exists("W1"));
        g.release("d");
    }
}

TEST(MapWallPush, SwipeHeldRightBreaksLikeTheKey) {
    WallGame g(wallSpec({"%%%%%", "%@W.%", "%%%%%"}));
    g.sw().dir = KeypadDir::Right;
    g.run(1);
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
    EXPECT_FALSE(g.mgr().almove);
}

TEST(MapWallPush, LeftOrDownOnlyShowsThePicture) {
    WallGame g(wallSpec({"%%%%", "%@%%", "%W@%", "%%%%"}));
    // Two players' codes: only the one the player stands in counts. He stands right of the wall.
    g.putPlayer(12, 4);
    g.set(11, 5, MapCell::Player);
    g.hold("a");
    g.run(20);
    g.release("a");
    EXPECT_EQ(g.player().sprite->sprite, "pushL");
    EXPECT_EQ(g.cell(11, 4), MapCell::BreakableWall);
    g.player().sprite->sprite = "player";
    g.putPlayer(11, 5);
    g.hold("s");
    g.run(20);
    g.release("s");
    EXPECT_EQ(g.player().sprite->sprite, "down");
    EXPECT_EQ(g.cell(11, 4), MapCell::BreakableWall);
    EXPECT_TRUE(g.mgr().almove);
}

// A row pushed from the left breaks left to right, one wall per 0.07 s or so; walls on top of
// chained walls break too, the one on top of the pushed wall stays.
TEST(MapWallChain, RightAndUpNeverLeftOrDown) {
    for (const bool objectsFirst : {true, false}) {
        WallGame g(wallSpec({"%%%%%%", "%.W.W%", "%@WWW%", "%%%%%%"}, objectsFirst));
        g.hold("d");
        g.run(1);
        g.release("d");
        EXPECT_EQ(g.picture(), (Pic{"%%%%%%", "%.W.W%", "%@.CW%", "%%%%%%"}));
        std::vector<std::pair<int, int>> order;   // (frame, x) at which each bottom cell emptied
        for (int f = 1; f < 60; ++f) {
            g.run(1);
            for (int x = 13; x <= 14; ++x)
                if (g.cell(x, 4) == MapCell::Empty &&
                    std::none_of(order.begin(), order.end(), [x](auto p) { return p.second == x; }))
                    order.push_back({f, x});
        }
        ASSERT_EQ(order.size(), 2u);
        EXPECT_LT(order[0].second, order[1].second);
        EXPECT_GE(order[1].first - order[0].first, 4);
        EXPECT_LE(order[1].first - order[0].first, 6);
        EXPECT_EQ(g.picture(), (Pic{"%%%%%%", "%.W..%", "%@...%", "%%%%%%"}));
    }
}

TEST(MapWallChain, FromBelowOnlyUp) {
    WallGame g(wallSpec({"%%%%", "%W.%", "%WW%", "%@.%", "%%%%"}));
    g.hold("w");
    g.run(1);
    g.release("w");
    EXPECT_EQ(g.player().sprite->sprite, "up");
    EXPECT_FALSE(g.mgr().almove);
    g.run(60);
    EXPECT_EQ(g.picture(), (Pic{"%%%%", "%..%", "%.W%", "%@.%", "%%%%"}));
    EXPECT_TRUE(g.mgr().almove);
}

TEST(MapWallChain, AChainMarkedWallIsNotBrokenByAPush) {
    WallGame g(wallSpec({"%%%%", "%@W%", "%%%%"}));
    g.set(12, 4, MapCell::ChainMark);
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_TRUE(g.mgr().almove);
    EXPECT_TRUE(g.beh<BreakWall2csd2>("W1").breaking());
    g.run(6);
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
    EXPECT_EQ(g.obj("W1").animator->currentStateName(), "breakwalldest");
}

// The second level's wall has the same steps.
TEST(MapWallPush, TheOtherLevelsWallToo) {
    MapBoardGame<Level2csdm1Manager> g(
        wallSpec({"%%%%%", "%@WW%", "%%%%%"}, true, "BreakWallcsd2mines1", "Level2csdm1Manager"));
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.picture(), (Pic{"%%%%%", "%@.C%", "%%%%%"}));
    g.run(60);
    EXPECT_EQ(g.picture(), (Pic{"%%%%%", "%@..%", "%%%%%"}));
    EXPECT_TRUE(g.mgr().almove);
}

}  // namespace
}  // namespace stonefall
