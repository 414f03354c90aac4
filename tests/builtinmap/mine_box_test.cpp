// The mine level's mine and the boxes of the mine and laser levels: the mine's ten rules, its
// blast and timing, the boxes' four pushes and the blast that destroys the mine level's box.
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "builtinmap/boxes.hpp"
#include "builtinmap/mine.hpp"
#include "builtinmap/stones.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using testing::MapObjectKind;
using Pic = std::vector<std::string>;

const MapObjectKind kMine{.type = "MinecsdmScript", .animator = "mine"};
const MapObjectKind kBox{.type = "Boxcdsm", .animator = "box"};
const MapObjectKind kStone{.type = "Stone2csdmines", .animator = ""};

MapBoardSpec mineLevel(Pic picture, bool objectsFirst = true) {
    MapBoardSpec s;
    s.manager = "Level2cdsmManager";
    s.picture = std::move(picture);
    s.objects = {{'M', kMine}, {'B', kBox}, {'S', kStone}};
    s.objectsFirst = objectsFirst;
    return s;
}
using MineGame = MapBoardGame<Level2cdsmManager>;

TEST(MapMineBlast, MarksBoxesSoilAndMinesAroundButNeverAbove) {
    MineGame g(mineLevel({"%%%%%", "%ggg%", "%gMg%", "%ggg%", "%%%%%"}));
    g.set(11, 6, MapCell::Soil);
    g.set(12, 6, MapCell::Soil);   // above
    g.set(12, 5, MapCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.picture(), (Pic{"%%%%%", "%XgX%", "%XXX%", "%XXX%", "%%%%%"}));
    EXPECT_TRUE(g.beh<MinecsdmScript>("M1").exploding());
    EXPECT_FALSE(g.beh<MinecsdmScript>("M1").almove);
}

TEST(MapMineBlast, LeavesDiamondsStonesWallsAndThePlayer) {
    MineGame g(mineLevel({"%%%%%", "%D.#%", "%@MS%", "%DB%%", "%%%%%"}));
    g.set(12, 5, MapCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.picture(), (Pic{"%%%%%", "%D.#%", "%@XS%", "%DX%%", "%%%%%"}));
}

// The explosion on scaled time: 0.5 s to "minexplose" and the cleared cell, 0.5 s more to the
// object's removal; at half speed it takes twice as many frames.
TEST(MapMineTiming, ExplosionThenRemovalOnScaledTime) {
    for (const float scale : {1.0f, 0.5f}) {
        MineGame g(mineLevel({"%%%", "%M%", "%%%"}));
        g.e().setTimeScale(scale);
        g.set(11, 4, MapCell::BlastMark);
        g.run(1);
        const float half = 0.5f / scale;
        g.run(int(half * 60) - 2);
        EXPECT_EQ(g.cell(11, 4), MapCell::BlastMark) << scale;
        g.run(4);
        EXPECT_EQ(g.cell(11, 4), MapCell::Empty) << scale;
        EXPECT_EQ(g.obj("M1").animator->currentStateName(), "minexplose") << scale;
        g.run(int(half * 60) - 4);
        EXPECT_TRUE(g.exists("M1")) << scale;
        g.run(4);
        EXPECT_FALSE(g.exists("M1")) << scale;
    }
}

TEST(MapMineFall, ShortFallStopsLongFallExplodes) {
    struct Case {
        Pic picture;
        bool explodes;
    };
    for (const Case& c : {Case{{"%%%", "%M%", "%.%", "%S%", "%%%"}, false},
                          Case{{"%%%", "%M%", "%.%", "%B%", "%%%"}, false},
                          Case{{"%%%", "%M%", "%.%", "%g%", "%%%"}, false},
                          Case{{"%%%", "%M%", "%.%", "%.%", "%S%", "%%%"}, true},
                          Case{{"%%%", "%M%", "%.%", "%.%", "%%%"}, true},
                          Case{{"%%%", "%M%", "%.%", "%.%", "%@%", "%%%"}, true}}) {
        MineGame g(mineLevel(c.picture));
        g.run(70);
        auto& mine = g.beh<MinecsdmScript>("M1");
        EXPECT_EQ(mine.exploding(), c.explodes) << c.picture.size();
        EXPECT_EQ(mine.km, 0);
        EXPECT_EQ(g.cell(11, mine.cellY()), c.explodes ? MapCell::Empty : MapCell::Mine);
    }
}

TEST(MapMineFall, ThroughTheSnakesCode) {
    MineGame g(mineLevel({"%%%", "%M%", "%n%", "%S%", "%%%"}));
    g.run(30);
    EXPECT_EQ(g.picture(), (Pic{"%%%", "%.%", "%M%", "%S%", "%%%"}));
}

TEST(MapMineRoll, OffMinesOnlyRightFirst) {
    struct Case {
        Pic picture, after;
    };
    for (const Case& c : {Case{{"%%%%%", "%.M.%", "%.M.%", "%%%%%"}, {"%%%%%", "%...%", "%.MM%", "%%%%%"}},
                          Case{{"%%%%%", "%.M%%", "%.M.%", "%%%%%"}, {"%%%%%", "%..%%", "%MM.%", "%%%%%"}},
                          Case{{"%%%%%", "%%M%%", "%.M.%", "%%%%%"}, {"%%%%%", "%%M%%", "%.M.%", "%%%%%"}},
                          Case{{"%%%%%", "%.M.%", "%.S.%", "%%%%%"}, {"%%%%%", "%.M.%", "%.S.%", "%%%%%"}}}) {
        MineGame g(mineLevel(c.picture));
        g.run(40);
        EXPECT_EQ(g.picture(), c.after);
        EXPECT_FALSE(g.beh<MinecsdmScript>("M1").exploding());
    }
}

TEST(MapMineChain, TouchingMinesGoOffInEitherOrder) {
    for (const bool objectsFirst : {true, false}) {
        MineGame g(mineLevel({"%%%%", "%MM%", "%%%%"}, objectsFirst));
        g.set(11, 4, MapCell::BlastMark);
        g.run(3);
        EXPECT_TRUE(g.beh<MinecsdmScript>("M1").exploding());
        EXPECT_TRUE(g.beh<MinecsdmScript>("M2").exploding());
        g.run(70);
        EXPECT_FALSE(g.exists("M1"));
        EXPECT_FALSE(g.exists("M2"));
        EXPECT_EQ(g.picture(), (Pic{"%%%%", "%..%", "%%%%"}));
    }
}

// The mine on top is not marked but freezes above the mark, and stays in the air afterwards.
TEST(MapMineFreeze, AMineAboveAnExplodingOneStaysPut) {
    MineGame g(mineLevel({"%%%", "%M%", "%M%", "%%%"}));
    g.set(11, 4, MapCell::BlastMark);
    g.run(2);
    auto& top = g.beh<MinecsdmScript>("M1");
    EXPECT_FALSE(top.almove);
    EXPECT_FALSE(top.exploding());
    g.run(80);
    EXPECT_FALSE(g.exists("M2"));
    EXPECT_EQ(g.cell(11, 4), MapCell::Empty);
    EXPECT_EQ(g.cell(11, 5), MapCell::Mine);
    EXPECT_TRUE(g.objAt("M1", 11, 5));
    // A mark in its own cell still sets it off.
    g.set(11, 5, MapCell::BlastMark);
    g.run(2);
    EXPECT_TRUE(top.exploding());
}

// Landing after a long fall onto a cell that holds a mark: it freezes, marks itself and goes off.
TEST(MapMineFreeze, LongFallOntoAMarkGoesOffNextFrame) {
    MineGame g(mineLevel({"%%%", "%M%", "%.%", "%.%", "%%%"}));
    g.set(11, 3, MapCell::BlastMark);
    auto& mine = g.beh<MinecsdmScript>("M1");
    for (int i = 0; i < 40 && !mine.exploding(); ++i) g.run(1);
    EXPECT_TRUE(mine.exploding());
    EXPECT_EQ(g.cell(11, 4), MapCell::BlastMark);
    EXPECT_EQ(g.cell(11, 3), MapCell::BlastMark);
}

TEST(MapMinePush, TurnsLikeAStoneAndAtTheHalfPointOnlyOnItsWay) {
    MineGame g(mineLevel({"%%%%%%", "%@.M.%", "%%%%%%"}));
    g.hold("d");
    g.run(60);
    g.release("d");
    auto& mine = g.beh<MinecsdmScript>("M1");
    EXPECT_EQ(mine.cellX(), 14);
    EXPECT_FLOAT_EQ(mine.xa, -90);
    EXPECT_TRUE(g.playerAt(13, 4));
    EXPECT_EQ(g.picture(), (Pic{"%%%%%%", "%..@M%", "%%%%%%"}));
}

// In the frame of a landing explosion the push still runs: the code moves a cell, the mine stays
// drawn where it landed, and the routine clears the cell its code went to.
TEST(MapMinePush, InTheFrameOfALandingExplosion) {
    for (const bool objectsFirst : {true, false}) {
        MineGame g(mineLevel({"%%%%%", "%.M.%", "%...%", "%@..%", "%%S%%", "%%%%%"}, objectsFirst));
        auto& mine = g.beh<MinecsdmScript>("M1");
        for (int i = 0; i < 100 && !(mine.cellY() == 5 && mine.atRest()); ++i) g.run(1);
        ASSERT_FALSE(mine.exploding());
        g.hold("d");
        g.run(1);
        g.release("d");
        EXPECT_TRUE(mine.exploding());
        EXPECT_EQ(g.cell(13, 5), MapCell::Mine);
        EXPECT_EQ(g.cell(12, 5), MapCell::Player);
        g.run(10);
        // One frame's glide toward its new cell in the landing frame, then no more.
        EXPECT_NEAR(g.obj("M1").position().x, 12 + 5 * testing::kMapDt, 1e-4);
        g.run(30);
        EXPECT_EQ(g.cell(13, 5), MapCell::Empty);
        EXPECT_EQ(g.cell(12, 5), MapCell::Player);
        EXPECT_TRUE(g.playerAt(12, 5));
    }
}

// Boxes: four directions, the sprite each shows, the box over a gap.
struct BoxCase {
    const char* key;
    Pic picture, after;
    int boxX, boxY;
    const char* sprite;
};

class MapBoxPush : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MapBoxPush, OneCellEachWay) {
    const BoxCase& c = GetParam();
    for (const bool objectsFirst : {true, false}) {
        MapBoardSpec s;
        s.manager = "Level3lazManager";
        s.picture = c.picture;
        s.objects = {{'B', {.type = "BoxLaz", .animator = ""}}};
        s.objectsFirst = objectsFirst;
        MapBoardGame<Level3lazManager> g(s);
        g.hold(c.key);
        g.run(1);
        g.release(c.key);
        EXPECT_EQ(g.player().sprite->sprite, c.sprite);
        g.run(60);
        EXPECT_EQ(g.picture(), c.after);
        EXPECT_TRUE(g.objAt("B1", float(c.boxX), float(c.boxY)));
        EXPECT_TRUE(g.mgr().fg && g.mgr().fgf);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directions, MapBoxPush,
    ::testing::Values(
        BoxCase{"d", {"%%%%%", "%@B.%", "%%%%%"}, {"%%%%%", "%.@B%", "%%%%%"}, 13, 4, "pushR"},
        BoxCase{"a", {"%%%%%", "%.B@%", "%%%%%"}, {"%%%%%", "%B@.%", "%%%%%"}, 11, 4, "pushL"},
        BoxCase{"w", {"%%%", "%.%", "%B%", "%@%", "%%%"}, {"%%%", "%B%", "%@%", "%.%", "%%%"}, 11, 6, "pushL"},
        BoxCase{"s", {"%%%", "%@%", "%B%", "%.%", "%%%"}, {"%%%", "%.%", "%@%", "%B%", "%%%"}, 11, 4, "pushL"},
        // Pushed over a gap it stays in the air.
        BoxCase{"d", {"%%%%%", "%@B.%", "%%%.%", "%%%.%", "%%%%%"}, {"%%%%%", "%.@B%", "%%%.%", "%%%.%", "%%%%%"},
                13, 6, "pushR"}),
    [](const auto& info) { return std::string(info.param.key) + std::to_string(info.index); });

TEST(MapBoxPush, BlockedByAnythingButAir) {
    for (const char beyond : {'S', 'D', 'g', 'B', '#', 'H'}) {
        MapBoardSpec s;
        s.manager = "Level3lazManager";
        s.picture = {"%%%%%", std::string("%@B") + beyond + "%", "%%%%%"};
        s.objects = {{'B', {.type = "BoxLaz", .animator = ""}}};
        MapBoardGame<Level3lazManager> g(s);
        g.hold("d");
        g.run(20);
        EXPECT_EQ(g.cell(12, 4), MapCell::Box) << beyond;
        EXPECT_TRUE(g.playerAt(11, 4)) << beyond;
    }
}

// A blast: half a second later "boxdestroy" plays and the cell empties, so a stone resting on it
// falls; the object goes half a second after that.
TEST(MapBoxBlast, DestroyedHalfASecondLater) {
    MineGame g(mineLevel({"%%%", "%S%", "%B%", "%.%", "%%%"}));
    const int y = g.cy(2);
    g.set(11, y, MapCell::BlastMark);
    g.run(28);
    EXPECT_EQ(g.cell(11, y), MapCell::BlastMark);
    g.run(4);
    EXPECT_EQ(g.obj("B1").animator->currentStateName(), "boxdestroy");
    EXPECT_EQ(g.cell(11, y), MapCell::Stone);   // the stone fell into the emptied cell
    g.run(30);
    EXPECT_FALSE(g.exists("B1"));
}

TEST(MapBoxBlast, TheLaserLevelsBoxIgnoresTheMark) {
    MapBoardSpec s;
    s.manager = "Level3lazManager";
    s.picture = {"%%%", "%B%", "%%%"};
    s.objects = {{'B', {.type = "BoxLaz", .animator = ""}}};
    MapBoardGame<Level3lazManager> g(s);
    g.set(11, 4, MapCell::BlastMark);
    g.run(90);
    EXPECT_TRUE(g.exists("B1"));
    EXPECT_EQ(g.cell(11, 4), MapCell::BlastMark);
}

}  // namespace
}  // namespace stonefall
