// The sprite walker managers: each of the eleven levels' data (start, camera, speed, arrival
// wait) played on its own manager and table, the step order, the sprites, and the Block push.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "board_fixture.hpp"
#include "builtinmap/sprite_walker.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

sf::Json spriteFields() {
    return {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"}, {"player", "Player"},
            {"mcamera", "Main Camera"}, {"sw", "Sw"}, {"r1", "r1"}, {"r2", "r2"}, {"l1", "l1"}, {"l2", "l2"},
            {"u1", "u1"}, {"u2", "u2"}, {"u3", "u3"}, {"d1", "d1"}, {"d2", "d2"}, {"d3", "d3"}};
}

template <class M>
MapBoardSpec spriteSpec(const char* manager, Pic pic) {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(pic);
    s.managerFields = spriteFields();
    return s;
}

// The '@' at (14, 5): a Block two cells left with open cave beyond it, soil on the right, a
// shaft above and a cell below.
const Pic kPocket{"%%%%.%%", "%%%%.%%", "%.O.@g%", "%%%%.%%", "%%%%%%%"};

// One level's data, played on its own manager.
template <class M>
void playRow(const char* manager) {
    const SpriteWalkerRow& row = M::kRow;
    {
        // The start: player, camera and the first sprite, before anything is painted over.
        MapBoardGame<M> g(spriteSpec<M>(manager, {"%"}));
        M& m = g.mgr();
        EXPECT_TRUE(m.boardFromTable());
        EXPECT_TRUE(g.playerAt(1, float(row.startRow)));
        EXPECT_EQ(g.player().position().z, -1.0f);
        const sf::Vec3 cam = g.obj("Main Camera").position();
        EXPECT_TRUE(sf::sameSpot(cam, {9, float(row.startRow), -12}));
        EXPECT_EQ(g.player().sprite->sprite, "r1");
        EXPECT_FLOAT_EQ(m.glideSpeed(), row.speed);
        // The start is open cave with a way out of it.
        const int sx = 1, sy = row.startRow;
        EXPECT_TRUE(m.cellAt(sx, sy) == MapCell::Player || m.cellAt(sx, sy) == MapCell::Empty);
        int exits = 0;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) exits += kSpriteWalkerEnterable.has(m.cellAt(sx + dx, sy + dy));
        EXPECT_GT(exits, 0);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
    MapBoardGame<M> g(spriteSpec<M>(manager, kPocket));
    M& m = g.mgr();
    auto sprite = [&] { return g.player().sprite->sprite; };
    const int x0 = 14, y0 = 5;   // the '@'
    ASSERT_EQ(m.cellAt(x0, y0), MapCell::Player);
    // A step right into the soil at the level's speed: the board is rewritten at once, the
    // walking sprite stays through the glide and through the wait after it.
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(m.cellAt(x0 + 1, y0), MapCell::Player);
    EXPECT_EQ(m.cellAt(x0, y0), MapCell::Empty);
    EXPECT_FALSE(m.fg);
    EXPECT_EQ(sprite(), "r2");
    int glide = 1;
    while (!m.playerAtRest() && glide < 100) {
        g.run(1);
        ++glide;
    }
    const int expected = int(std::ceil(1.0f / (row.speed * testing::kMapDt) - 1e-4f));
    EXPECT_NEAR(glide, expected, 1);
    // The wait runs on scaled time: at a quarter speed it takes four times the frames, and a key
    // held through it starts nothing.
    g.e().setTimeScale(0.25f);
    g.hold("a");
    int wait = 0;
    while (!m.fg && wait < 100) {
        EXPECT_EQ(sprite(), "r2");
        g.run(1);
        ++wait;
    }
    g.release("a");
    g.e().setTimeScale(1);
    EXPECT_EQ(sprite(), "r1");
    EXPECT_EQ(m.cellAt(x0 + 1, y0), MapCell::Player);
    EXPECT_NEAR(wait, std::ceil(row.wait / (0.25f * testing::kMapDt)), 1.0) << "wait " << row.wait;
    EXPECT_TRUE(sf::sameSpot(m.poscamera, {float(x0 + 1), float(y0), -12}));
    auto walk = [&](const char* key) {
        g.hold(key);
        g.run(1);
        g.release(key);
        const std::string during = sprite();
        int i = 0;
        while (!(m.fg && m.playerAtRest()) && i++ < 200) g.run(1);
        return during + "/" + sprite();
    };
    EXPECT_EQ(walk("a"), "l2/l1");
    // Vertical steps alternate their sprites over up and down together, and end at once.
    EXPECT_EQ(walk("w"), "u2/u1");
    EXPECT_EQ(walk("s"), "d3/d1");
    EXPECT_EQ(walk("w"), "u2/u1");
    EXPECT_EQ(m.cellAt(x0, y0), MapCell::Empty);   // nothing pulls him down
    EXPECT_EQ(walk("s"), "d3/d1");
    EXPECT_EQ(m.verticalSteps(), 4);
    EXPECT_EQ(walk("a"), "l2/l1");
    // The Block goes one cell along the board; against rock it stays, and so does he.
    walk("a");
    EXPECT_EQ(g.picture()[2], "%O@...%");
    walk("a");
    EXPECT_EQ(m.cellAt(x0 - 2, y0), MapCell::Player);
    EXPECT_EQ(m.cellAt(x0 - 3, y0), MapCell::Block);
    // The camera's target follows the player's target inside the fixed limits.
    EXPECT_TRUE(sf::sameSpot(m.poscamera, {float(x0 - 2), float(y0), -12}));
    EXPECT_TRUE(sf::sameSpot(M::cameraTarget({1, 2, -1}, -12), {9, 4, -12}));
    EXPECT_TRUE(sf::sameSpot(M::cameraTarget({40, 30, -1}, -12), {31, 30, -12}));
    EXPECT_TRUE(sf::sameSpot(M::cameraTarget({31, 4.5f, -1}, -12), {31, 4.5f, -12}));
}

struct RowCase {
    const char* manager;
    std::function<void(const char*)> play;
};

class SpriteWalkerLevel : public ::testing::TestWithParam<RowCase> {};

TEST_P(SpriteWalkerLevel, PlaysItsRow) { GetParam().play(GetParam().manager); }

INSTANTIATE_TEST_SUITE_P(
    Levels, SpriteWalkerLevel,
    ::testing::Values(RowCase{"Level3telManager", playRow<Level3telManager>}, RowCase{"Level41mod", playRow<Level41mod>},
                      RowCase{"Level2ShipsManager", playRow<Level2ShipsManager>},
                      RowCase{"Level2csdm221Manager", playRow<Level2csdm221Manager>},
                      RowCase{"Level2prefManager", playRow<Level2prefManager>},
                      RowCase{"Level13Manager", playRow<Level13Manager>},
                      RowCase{"Level16Manager", playRow<Level16Manager>},
                      RowCase{"Level17Manager", playRow<Level17Manager>},
                      RowCase{"Level3egdlaz2Manager", playRow<Level3egdlaz2Manager>},
                      RowCase{"Level3prefManager", playRow<Level3prefManager>},
                      RowCase{"Level3te2Manager", playRow<Level3te2Manager>}),
    [](const auto& info) { return std::string(info.param.manager); });

}  // namespace
}  // namespace stonefall
