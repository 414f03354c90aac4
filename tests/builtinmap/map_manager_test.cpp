// The shared core of the built-in-map managers, run through a small manager made for the tests:
// the board copied from its table, the tile rule of the start, the player and camera starts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "builtinmap/map_manager.hpp"
#include "support/game_fixture.hpp"

namespace stonefall {
namespace {

using testing::TestGame;

// Drives small test managers over the map1 table and checks the board, the tiles and the positions
// that the shared base produces. Each traits struct gives a manager its size, table, background
// codes and starts, and TestManager passes its start on to startShared. levelGame builds a whole
// scene around managers and writers described as JSON, and the tests then read back the board, the
// scene objects and the log. The order of those objects matters, because a writer may change its
// cell before or after the manager reads it.
struct Map1Traits {
    static constexpr int W = 43;
    static constexpr int H = 26;
    static constexpr std::string_view table = "map1";
    static constexpr MapCodeSet background = kCommonBackground;
    static constexpr sf::Vec3 start{1, 16, -1};
    static constexpr sf::Vec3 cameraStart{9, 16, -12};
};

// The same level with the background of the breakable-wall level and no outline tiles.
struct WallLevelTraits : Map1Traits {
    static constexpr MapCodeSet background = kBreakWallBackground;
    static constexpr bool edgeWallTiles = false;
};

// A manager whose table has another size: its board must not be filled from it.
struct WrongSizeTraits : Map1Traits {
    // Only the width differs. Height and table name are inherited, so this manager asks for 40 x
    // 26 from a table that is 43 x 26.
    static constexpr int W = 40;
};

// The class passes itself to its base, so every Traits makes a separate manager type. Each one
// therefore needs its own registered name and its own CellWriter instantiation.
template <class Traits>
class TestManager : public MapManagerBase<TestManager<Traits>, Traits> {
public:
    static void describe(sf::Describer<TestManager>& d) { TestManager::describeShared(d); }
    void start() override { this->startShared(); }
};

using Map1Manager = TestManager<Map1Traits>;
using WallLevelManager = TestManager<WallLevelTraits>;
using WrongSizeManager = TestManager<WrongSizeTraits>;

// A board object that writes its code into its own cell at its start, as every object of these
// levels does.
template <class M>
class CellWriter : public sf::BehaviourOf<CellWriter<M>> {
public:
    // The link is typed by manager class, so a writer has to be paired with the manager it was
    // instantiated for, as the OrderCase rows do.
    sf::Link<M> brd;
    int code = 0;
    static void describe(sf::Describer<CellWriter>& d) { d.link("brd", &CellWriter::brd).field("code", &CellWriter::code); }
    void start() override {
        // With no manager linked the writer leaves everything alone.
        if (M* m = brd.get()) {
            const sf::Vec3 p = this->object().position();
            // One world unit is one cell, so a writer standing at (5, 5, -1) writes cell (5, 5).
            m->array2D.set(int(p.x), int(p.y), static_cast<MapCell>(code));
        }
    }
};

// Scene JSON refers to behaviours by these strings, so registration has to come before the scene
// is loaded.
void registerTestTypes(sf::Registry& r) {
    r.add<Map1Manager>("Map1Manager");
    r.add<WallLevelManager>("WallLevelManager");
    r.add<WrongSizeManager>("WrongSizeManager");
    r.add<CellWriter<Map1Manager>>("Map1Writer");
    r.add<CellWriter<WallLevelManager>>("WallLevelWriter");
}

// Links passed in replace the default set as a whole; they are not merged with it. Passing only
// "backgr" therefore leaves the other five unset.
sf::Json managerObject(const std::string& type, sf::Json links = nullptr) {
    if (links.is_null())
        links = {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"},
                 {"player", "Player"},     {"mcamera", "Main Camera"}, {"sw", "Sw"}};
    return {{"name", "Manager"}, {"behaviours", sf::Json::array({{{"type", type}, {"fields", links}}})}};
}

// "brd" is resolved through the name "Manager", which managerObject gives its object, so the two
// helpers must agree on it.
sf::Json writerObject(const std::string& type, int x, int y, MapCell code) {
    return {{"name", "Writer"},
            {"position", {x, y, -1}},
            {"behaviours", sf::Json::array({{{"type", type}, {"fields", {{"brd", "Manager"}, {"code", int(code)}}}}})}};
}

// A level scene: the shipped tile templates, camera, player, swipe detector, then `objects` in
// the order given (their start steps run in that order).
std::unique_ptr<TestGame> levelGame(sf::Json objects) {
    auto g = std::make_unique<TestGame>();
    registerTestTypes(g->registry);
    g->content.addTemplates("builtinmap_tiles",
                            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR) + "/templates/builtinmap_tiles.json"));
    sf::Json all = sf::Json::array({{{"name", "Main Camera"}, {"position", {0, 0, -10}}, {"camera", true}},
                                    {{"name", "Player"}, {"position", {0, 0, 0}}, {"sprite", "player"}},
                                    {{"name", "Sw"}, {"behaviours", sf::Json::array({{{"type", "Sw"}}})}}});
    for (auto& o : objects) all.push_back(o);
    // The scene is loaded under this name so that a test can ask for "Map1Test" again and get a
    // fresh start.
    g->load({{"include", {"builtinmap_tiles"}}, {"objects", all}}, "Map1Test");
    return g;
}

// The reference belongs to the scene now loaded, so fetch it again after a reload. A missing
// manager throws, which fails the test at once instead of going on with a null pointer.
template <class M>
M& managerOf(TestGame& g) {
    M* m = g.obj("Manager").template get<M>();
    if (!m) throw std::runtime_error("no manager");
    return *m;
}

// The tiles laid, in creation order: template name and cell.
std::vector<std::tuple<std::string, int, int>> tiles(TestGame& g) {
    std::vector<std::tuple<std::string, int, int>> out;
    for (const auto& o : g.e().objects()) {
        // Tiles are recognised by object name alone, so a test object must not use one of these
        // three names.
        if (o->name != "edgewall" && o->name != "backgr" && o->name != "wall") continue;
        out.emplace_back(o->name, int(o->position().x), int(o->position().y));
    }
    return out;
}

TEST(MapManagerBoard, ConstructionCopiesTheTableColumnByColumn) {
    Map1Manager m;
    // No engine and no start step are involved here: the constructor alone has filled the board.
    ASSERT_TRUE(m.boardFromTable());
    for (int x = 0; x < 43; ++x)
        for (int y = 0; y < 26; ++y) ASSERT_EQ(int(m.array2D.get(x, y)), maps::map1.at(x, y)) << x << "," << y;
    EXPECT_EQ(m.cellAt(1, 16), MapCell::Player);
    EXPECT_EQ(m.cellAt(0, 16), MapCell::EdgeWall);
    EXPECT_EQ(m.cellAt(42, 7), MapCell::Empty);
}

TEST(MapManagerBoard, OffTheBoardIsRockAndTakesNoWrite) {
    Map1Manager m;
    const auto before = m.array2D;
    // The cells pass each of the four bounds singly, then two corners. In a flat array with 26
    // cells a column, an unchecked (0, 26) would land on (1, 0), and (5, -1) on (4, 25).
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {43, 7}, {0, 26}, {5, -1}, {-1, -1}, {43, 26}}) {
        EXPECT_EQ(m.cellAt(x, y), MapCell::Rock) << x << "," << y;
        m.array2D.set(x, y, MapCell::Player);
        EXPECT_EQ(m.cellAt(x, y), MapCell::Rock);
    }
    // Comparing the whole board catches a write that wrapped round into some other cell, which
    // reading back the same coordinates would miss.
    EXPECT_TRUE(m.array2D == before);
    // The open border cell (42, 7) leads nowhere: the cell beyond it reads as rock.
    EXPECT_EQ(m.cellAt(43, 7), MapCell::Rock);
}

TEST(MapManagerBoard, TableOfAnotherSizeLeavesSolidRockAndOneWarning) {
    WrongSizeManager m;
    EXPECT_FALSE(m.boardFromTable());
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 26; ++y) ASSERT_EQ(m.cellAt(x, y), MapCell::Rock);
    auto g = levelGame(sf::Json::array({managerObject("WrongSizeManager")}));
    // The second frame is there so that a warning repeated every frame would be counted twice.
    g->run(2);
    int warnings = 0;
    for (const auto& l : g->e().log().warnings())
        if (l.find("no map table \"map1\" of 40 x 26") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

// Rewriting the board leaves the table as it was, and a new load of the level starts again from it.
TEST(MapManagerBoard, RewritingTheBoardNeverChangesTheTable) {
    auto g = levelGame(sf::Json::array({managerObject("Map1Manager")}));
    g->run(1);
    Map1Manager& m = managerOf<Map1Manager>(*g);
    // Every cell is overwritten, so storage shared between board and table would show up in the
    // checks below.
    for (int x = 0; x < 43; ++x)
        for (int y = 0; y < 26; ++y) m.array2D.set(x, y, MapCell::BlastMark);
    EXPECT_EQ(maps::map1.at(1, 16), int(MapCell::Player));
    EXPECT_EQ(maps::map1.at(0, 0), int(MapCell::Rock));
    g->e().loadScene("Map1Test");
    g->run(1);
    // The reload builds a new manager, so it is looked up afresh instead of using m.
    Map1Manager& again = managerOf<Map1Manager>(*g);
    for (int x = 0; x < 43; ++x)
        for (int y = 0; y < 26; ++y) ASSERT_EQ(int(again.cellAt(x, y)), maps::map1.at(x, y));
}

TEST(MapManagerStart, LaysOneTileForEveryCellColumnByColumn) {
    auto g = levelGame(sf::Json::array({managerObject("Map1Manager")}));
    g->run(1);
    const auto laid = tiles(*g);
    ASSERT_EQ(laid.size(), std::size_t(43 * 26));   // map1 holds only Empty, EdgeWall, Player and Rock
    std::size_t i = 0;
    for (int x = 0; x < 43; ++x) {
        for (int y = 0; y < 26; ++y, ++i) {
            const MapCell c = static_cast<MapCell>(maps::map1.at(x, y));
            // The Player cell counts as background too, so the floor has no hole once the player
            // walks off it.
            const char* want = c == MapCell::EdgeWall ? "edgewall" : c == MapCell::Rock ? "wall" : "backgr";
            // The index advances with y first, so tile i belongs to cell (i / 26, i % 26): tile 42
            // is (1, 16), the Player cell, and must be "backgr".
            ASSERT_EQ(laid[i], std::make_tuple(std::string(want), x, y)) << i;
        }
    }
    for (const auto& o : g->e().objects())
        if (o->name == "backgr") {
            EXPECT_EQ(o->position().z, 0.0f);
            EXPECT_EQ(o->transform.rotation, 0.0f);
        }
}

TEST(MapManagerStart, PlacesPlayerAndCameraAndWritesNothing) {
    auto g = levelGame(sf::Json::array({managerObject("Map1Manager")}));
    g->run(1);
    Map1Manager& m = managerOf<Map1Manager>(*g);
    // The scene puts the player at (0, 0, 0) and the camera at (0, 0, -10), so these values can
    // only be reached if the manager moves both.
    EXPECT_EQ(m.pospl, (sf::Vec3{1, 16, -1}));
    EXPECT_EQ(g->obj("Player").position(), m.pospl);
    EXPECT_EQ(m.poscamera, (sf::Vec3{9, 16, -12}));
    EXPECT_EQ(g->obj("Main Camera").position(), m.poscamera);
    for (int x = 0; x < 43; ++x)
        for (int y = 0; y < 26; ++y) ASSERT_EQ(int(m.cellAt(x, y)), maps::map1.at(x, y));
    EXPECT_TRUE(g->e().log().warnings().empty());
}

// Whether an object's cell gets a background depends on whose start ran first and on the
// manager's background codes; the tiles stay as laid when the code changes later.
struct OrderCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    const char* manager;
    const char* writer;
    bool writerFirst;
    bool backgroundUnderWall;
};

class TileRuleOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TileRuleOrder, BreakableWallCell) {
    const OrderCase& c = GetParam();
    sf::Json objects = sf::Json::array();
    const sf::Json manager = managerObject(c.manager);
    const sf::Json writer = writerObject(c.writer, 5, 5, MapCell::BreakableWall);
    if (c.writerFirst) {
        objects.push_back(writer);
        objects.push_back(manager);
    } else {
        objects.push_back(manager);
        objects.push_back(writer);
    }
    auto g = levelGame(objects);
    g->run(1);
    int under = 0, under2 = 0;
    for (const auto& [name, x, y] : tiles(*g)) {
        // Tiles of all three kinds are counted here, so an expected 0 means that the cell is left
        // bare, not merely without a background.
        if (x == 5 && y == 5) ++under;
        if (x == 6 && y == 5) under2 += name == "backgr";
    }
    // With the manager first, (5, 5) is still open cave when read and gets its tile. With the
    // writer first, the manager sees BreakableWall and lays a tile only if its background codes
    // include it, as in WallLevelTraits.
    EXPECT_EQ(under, c.backgroundUnderWall ? 1 : 0);
    EXPECT_EQ(under2, 1);   // the open cave beside it gets its background as usual
    // Later changes of the code leave the tiles as they are.
    const auto laid = tiles(*g);
    // Each case has one manager type, so one of these two lookups finds it and the other is
    // skipped.
    if (auto* m = g->obj("Manager").get<Map1Manager>()) m->array2D.set(5, 5, MapCell::Empty);
    if (auto* m = g->obj("Manager").get<WallLevelManager>()) m->array2D.set(5, 5, MapCell::Empty);
    g->run(5);
    EXPECT_EQ(tiles(*g), laid);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TileRuleOrder,
    ::testing::Values(OrderCase{"ManagerFirst", "Map1Manager", "Map1Writer", false, true},
                      OrderCase{"WallFirstNotBackground", "Map1Manager", "Map1Writer", true, false},
                      OrderCase{"WallFirstBackground", "WallLevelManager", "WallLevelWriter", true, true},
                      OrderCase{"ManagerFirstBackground", "WallLevelManager", "WallLevelWriter", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapManagerStart, OutlineTilesCanBeLeftOut) {
    auto g = levelGame(sf::Json::array({managerObject("WallLevelManager")}));
    g->run(1);
    std::map<std::string, int> count;
    for (const auto& [name, x, y] : tiles(*g)) ++count[name];
    // The expected numbers are tallied from the table itself, so they stay right if the map is
    // edited without changing its size.
    int edge = 0, rock = 0;
    for (int i = 0; i < maps::map1.size(); ++i) {
        edge += maps::map1.element(i) == int(MapCell::EdgeWall);
        rock += maps::map1.element(i) == int(MapCell::Rock);
    }
    // Indexing the map with an absent name inserts a zero, so a kind that was never laid reads as
    // 0.
    EXPECT_EQ(count["edgewall"], 0);
    EXPECT_EQ(count["wall"], rock);
    EXPECT_EQ(count["backgr"], 43 * 26 - edge - rock);
}

TEST(MapManagerStart, MissingLinksSkipTheirPartWithOneWarningEach) {
    auto g = levelGame(sf::Json::array({managerObject("Map1Manager", {{"backgr", "backgr"}})}));
    // Several frames are run so that a warning given per frame, and not once, would break the
    // counts of 1 below.
    g->run(3);
    Map1Manager& m = managerOf<Map1Manager>(*g);
    // The start positions are stored even when there is no player or camera object to move.
    EXPECT_EQ(m.pospl, (sf::Vec3{1, 16, -1}));
    EXPECT_EQ(m.poscamera, (sf::Vec3{9, 16, -12}));
    std::map<std::string, int> count;
    for (const auto& [name, x, y] : tiles(*g)) ++count[name];
    EXPECT_EQ(count["edgewall"] + count["wall"], 0);
    EXPECT_GT(count["backgr"], 0);
    const auto& lines = g->e().log().warnings();
    // Counts the log lines that contain the text, so the rest of a warning's wording may change
    // freely.
    auto seen = [&](const std::string& s) {
        int n = 0;
        for (const auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    };
    EXPECT_EQ(seen("\"edgewall\" is not set"), 1);
    EXPECT_EQ(seen("\"wall\" is not set"), 1);
    EXPECT_EQ(seen("no player is linked"), 1);
    EXPECT_EQ(seen("no camera is linked"), 1);
}

TEST(MapManagerDescribe, SharedFieldsAndLinksByName) {
    // Registration alone is enough to inspect a type; no scene is loaded and no manager is
    // created.
    TestGame g;
    registerTestTypes(g.registry);
    const sf::TypeInfo* t = g.registry.find("Map1Manager");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"pospl", "poscamera", "array2D"}) EXPECT_NE(t->field(f), nullptr) << f;
    for (const char* l : {"edgewall", "backgr", "wall", "player", "mcamera", "sw"}) {
        ASSERT_NE(t->field(l), nullptr) << l;
        EXPECT_TRUE(t->field(l)->link) << l;
    }
    // The board can be looked up by name like the other fields, but it must stay marked as not
    // settable.
    EXPECT_FALSE(t->field("array2D")->settable);
}

}  // namespace
}  // namespace stonefall
