// The built-in map tables read back against the inventory every level relies on: sizes, the
// codes each table uses, its Player cell, its open border cells and its telling cells, and a
// closed border everywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "builtinmap/cells.hpp"
#include "builtinmap/maps/tables.hpp"
#include "platform/engine.hpp"
#include "support/game_fixture.hpp"

namespace stonefall {
namespace {

using Cell = std::pair<int, int>;

struct Inventory {
    const char* table;
    int w, h;
    std::set<int> codes;
    std::optional<Cell> playerCell;
    std::vector<Cell> openBorder;
    std::map<Cell, MapCell> telling;
    // Where the level's player starts when that is not the table's Player cell: it must be open cave.
    std::optional<Cell> start;
};

const std::vector<Inventory>& inventory() {
    static const std::vector<Inventory> rows{
        {"map1", 43, 26, {0, 1, 3, 9}, Cell{1, 16}, {{42, 7}}, {}, {}},
        {"map14", 45, 35, {0, 1, 3, 9}, Cell{1, 6}, {}, {}, Cell{15, 7}},
        {"map2csd2", 45, 41, {0, 1, 3, 8, 9}, Cell{1, 6}, {{0, 6}, {44, 7}}, {{{17, 32}, MapCell::Soil}}, {}},
        {"map2csdm1", 45, 35, {0, 1, 3, 9}, Cell{1, 18}, {{0, 18}, {44, 11}}, {}, {}},
        {"map2cdsm", 46, 38, {0, 1, 3, 9}, Cell{1, 31}, {{0, 31}, {45, 17}}, {}, Cell{38, 29}},
        {"map3laz", 45, 35, {0, 1, 3, 9}, Cell{1, 24}, {{0, 24}, {44, 12}}, {}, {}},
        {"map4pervuy", 45, 40, {0, 1, 3, 9}, Cell{1, 19}, {{0, 19}, {44, 6}}, {}, {}},
        {"map3tel", 48, 35, {0, 1, 3, 9}, Cell{1, 29}, {{0, 29}, {47, 23}}, {}, {}},
        {"map41mod", 49, 38, {0, 1, 9}, {}, {{0, 4}, {0, 27}}, {}, Cell{1, 27}},
        {"map2ships", 48, 39, {0, 1, 3, 9}, Cell{1, 32}, {{0, 32}, {47, 32}}, {}, {}},
        {"map2csdm221", 43, 38, {0, 1, 3, 9}, Cell{1, 29}, {{0, 29}, {42, 19}}, {}, {}},
        {"map2pref", 45, 37, {0, 1, 3, 9}, Cell{1, 31}, {{0, 31}, {44, 15}}, {}, {}},
        {"map13", 45, 35, {0, 1, 3, 9}, Cell{1, 28}, {}, {}, {}},
        {"map16", 46, 33, {0, 1, 3, 9}, Cell{1, 19}, {}, {}, {}},
        {"map17", 46, 35, {0, 1, 3, 9}, Cell{1, 21}, {}, {}, {}},
        {"map3egdlaz2", 41, 38, {0, 1, 2, 9}, {}, {{0, 5}, {40, 12}}, {{{1, 5}, MapCell::Box}}, Cell{1, 24}},
        {"map3pref", 47, 39, {0, 1, 9}, {}, {{0, 29}, {46, 7}}, {}, Cell{1, 29}},
        {"map3te2", 47, 37, {0, 1, 3, 9}, Cell{1, 23}, {{0, 23}, {0, 30}}, {}, {}},
        {"map12", 35, 35, {0, 1, 3, 9}, Cell{1, 15}, {}, {}, Cell{31, 5}},
        {"map15", 40, 30, {0, 1, 3, 9}, Cell{1, 19}, {}, {}, {}},
        {"map3lazm", 50, 30, {0, 1, 9}, {}, {{0, 23}, {0, 25}}, {}, Cell{1, 23}},
        {"map3box",
         40,
         25,
         {0, 1, 3, 5, 9, 21, 22, 31},
         Cell{2, 2},
         {},
         {{{4, 11}, MapCell::Block},
          {{4, 10}, MapCell::EdgeWall},   // the ledge the stone rests on
          {{6, 11}, MapCell::Box1},
          {{8, 11}, MapCell::Box2},
          {{0, 7}, MapCell::Mine},
          {{0, 8}, MapCell::Mine},
          {{0, 9}, MapCell::Mine}},
         {}},
        {"mapproto", 40, 25, {0, 1, 3, 9}, Cell{1, 12}, {}, {}, {}},
    };
    return rows;
}

MapCell cellOf(const MapTable& t, Cell c) { return static_cast<MapCell>(t.at(c.first, c.second)); }

bool walkable(MapCell c) { return c == MapCell::Empty || c == MapCell::Player; }

// Every Empty or Player cell reachable from `from` by steps between such cells.
std::set<Cell> reachable(const MapTable& t, Cell from) {
    std::set<Cell> seen{from};
    std::deque<Cell> todo{from};
    while (!todo.empty()) {
        const Cell c = todo.front();
        todo.pop_front();
        for (const Cell& d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const Cell n{c.first + d.first, c.second + d.second};
            if (n.first < 0 || n.second < 0 || n.first >= t.width || n.second >= t.height) continue;
            if (walkable(cellOf(t, n)) && seen.insert(n).second) todo.push_back(n);
        }
    }
    return seen;
}

class MapTableInventory : public ::testing::TestWithParam<Inventory> {};

TEST_P(MapTableInventory, MatchesTheInventory) {
    const Inventory& inv = GetParam();
    const MapTable* t = findMapTable(inv.table);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, inv.table);
    ASSERT_EQ(t->width, inv.w);
    ASSERT_EQ(t->height, inv.h);

    std::set<int> codes;
    std::vector<Cell> players;
    for (int x = 0; x < t->width; ++x) {
        for (int y = 0; y < t->height; ++y) {
            codes.insert(t->at(x, y));
            if (t->at(x, y) == int(MapCell::Player)) players.emplace_back(x, y);
        }
    }
    EXPECT_EQ(codes, inv.codes);
    if (inv.playerCell) {
        EXPECT_EQ(players, std::vector<Cell>{*inv.playerCell});
    } else {
        EXPECT_TRUE(players.empty());
    }

    for (const Cell& c : inv.openBorder) EXPECT_EQ(cellOf(*t, c), MapCell::Empty) << c.first << "," << c.second;
    for (const auto& [c, code] : inv.telling) EXPECT_EQ(cellOf(*t, c), code) << c.first << "," << c.second;

    const std::set<Cell> open(inv.openBorder.begin(), inv.openBorder.end());
    for (int x = 0; x < t->width; ++x) {
        for (int y = 0; y < t->height; ++y) {
            const bool border = x == 0 || y == 0 || x == t->width - 1 || y == t->height - 1;
            const Cell c{x, y};
            if (!border || open.count(c) || inv.telling.count(c)) continue;
            const MapCell v = cellOf(*t, c);
            EXPECT_TRUE(v == MapCell::EdgeWall || v == MapCell::Rock) << inv.table << " border " << x << "," << y;
        }
    }
}

// The caves are meant to be played: the player's start is open cave, and from it every open
// border cell can be walked to (but (0, 5) of map3egdlaz2, shut off by its box by design).
TEST_P(MapTableInventory, StartOpensOntoTheWholeCave) {
    const Inventory& inv = GetParam();
    const MapTable* t = findMapTable(inv.table);
    ASSERT_NE(t, nullptr);
    const Cell from = inv.start ? *inv.start : *inv.playerCell;
    if (inv.start) {
        EXPECT_EQ(cellOf(*t, from), MapCell::Empty);
    }
    const std::set<Cell> seen = reachable(*t, from);
    EXPECT_GT(seen.size(), 50u);
    for (const Cell& c : inv.openBorder) {
        const bool shutOff = std::string_view(inv.table) == "map3egdlaz2" && c == Cell{0, 5};
        EXPECT_EQ(seen.count(c) == 1, !shutOff) << inv.table << " " << c.first << "," << c.second;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, MapTableInventory, ::testing::ValuesIn(inventory()),
                         [](const auto& info) { return std::string(info.param.table); });

TEST(MapTables, EveryTableIsListedOnce) {
    std::set<std::string_view> names;
    for (const MapTable* t : mapTables()) names.insert(t->name);
    EXPECT_EQ(names.size(), inventory().size());
    for (const Inventory& inv : inventory()) EXPECT_TRUE(names.count(inv.table)) << inv.table;
    EXPECT_EQ(findMapTable("map99"), nullptr);
}

// Column by column: the first H elements are column 0 from the bottom up.
TEST(MapTables, ElementsRunColumnByColumn) {
    const MapTable& t = maps::map1;
    EXPECT_EQ(t.element(42), int(MapCell::Player));
    EXPECT_EQ(t.element(16), int(MapCell::EdgeWall));
    EXPECT_EQ(t.at(1, 16), int(MapCell::Player));
    EXPECT_EQ(t.at(0, 16), int(MapCell::EdgeWall));
    // Read row by row, element 42 would be cell (42, 0), which is closed border.
    EXPECT_NE(t.at(42, 0), int(MapCell::Player));
}

// The pocket of soil deep in the rock of map2csd2 touches no cave and no outline.
TEST(MapTables, SoilPocketIsWalledInByRock) {
    const MapTable& t = maps::map2csd2;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) {
                EXPECT_EQ(t.at(17 + dx, 32 + dy), int(MapCell::Rock)) << dx << "," << dy;
            }
}

// The open row of map2ships runs from edge to edge.
TEST(MapTables, ShipsRowIsOpenEdgeToEdge) {
    const MapTable& t = maps::map2ships;
    for (int x = 0; x < t.width; ++x)
        EXPECT_EQ(t.at(x, 32), x == 1 ? int(MapCell::Player) : int(MapCell::Empty)) << x;
}

}  // namespace
}  // namespace stonefall

namespace stonefall {
namespace {

// Each of the 23 tables as its level plays it: the scene of the level, started, puts the player
// on a cell of open cave (his code or Empty) with at least one way out that he may take, and
// the board is the size of its table. The start is the manager's own, not the inventory's, so
// a level whose data sends him into rock fails here.
struct LevelStart {
    const char* scene;
    const char* table;
    const char* target = "pospl";   // the field that holds where the player stands
};

TEST(MapTables, EveryLevelStartsInOpenCaveWithAWayOut) {
    const std::vector<LevelStart> levels{
        {"level1", "map1"},           {"level14", "map14"},         {"level2csd2", "map2csd2"},
        {"level2csdm1", "map2csdm1"}, {"level2cdsm", "map2cdsm"},   {"level3laz", "map3laz"},
        {"level4pervuy", "map4pervuy"}, {"level3tel", "map3tel"},   {"level41mod", "map41mod"},
        {"level2ships", "map2ships"}, {"level2csdm221", "map2csdm221"}, {"level2pref", "map2pref"},
        {"level13", "map13"},         {"level16", "map16"},         {"level17", "map17"},
        {"level3egdlaz2", "map3egdlaz2"}, {"level3pref", "map3pref"}, {"level3te2", "map3te2"},
        {"level12", "map12"},         {"level15", "map15"},         {"level3lazm", "map3lazm"},
        {"level3", "map3box"},        {"level4", "map3box"},        {"proto", "mapproto", "pos"},
    };
    std::set<std::string_view> covered;
    for (const LevelStart& l : levels) {
        SCOPED_TRACE(l.scene);
        const MapTable* t = findMapTable(l.table);
        ASSERT_NE(t, nullptr);
        covered.insert(t->name);
        auto g = testing::TestGame::withGameContent();
        g->e().loadSceneNow(l.scene);
        g->run(1);
        sf::Json board, at;
        for (const auto& o : g->e().objects()) {
            for (const auto& b : o->behaviours()) {
                const sf::FieldInfo* f = b->typeInfo() ? b->typeInfo()->field("array2D") : nullptr;
                if (f) board = f->get(*b);
                const sf::FieldInfo* p = b->typeInfo() ? b->typeInfo()->field(l.target) : nullptr;
                if (p) at = p->get(*b);
            }
        }
        ASSERT_TRUE(board.is_array());
        ASSERT_TRUE(at.is_array());
        ASSERT_EQ(int(board.size()), t->height);
        // The dump's rows run from the top down, one number a cell.
        auto cell = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= t->width || y >= t->height) return MapCell::Rock;
            std::istringstream row(board[std::size_t(t->height - 1 - y)].get<std::string>());
            int v = 0;
            for (int i = 0; i <= x; ++i) row >> v;
            return MapCell(v);
        };
        const int sx = int(at[0].get<float>()), sy = int(at[1].get<float>());
        const MapCell c = cell(sx, sy);
        EXPECT_TRUE(c == MapCell::Player || c == MapCell::Empty) << sx << "," << sy << " holds " << int(c);
        int ways = 0;
        for (const auto& [dx, dy] : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
            const MapCell n = cell(sx + dx, sy + dy);
            ways += n == MapCell::Empty || n == MapCell::Soil || n == MapCell::Diamond;
        }
        EXPECT_GT(ways, 0) << "no way out of " << sx << "," << sy;
    }
    EXPECT_EQ(covered.size(), mapTables().size());
}

}  // namespace
}  // namespace stonefall
