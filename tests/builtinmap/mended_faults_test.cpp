// The faults mended in the built-in-map board objects, each on a small board and in both orders
// of the steps, and the stale player and start cells over every level's table.
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "builtinmap/boxes.hpp"
#include "builtinmap/breakable_walls.hpp"
#include "builtinmap/lever_gate.hpp"
#include "builtinmap/push.hpp"
#include "builtinmap/stones.hpp"
#include "scenetext/lever.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

MapBoardSpec boxLevel(Pic picture, bool objectsFirst) {
    MapBoardSpec s;
    s.manager = "Level2cdsmManager";
    s.picture = std::move(picture);
    s.objects = {{'B', {.type = "Boxcdsm", .animator = "box"}}};
    s.objectsFirst = objectsFirst;
    return s;
}
using MineGame = MapBoardGame<Level2cdsmManager>;

// A box gated on `fg` alone, above the cell a ground step enters: at the half point it is not
// pushed up (no arrival could then set `fgf` again); once the step is done it is.
TEST(MendedPushGate, NoPushUpAtTheHalfPointOfAGroundStep) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "box first" : "manager first");
        MineGame g(boxLevel({"%%%%%", "%%.%%", "%%B%%", "%@.%%", "%%%%%"}, objectsFirst));
        auto& box = g.beh<Boxcdsm>("B1");
        g.hold("d");
        g.hold("w");
        float pushedFrom = -1;
        for (int i = 0; i < 60 && pushedFrom < 0; ++i) {
            g.run(1);
            if (box.cellY() == 6) pushedFrom = g.mgr().pospl.x;
        }
        g.release("d");
        g.release("w");
        EXPECT_FLOAT_EQ(pushedFrom, 12);   // from the whole cell, never from 11.5
        g.settle();
        EXPECT_TRUE(g.playerAt(12, 5));
        EXPECT_EQ(g.picture(), (Pic{"%%%%%", "%%B%%", "%%@%%", "%..%%", "%%%%%"}));
        EXPECT_TRUE(g.mgr().fg && g.mgr().fgf);
    }
}

// The push the same way as the step still goes through the half point.
TEST(MendedPushGate, SameWayPushAtTheHalfPointStays) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "box first" : "manager first");
        MineGame g(boxLevel({"%%%%%%", "%@.B.%", "%%%%%%"}, objectsFirst));
        auto& box = g.beh<Boxcdsm>("B1");
        g.hold("d");
        float pushedFrom = -1;
        for (int i = 0; i < 60 && pushedFrom < 0; ++i) {
            g.run(1);
            if (box.cellX() == 14) pushedFrom = g.mgr().pospl.x;
        }
        g.release("d");
        g.settle();
        // Either way the box goes at the half point (after the manager it sees the glide that
        // ended there), and the two arrivals then bring the player on.
        EXPECT_FLOAT_EQ(pushedFrom, 12.0f);
        EXPECT_TRUE(g.playerAt(13, 4));
        EXPECT_EQ(g.picture(), (Pic{"%%%%%%", "%..@B%", "%%%%%%"}));
    }
}

// Once its cell is cleared a destroyed box pushes no more, though its object lives on 0.5 s.
TEST(MendedBox, ADestroyedBoxStopsPushing) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "box first" : "manager first");
        MineGame g(boxLevel({"%%%%%%", "%@B..%", "%%%%%%"}, objectsFirst));
        g.set(12, 4, MapCell::BlastMark);
        for (int i = 0; i < 60 && g.cell(12, 4) != MapCell::Empty; ++i) g.run(1);
        ASSERT_EQ(g.cell(12, 4), MapCell::Empty);
        ASSERT_TRUE(g.exists("B1"));
        g.hold("d");
        for (int i = 0; i < 40; ++i) {
            g.run(1);
            for (int x = 11; x <= 14; ++x) ASSERT_NE(g.cell(x, 4), MapCell::Box) << i;
        }
        g.release("d");
        EXPECT_FALSE(g.exists("B1"));
        EXPECT_TRUE(g.playerAt(14, 4));   // he walked through the box's old cell
    }
}

// At a low frame rate the routine's waits run late; the wall goes only after input is back.
TEST(MendedWall, RemovedOnlyAfterInputIsBack) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "wall first" : "manager first");
        MapBoardSpec s;
        s.manager = "Level2csd2Manager";
        s.picture = {"%%%%%", "%@W.%", "%%%%%"};
        s.objects = {{'W', {.type = "BreakWall2csd2", .animator = "mapbreakwall"}}};
        s.objectsFirst = objectsFirst;
        MapBoardGame<Level2csd2Manager> g(s);
        g.hold("d");
        g.run(1, 0.35f);
        g.release("d");
        EXPECT_FALSE(g.mgr().almove);
        g.run(6, 0.35f);
        EXPECT_TRUE(g.mgr().almove);
        EXPECT_FALSE(g.exists("W1"));
        g.hold("d");
        g.run(10, 0.35f);
        EXPECT_TRUE(g.playerAt(13, 4));
    }
}

// The gate writes only over its own two states during a pull, and a gate with no lever is one
// whose lever is never pulled.
TEST(MendedGate, APullKeepsWhatStandsInTheDoorway) {
    for (const bool objectsFirst : {true, false}) {
        MapBoardSpec s;
        s.manager = "Level14Manager";
        s.picture = {"%%%%%", "%.G.%", "%%%%%"};
        s.objects = {{'G', {.type = "SWDaugter2", .animator = "", .fields = {{"SWitch", "Lever"}}, .links = false}}};
        s.extra.push_back({{"name", "Lever"},
                           {"position", {30, 20, -1}},
                           {"behaviours", sf::Json::array({{{"type", "SWScript"}, {"fields", {{"fff", false}}}}})}});
        s.objectsFirst = objectsFirst;
        MapBoardGame<Level14Manager> g(s);
        g.set(12, 4, MapCell::Stone);
        g.beh<SWScript>("Lever").swf = false;
        g.run(10);
        EXPECT_EQ(g.cell(12, 4), MapCell::Stone);
        g.set(12, 4, MapCell::Empty);   // the stone has gone: the pull shuts the gate
        g.run(1);
        EXPECT_EQ(g.cell(12, 4), MapCell::ClosedGate);
    }
}

TEST(MendedGate, NoLeverStaysOpen) {
    MapBoardSpec s;
    s.manager = "Level14Manager";
    s.picture = {"%%%%%", "%@G.%", "%%%%%"};
    s.objects = {{'G', {.type = "SWDaugter2", .animator = "", .links = false}}};
    MapBoardGame<Level14Manager> g(s);
    g.run(10);
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
    EXPECT_EQ(g.warnings("no lever linked"), 1);
    g.hold("d");
    g.run(40);
    EXPECT_TRUE(g.playerAt(13, 4));
}

// A table's own Player cell away from the level's start is no player: it is open cave from the
// start, a stone beside it is not pushed, and the start cell shows the player from the start so
// nothing falls into it.
TEST(MendedStaleCells, AStoneBesideTheTablesOwnPlayerCellStays) {
    for (const bool objectsFirst : {true, false}) {
        MapBoardSpec s;
        s.manager = "Level14Manager";
        s.picture = {"S.", "%%"};   // the stone at (2, 6), air beyond, beside the table's (1, 6)
        s.x0 = 2;
        s.y0 = 5;
        s.objects = {{'S', {.type = "Stone14", .animator = ""}}};
        s.objectsFirst = objectsFirst;
        MapBoardGame<Level14Manager> g(s);
        ASSERT_EQ(g.cell(1, 6), MapCell::Empty);
        g.set(1, 6, MapCell::Player);   // even a player code painted there pushes nothing
        g.hold("d");
        g.run(30);
        EXPECT_EQ(g.cell(2, 6), MapCell::Stone);
        EXPECT_EQ(g.cell(3, 6), MapCell::Empty);
        EXPECT_TRUE(g.mgr().fg);
    }
}

TEST(MendedStaleCells, NothingFallsIntoTheStartCell) {
    MapBoardSpec s;
    s.manager = "Level14Manager";
    s.picture = {"S"};
    s.x0 = 15;
    s.y0 = 8;   // right above the start (15, 7)
    s.objects = {{'S', {.type = "Stone14", .animator = ""}}};
    MapBoardGame<Level14Manager> g(s);
    g.run(30);
    EXPECT_EQ(g.cell(15, 8), MapCell::Stone);
    EXPECT_EQ(g.cell(15, 7), MapCell::Player);
}

// Over every level's table: after the start the start cell holds the player and no other cell
// does, so no push can be made from a cell the player is not in.
template <class M>
int staleCellsOf(const char* manager) {
    SCOPED_TRACE(manager);
    MapBoardSpec s;
    s.manager = manager;
    s.picture = {"%"};
    s.x0 = 0;
    s.y0 = 0;
    MapBoardGame<M> g(s);
    M& m = g.mgr();
    const int sx = int(m.pospl.x), sy = int(m.pospl.y);
    EXPECT_EQ(m.cellAt(sx, sy), MapCell::Player);
    for (const char* key : {"d", "a", "w", "s"}) g.hold(key);
    int stale = 0;
    for (int x = 0; x < M::W; ++x) {
        for (int y = 0; y < M::H; ++y) {
            if (m.cellAt(x, y) != MapCell::Player || (x == sx && y == sy)) continue;
            ++stale;
            for (const MapPushDir& d : {kPushRight, kPushLeft, kPushUp, kPushDown}) {
                const int ox = x + d.dx, oy = y + d.dy;
                if (!M::Board::inside(ox, oy) || !M::Board::inside(ox + d.dx, oy + d.dy)) continue;
                const MapCell keepObj = m.cellAt(ox, oy), keepBeyond = m.cellAt(ox + d.dx, oy + d.dy);
                m.array2D.set(ox, oy, MapCell::Stone);
                m.array2D.set(ox + d.dx, oy + d.dy, MapCell::Empty);
                EXPECT_FALSE(tryPush(m, &g.player(), nullptr, ox, oy, MapPushRule{.code = MapCell::Stone}, d))
                    << x << "," << y;
                m.array2D.set(ox, oy, keepObj);
                m.array2D.set(ox + d.dx, oy + d.dy, keepBeyond);
            }
        }
    }
    EXPECT_TRUE(m.fg && m.fgf);
    return stale;
}

TEST(MendedStaleCells, EveryTable) {
    EXPECT_EQ(staleCellsOf<Level1Manager>("Level1Manager"), 0);
    EXPECT_EQ(staleCellsOf<Level14Manager>("Level14Manager"), 0);   // the table's (1, 6) is cleared
    EXPECT_EQ(staleCellsOf<Level2csd2Manager>("Level2csd2Manager"), 0);
    EXPECT_EQ(staleCellsOf<Level2csdm1Manager>("Level2csdm1Manager"), 0);
    EXPECT_EQ(staleCellsOf<Level2cdsmManager>("Level2cdsmManager"), 0);   // the table's (1, 31) is cleared
    EXPECT_EQ(staleCellsOf<Level3lazManager>("Level3lazManager"), 0);
    EXPECT_EQ(staleCellsOf<Level4Pervuy>("Level4Pervuy"), 0);
}

}  // namespace
}  // namespace stonefall
