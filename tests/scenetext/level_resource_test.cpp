/*
 * Checks the path from a level's text to the board: readLevelResource() splits the text into
 * items, and the hub turns them into cell codes, tiles and the player's place. A line of the text
 * is a column x and its items run upwards in y, on a board of 51 by 51 cells. The first tests call
 * the reader alone with a visitor; the others build a whole ScenetextGame, whose construction
 * already fills the board, and read the codes, objects and warnings it leaves. Faulty texts are
 * expected to give one warning and a board made from what could be read.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "scenetext/level_resource.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

int warnings(sf::Engine& e) { return int(e.log().warnings().size()); }

// The last line also ends in a line feed. The reader opens no column for it, so lines(51, ...) is
// exactly 51 columns.
std::string lines(int count, const std::string& line) {
    std::string t;
    for (int i = 0; i < count; ++i) t += line + "\n";
    return t;
}

// With an empty item this gives 50 commas and nothing else, which still counts as 51 items and so
// is a line of full length.
std::string row51(const std::string& item) {
    std::string r;
    for (int y = 0; y < 51; ++y) r += (y ? "," : "") + item;
    return r;
}

int countObjects(sf::Engine& e, const std::string& name) {
    int n = 0;
    for (const auto& o : e.objects())
        if (o->name == name) ++n;
    return n;
}

TEST(LevelResourceReader, VisitsColumnsThenRowsAndStripsLineEnds) {
    std::vector<std::string> seen;
    // The literal is split after the byte order mark because a hex escape takes in as many hex
    // digits as follow it; written in one piece, the 1 would become part of the last escape. The
    // mark must not end up in the first item, which is expected to be plain "1".
    const ResourceShape s = readLevelResource("\xEF\xBB\xBF" "1,0\r\n,9,3\n", [&](int x, int y, std::string_view item) {
        seen.push_back(std::to_string(x) + ":" + std::to_string(y) + "=" + std::string(item));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:0=1", "0:1=0", "1:0=", "1:1=9", "1:2=3"}));
    EXPECT_EQ(s.lines, 2);   // the final line feed opens no column
    // Line indexes in the shape count from 0. Both lines here are far below 51 items, and the
    // first of them is the one reported.
    EXPECT_EQ(s.firstShortLine, 0);
}

TEST(LevelResourceReader, NeverVisitsPastTheBoard) {
    // This makes 53 lines of 52 items, too many in both directions, so the visitor would see index
    // 51 or 52 if the reader did not stop at 50.
    std::string text = lines(53, row51("0") + ",9");
    int maxX = 0, maxY = 0;
    const ResourceShape s = readLevelResource(text, [&](int x, int y, std::string_view) {
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    });
    EXPECT_EQ(maxX, 50);
    EXPECT_EQ(maxY, 50);
    EXPECT_TRUE(s.tooManyLines);
    EXPECT_EQ(s.firstLongLine, 0);
    EXPECT_NE(describeShapeFault("csd8", s).find("csd8"), std::string::npos);
}

TEST(LevelResourceReader, AWholeTextHasNoFault) {
    EXPECT_EQ(describeShapeFault("x", readLevelResource(lines(51, row51("0")), [](int, int, std::string_view) {})),
              "");
}

// The items the hub knows, each compared as a whole: the code, and which tile it gets.
struct ItemCase {
    std::string item;
    ActCell code;
    const char* tile;   // nullptr: none
};

class HubItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(HubItem, WritesItsCodeAndTile) {
    const ItemCase& c = GetParam();
    ScenetextLevel level;
    // Four empty columns come first, then two commas put the item at y = 2 of column 4, and 48
    // more fill that line up to 50 commas. With 46 columns after it the text has 4 + 1 + 46 = 51
    // lines, so no shape warning can blur the result.
    std::string text = lines(4, row51("")) + "," + "," + c.item + std::string(48, ',') + "\n" + lines(46, row51(""));
    level.resource = text;
    ScenetextGame g(level);
    EXPECT_EQ(g.at(4, 2), c.code);
    EXPECT_EQ(warnings(g.e()), 0);
    // The other cells hold empty items, which lay no tile, so whatever is counted here comes from
    // the one item under test.
    int tiles = countObjects(g.e(), "backgr") + countObjects(g.e(), "edgewall") + countObjects(g.e(), "wall");
    if (!c.tile) {
        EXPECT_EQ(tiles, 0);
        return;
    }
    ASSERT_EQ(tiles, 1);
    ASSERT_EQ(countObjects(g.e(), c.tile), 1);
    const sf::SceneObject* t = g.e().find(c.tile);
    EXPECT_EQ(t->position().x, 4);
    EXPECT_EQ(t->position().y, 2);
    EXPECT_EQ(t->position().z, std::string(c.tile) == "backgr" ? 0.0f : -1.0f);
}

// Items are compared as whole strings, not as numbers: "09" is not 9 and " 1" is not 1, and both
// leave an empty cell without a tile. The start item 3 lays floor under the player, while the
// laser items write a code but get no tile.
INSTANTIATE_TEST_SUITE_P(Items, HubItem,
                         ::testing::Values(ItemCase{"0", ActCell::Empty, "backgr"},
                                           ItemCase{"1", ActCell::EdgeWall, "edgewall"},
                                           ItemCase{"9", ActCell::Rock, "wall"},
                                           ItemCase{"3", ActCell::Player, "backgr"},
                                           ItemCase{"6", ActCell::LaserRight, nullptr},
                                           ItemCase{"7", ActCell::LaserDown, nullptr},
                                           ItemCase{"8", ActCell::LaserLeft, nullptr},
                                           ItemCase{"09", ActCell::Empty, nullptr},
                                           ItemCase{" 1", ActCell::Empty, nullptr},
                                           ItemCase{"2", ActCell::Empty, nullptr},
                                           ItemCase{"", ActCell::Empty, nullptr}), test_support::CaseName());

TEST(Hub, LastStartItemPlacesPlayerAndCamera) {
    ScenetextLevel level;
    level.picture = {"#####",
                     "#..@#",
                     "#@..#",
                     "#####"};
    // With this offset the bottom row is y = 7 and the left column x = 10, so the two start items
    // are at (11, 8) and (13, 9). Columns are read from left to right, which makes the one at x =
    // 13 the last; both cells keep the Player code.
    level.x0 = 10;
    level.y0 = 7;
    ScenetextGame g(level);
    EXPECT_EQ(g.at(11, 8), ActCell::Player);
    EXPECT_EQ(g.at(13, 9), ActCell::Player);
    EXPECT_TRUE(g.hub().pospl == (sf::Vec3{13, 9, -2}));
    EXPECT_TRUE(g.player().position() == (sf::Vec3{13, 9, -2}));
    EXPECT_TRUE(g.e().find("Main Camera")->position() == (sf::Vec3{9, 9, -12}));
    // The border of a picture 5 wide and 4 high has 5 + 5 + 2 + 2 = 14 cells, and the 3 by 2
    // inside has 6, the two start cells included.
    EXPECT_EQ(countObjects(g.e(), "edgewall"), 14);
    EXPECT_EQ(countObjects(g.e(), "backgr"), 6);
}

TEST(Hub, WithoutStartItemThePlayerKeepsItsScenePlace) {
    ScenetextLevel level;
    level.picture = {"###", "#.#", "###"};
    ScenetextGame g(level);
    // The player object stays where the scene put it and pospl takes over that place, but no cell
    // gets a Player code, as the scan below confirms.
    EXPECT_TRUE(g.hub().pospl == (sf::Vec3{1, 1, -1}));
    EXPECT_TRUE(g.e().find("Main Camera")->position() == (sf::Vec3{0, 0, -12}));
    for (int x = 0; x < 51; ++x)
        for (int y = 0; y < 51; ++y) ASSERT_NE(g.at(x, y), ActCell::Player);
}

TEST(Hub, WallTilesPickTheirSpritesFromWallar) {
    ScenetextLevel level;
    level.picture = {"xxxxxxxxxxxxxxxxxxxx"};
    ScenetextGame g(level);
    std::set<std::string> sprites;
    for (const auto& o : g.e().objects())
        if (o->name == "wall") sprites.insert(o->sprite->sprite);
    EXPECT_GT(sprites.size(), 1u);
    // rfind with position 0 is a test for the prefix: each sprite is one of the "wall..."
    // variants, and the bare name "wall" must not be left on a tile.
    for (const auto& s : sprites) EXPECT_EQ(s.rfind("wall", 0), 0u) << s;
    EXPECT_EQ(sprites.count("wall"), 0u);
}

TEST(Hub, OutsideTheBoardReadsEdgeWallAndIgnoresWrites) {
    ScenetextLevel level;
    level.picture = {"."};
    ScenetextGame g(level);
    // The first index past the edge is 51. Both writes have to vanish, since the reads below
    // expect EdgeWall and not the Stone that was written.
    g.hub().array2D.set(51, 0, ActCell::Stone);
    g.hub().array2D.set(-1, 3, ActCell::Stone);
    EXPECT_EQ(g.at(51, 0), ActCell::EdgeWall);
    EXPECT_EQ(g.at(0, -1), ActCell::EdgeWall);
    EXPECT_EQ(g.at(-1, 3), ActCell::EdgeWall);
}

// Faulty resources: one warning naming it, the board built from what there is.
struct FaultCase {
    const char* what;
    std::optional<std::string> text;   // nullopt: no resource at all
    const char* mentions;
};

class HubResourceFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HubResourceFault, OneWarningNamingTheResource) {
    const FaultCase& c = GetParam();
    ScenetextLevel level;
    level.sceneName = "csd8";
    if (c.text)
        level.resource = *c.text;
    else
        level.noResource = true;
    ScenetextGame g(level);
    ASSERT_EQ(warnings(g.e()), 1) << c.what;
    const std::string& line = g.e().log().warnings().back();
    EXPECT_NE(line.find("\"csd8\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.mentions), std::string::npos) << line;
    // The warning comes while the level is built. Five more frames show that running does not
    // repeat it.
    g.run(5);
    EXPECT_EQ(warnings(g.e()), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, HubResourceFault,
                         ::testing::Values(FaultCase{"missing", std::nullopt, "no level resource"},
                                           FaultCase{"empty", std::string(), "has 1 lines"},
                                           FaultCase{"few lines", lines(3, row51("1")), "has 3 lines"},
                                           FaultCase{"short line", lines(50, row51("0")) + "0,0\n", "line 51"},
                                           FaultCase{"long line", row51("0") + ",1\n" + lines(50, row51("0")),
                                                     "line 1 has more"},
                                           FaultCase{"extra lines", lines(52, row51("0")), "more than 51 lines"},
                                           FaultCase{"over the size limit",
                                                     std::string(kMaxLevelResourceBytes + 1, '0'), "over the limit"}),
                         test_support::CaseName());

TEST(Hub, ShortTextKeepsWhatItHas) {
    ScenetextLevel level;
    // The second item of the second line is the start item, which puts the player at x = 1, y = 1.
    // Column 2 is absent from the text and stays Empty.
    level.resource = "1,1\n1,3\n";
    ScenetextGame g(level);
    EXPECT_EQ(g.at(0, 1), ActCell::EdgeWall);
    EXPECT_EQ(g.at(1, 1), ActCell::Player);
    EXPECT_EQ(g.at(2, 0), ActCell::Empty);
}

}  // namespace
}  // namespace stonefall::testing
