// The vertical snake of the half-step walker level: its patrol up and down its column, the turn
// at anything but open cave, and its going once a stone's code stands in its cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_fixture.hpp"
#include "builtinmap/vertical_snake.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;
using SnakeGame = MapBoardGame<Level15Manager>;

MapBoardSpec snakeSpec(Pic pic, sf::Json fields = sf::Json::object()) {
    MapBoardSpec s;
    s.manager = "Level15Manager";
    s.picture = std::move(pic);
    s.x0 = 20;
    s.y0 = 5;
    s.objects = {{'n', {.type = "SnakeVer5", .animator = "", .fields = fields, .links = false}}};
    return s;
}

// Frames until the snake is at rest again (at most `limit`).
int glideOut(SnakeGame& g, int limit = 100) {
    int frames = 0;
    while (!g.beh<SnakeVer5>("n1").atRest() && frames < limit) {
        g.run(1);
        ++frames;
    }
    return frames;
}

// A shaft of four cells: it goes down first, turns at the rock a frame, then climbs to the top
// and turns again. The board shows it in the cell it is crawling into.
TEST(MapSnakePatrol, DownFirstThenUpAndDownItsShaft) {
    SnakeGame g(snakeSpec({"%%%", "%.%", "%.%", "%n%", "%.%", "%%%"}));
    SnakeVer5& s = g.beh<SnakeVer5>("n1");
    const int x = g.cx(1);
    // The fixture's first frame made the first move down already.
    EXPECT_EQ(g.picture(), (Pic{"%%%", "%.%", "%.%", "%.%", "%n%", "%%%"}));
    EXPECT_FALSE(s.ff);
    EXPECT_NEAR(glideOut(g), 30, 1);   // a cell at 2 a second
    g.run(1);   // rock below: the turn, and no move in that frame
    EXPECT_TRUE(s.ff);
    EXPECT_EQ(g.cell(x, g.cy(4)), MapCell::Snake);
    g.run(1);
    EXPECT_EQ(g.cell(x, g.cy(3)), MapCell::Snake);
    EXPECT_EQ(g.cell(x, g.cy(4)), MapCell::Empty);
    for (int row : {2, 1}) {
        glideOut(g);
        g.run(1);
        EXPECT_EQ(g.cell(x, g.cy(row)), MapCell::Snake) << row;
    }
    glideOut(g);
    g.run(1);
    EXPECT_FALSE(s.ff);
    EXPECT_EQ(g.cell(x, g.cy(1)), MapCell::Snake);
    int snakes = 0;
    for (int row = 0; row < 6; ++row) snakes += g.cell(x, g.cy(row)) == MapCell::Snake;
    EXPECT_EQ(snakes, 1);
}

TEST(MapSnakePatrol, UpFirstWhenTheSceneSaysSo) {
    SnakeGame g(snakeSpec({"%.%", "%n%", "%.%"}, {{"ff", true}}));
    EXPECT_EQ(g.cell(g.cx(1), g.cy(0)), MapCell::Snake);
    EXPECT_TRUE(g.beh<SnakeVer5>("n1").ff);
}

// Whatever is not open cave turns it round, the player's code too, and it is not hurt or moved.
TEST(MapSnakeTurn, AnythingButOpenCaveTurnsIt) {
    for (const char below : {'@', 'D', 'g', '%', '#', 'n', 'S', 'O', 'B'}) {
        SCOPED_TRACE(std::string(1, below));
        SnakeGame g(snakeSpec({"%.%", "%n%", std::string("%") + below + "%"}));
        SnakeVer5& s = g.beh<SnakeVer5>("n1");
        EXPECT_TRUE(s.ff);   // turned in the first frame
        EXPECT_EQ(g.cell(g.cx(1), g.cy(1)), MapCell::Snake);
        EXPECT_EQ(g.cell(g.cx(1), g.cy(0)), MapCell::Empty);
        g.run(1);
        EXPECT_EQ(g.cell(g.cx(1), g.cy(0)), MapCell::Snake);
    }
}

TEST(MapSnakeTurn, BoxedInItTurnsEveryFrameAndStays) {
    SnakeGame g(snakeSpec({"%%%", "%n%", "%%%"}));
    SnakeVer5& s = g.beh<SnakeVer5>("n1");
    bool last = s.ff;
    for (int i = 0; i < 6; ++i) {
        g.run(1);
        EXPECT_NE(s.ff, last) << i;
        last = s.ff;
        EXPECT_EQ(g.cell(g.cx(1), g.cy(1)), MapCell::Snake);
        EXPECT_TRUE(g.objAt("n1", float(g.cx(1)), float(g.cy(1))));
    }
}

// The player cannot step into the snake's cell either.
TEST(MapSnakeTurn, ThePlayerDoesNotEnterIt) {
    SnakeGame g(snakeSpec({"%%%%", "@n%%", "%%%%"}));
    g.hold("d");
    g.run(40);
    EXPECT_EQ(g.cell(g.cx(0), g.cy(1)), MapCell::Player);
    EXPECT_EQ(g.cell(g.cx(1), g.cy(1)), MapCell::Snake);
}

// A stone's code in its cell: it stops, goes half a second after it first found it, on scaled
// time, and leaves the stone's code behind.
TEST(MapSnakeRemoval, HalfASecondAfterAStoneStandsInItsCell) {
    SnakeGame g(snakeSpec({"%%%", "%n%", "%%%"}));
    const int x = g.cx(1), y = g.cy(1);
    g.set(x, y, MapCell::Stone);
    g.run(1);
    EXPECT_TRUE(g.beh<SnakeVer5>("n1").dying());
    g.e().setTimeScale(0.5f);
    g.run(58);   // 29 frames of scaled time: not yet
    EXPECT_TRUE(g.exists("n1"));
    EXPECT_EQ(g.cell(x, y), MapCell::Stone);
    g.e().setTimeScale(1);
    g.run(2);
    EXPECT_FALSE(g.exists("n1"));
    EXPECT_EQ(g.cell(x, y), MapCell::Stone);
    g.run(5);
    EXPECT_EQ(g.cell(x, y), MapCell::Stone);
}

// It looks at its cell only at rest: a stone written while it glides counts once it arrives,
// and it makes no further move meanwhile.
TEST(MapSnakeRemoval, FoundOnlyAtRestAndNothingMovesAfter) {
    SnakeGame g(snakeSpec({"%.%", "%.%", "%n%", "%.%", "%%%"}));
    SnakeVer5& s = g.beh<SnakeVer5>("n1");
    const int x = g.cx(1), y = g.cy(3);   // where it is crawling
    ASSERT_EQ(g.cell(x, y), MapCell::Snake);
    g.set(x, y, MapCell::Stone);
    g.run(5);
    EXPECT_FALSE(s.dying());
    glideOut(g);
    g.run(1);
    EXPECT_TRUE(s.dying());
    g.run(20);
    EXPECT_EQ(g.cell(x, y), MapCell::Stone);
    EXPECT_EQ(g.cell(x, g.cy(2)), MapCell::Empty);
    EXPECT_TRUE(g.exists("n1"));
    g.run(15);
    EXPECT_FALSE(g.exists("n1"));
}

}  // namespace
}  // namespace stonefall
