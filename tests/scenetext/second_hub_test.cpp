/*
 * Feeds board texts and small pictures to the second hub and checks what it stores, which tiles it
 * lays and how it answers input. In a text each line is a column and each item a row, and reading
 * ends with a warning at the first item that cannot be used. The walking tests follow a step
 * through its two halves: the cell codes change at once, pospl goes to the middle and then to the
 * target, and the player's object glides after it. The camera, pause and push tests build on that
 * same step.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenetext/push.hpp"
#include "scenetext/second_hub.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"
#include "support/pause_flag.hpp"
#include "support/second_hub_fixture.hpp"

namespace stonefall::testing {
namespace {

using namespace second_hub;

// Joins count copies of item, so lineOf(3, "9") gives "9,9,9". The comma goes in front of each
// item but the first, which leaves no empty item at the end.
std::string lineOf(int count, const std::string& item) {
    std::string r;
    for (int y = 0; y < count; ++y) r += (y ? "," : "") + item;
    return r;
}

// --- Reading the resource ---------------------------------------------------------------

TEST(Level2Resource, AWholeResourceFillsTheBoardWithATileForEveryCell) {
    // Every cell gets its own number: walls at the border, some inner walls, and numbers no
    // rule knows, which are stored as they are.
    std::string text;
    // The first rule that matches wins: (11, 3) has the sum 14 and becomes 9, although its product
    // 33 would also fit the rule for 110. Inner cells can hold 1 as well, as (1, 4) does with 7 %
    // 6, so the border alone does not give the number of edge walls and the loop further down
    // counts them.
    auto numberAt = [](int x, int y) {
        if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) return 1;
        if ((x + y) % 7 == 0) return 9;
        if ((x * y) % 11 == 0) return 110;
        if ((x + 2 * y) % 13 == 0) return -5;
        return (x * 3 + y) % 6;   // 0 to 5: air, border wall, box, player, stone, mine
    };
    // One line of text is one column of the board, with x as the line and y as the item. The
    // numbers are not symmetric, (2, 3) is 3 and (3, 2) is 5, so a reader that swapped the two
    // would fail.
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) text += (y ? "," : "") + std::to_string(numberAt(x, y));
        text += '\n';
    }
    Level2Game g({text});
    int walls = 0, edges = 0;
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) {
            ASSERT_EQ(g.at(x, y), numberAt(x, y)) << x << "," << y;
            walls += numberAt(x, y) == 9;
            edges += numberAt(x, y) == 1;
        }
    EXPECT_EQ(g.tiles("wall"), walls);
    EXPECT_EQ(g.tiles("edgewall"), edges);
    EXPECT_EQ(g.tiles("backgr"), kSide * kSide - walls - edges);
    // Each tile stands on its own cell at depth 0, and the tile matches the number there.
    for (const auto& o : g.e().objects()) {
        if (o->name != "wall" && o->name != "edgewall" && o->name != "backgr") continue;
        const sf::Vec3 p = o->position();
        EXPECT_EQ(p.z, 0.0f);
        const int n = numberAt(int(p.x), int(p.y));
        EXPECT_EQ(o->name, n == 9 ? "wall" : n == 1 ? "edgewall" : "backgr") << p.x << "," << p.y;
    }
    EXPECT_EQ(g.warnings(), 0) << g.allWarnings();
}

struct TextCase {
    const char* what;
    std::string text;
};

class Level2ResourceText : public ::testing::TestWithParam<TextCase> {};

// Line ends, spaces and signs around the numbers do not change what is read.
TEST_P(Level2ResourceText, ReadsCompletely) {
    const TextCase& c = GetParam();
    Level2Game g({c.text});
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) ASSERT_EQ(g.at(x, y), x == 7 && y == 3 ? -4 : 9) << c.what << " " << x << "," << y;
    EXPECT_EQ(g.tiles("wall") + g.tiles("backgr"), kSide * kSide) << c.what;
    EXPECT_EQ(g.warnings(), 0) << c.what << ": " << g.allWarnings();
}

// Builds a board of 9s with -4 at column 7, row 3. The sign is written out and pad stands on both
// sides of the number, so with " \t" an item reads " \t+9 \t". The last line gets its lineEnd only
// when finalEnd is set.
std::string wholeText(const std::string& lineEnd, bool finalEnd, const std::string& pad = "") {
    std::string t;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) t += (y ? "," : "") + pad + (x == 7 && y == 3 ? "-4" : "+9") + pad;
        if (x < kSide - 1 || finalEnd) t += lineEnd;
    }
    return t;
}

INSTANTIATE_TEST_SUITE_P(Texts, Level2ResourceText,
                         ::testing::Values(TextCase{"final line feed", wholeText("\n", true)},
                                           TextCase{"no final line feed", wholeText("\n", false)},
                                           TextCase{"carriage returns", wholeText("\r\n", true)},
                                           TextCase{"spaces and tabs", wholeText("\n", true, " \t")}), test_support::CaseName());

TEST(Level2Resource, ParsesDecimalIntegersOnly) {
    // Blanks and a carriage return around the number are dropped, but a blank inside it, as in "-
    // 1" or "1 2", is refused. The number has to use up the whole item and fit 32 bits: 2147483647
    // is read and 2147483648 is not. An item without digits gives no value rather than 0.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},          {"501", 501},       {" -12 ", -12},     {"+5", 5},          {"3\r", 3},
        {"007", 7},        {"-2147483648", INT32_MIN},             {"2147483647", INT32_MAX},
        {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
        {"0x1", std::nullopt}, {"1.0", std::nullopt}, {"- 1", std::nullopt}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"9a", std::nullopt}};
    for (const auto& [item, want] : cases) EXPECT_EQ(parseBoardNumber(item), want) << '"' << item << '"';
}

TEST(Level2Resource, StopsAtTheFirstItemThatIsNoNumber) {
    std::string text;
    for (int x = 0; x < kSide; ++x) text += (x == 2 ? lineOf(4, "9") + ",wall," + lineOf(45, "9") : lineOf(kSide, "9")) + "\n";
    Level2Game g({text});
    // Two whole columns, then the first four rows of the third; the rest stays empty, untiled.
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) ASSERT_EQ(g.at(x, y), x < 2 || (x == 2 && y < 4) ? 9 : 0) << x << "," << y;
    EXPECT_EQ(g.tiles("wall"), 2 * kSide + 4);
    EXPECT_EQ(g.tiles("backgr"), 0);
    ASSERT_EQ(g.warnings(), 1) << g.allWarnings();
    const std::string w = g.allWarnings();
    EXPECT_NE(w.find("\"l2test\""), std::string::npos) << w;
    EXPECT_NE(w.find("line 3, item 5"), std::string::npos) << w;
}

TEST(Level2Resource, AFiftyFirstLineOrRowIsOffTheBoard) {
    // The surplus line is made of 1s, which the board of 9s does not contain, so even one stray
    // item would show up as an edge wall. What was read before the stop stays on the board.
    Level2Game lines({wholeText("\n", true) + lineOf(kSide, "1") + "\n"});
    EXPECT_EQ(lines.at(kSide - 1, kSide - 1), 9);
    EXPECT_EQ(lines.tiles("wall") + lines.tiles("backgr"), kSide * kSide);
    EXPECT_EQ(lines.tiles("edgewall"), 0);
    ASSERT_EQ(lines.warnings(), 1);
    EXPECT_NE(lines.allWarnings().find("line 51, item 1"), std::string::npos) << lines.allWarnings();

    Level2Game rows({lineOf(kSide + 1, "1") + "\n" + lineOf(kSide, "9") + "\n"});
    EXPECT_EQ(rows.at(0, kSide - 1), 1);
    EXPECT_EQ(rows.at(1, 0), 0);   // reading stopped before the second line
    EXPECT_EQ(rows.tiles("edgewall"), kSide);
    EXPECT_EQ(rows.tiles("wall"), 0);
    EXPECT_NE(rows.allWarnings().find("line 1, item 51"), std::string::npos) << rows.allWarnings();
}

TEST(Level2Resource, AShortLineLetsTheNextGoOnInItsRows) {
    // 48 items in the first line: the second line fills rows 48 and 49 of column 1 and is then
    // off the board.
    Level2Game g({lineOf(48, "9") + "\n" + lineOf(kSide, "1") + "\n" + lineOf(kSide, "9") + "\n"});
    // The end of a line moves on the column but does not set the row back. After 48 items the
    // second line starts at column 1, row 48, stores two 1s and reaches row 50 with its third
    // item, which is off the board. That gives two warnings, one for the short line and one for
    // the item that ended the reading.
    EXPECT_EQ(g.at(0, 47), 9);
    EXPECT_EQ(g.at(0, 48), 0);
    EXPECT_EQ(g.at(1, 0), 0);
    EXPECT_EQ(g.at(1, 48), 1);
    EXPECT_EQ(g.at(1, 49), 1);
    EXPECT_EQ(g.at(2, 0), 0);
    EXPECT_EQ(g.tiles("wall"), 48);
    EXPECT_EQ(g.tiles("edgewall"), 2);
    const std::string w = g.allWarnings();
    EXPECT_NE(w.find("line 1 has 48 items"), std::string::npos) << w;
    EXPECT_NE(w.find("line 2, item 3"), std::string::npos) << w;
}

TEST(Level2Resource, ALastLineMayBeShort) {
    // No line follows that a short last line could shift, so its ten items fill rows 0 to 9 of
    // column 1, the rest stays 0 and there is no warning.
    Level2Game g({lineOf(kSide, "9") + "\n" + lineOf(10, "1")});
    EXPECT_EQ(g.at(1, 9), 1);
    EXPECT_EQ(g.at(1, 10), 0);
    EXPECT_EQ(g.tiles("edgewall"), 10);
    EXPECT_EQ(g.warnings(), 0) << g.allWarnings();
}

TEST(Level2Resource, WithoutItsResourceTheBoardIsEmptyAndThePlayerStillPlaced) {
    Level2Game g({std::nullopt});
    for (int x = 0; x < kSide; ++x)
        for (int y = 0; y < kSide; ++y) ASSERT_EQ(g.at(x, y), 0);
    EXPECT_EQ(g.tiles("backgr") + g.tiles("wall") + g.tiles("edgewall"), 0);
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {6, 30, -1}));
    EXPECT_TRUE(sf::sameSpot(g.e().find("Main Camera")->position(), {9, 30, -12}));
    EXPECT_EQ(g.warnings(), 1) << g.allWarnings();
}

TEST(Level2Resource, MissingTemplatesLeaveTheCodesAndWarnOnceEach) {
    Level2Scene s{wholeText("\n", true)};
    s.withTemplates = false;
    // The codes must be stored even when no tile can be made. 2499 cells want a wall here, yet
    // that template is reported once.
    s.hubFields = {{"wall", nullptr}, {"edgewall", nullptr}, {"backgr", nullptr}};
    Level2Game g(s);
    EXPECT_EQ(g.at(7, 3), -4);
    EXPECT_EQ(g.at(10, 10), 9);
    EXPECT_EQ(g.warnings(), 2) << g.allWarnings();   // wall and backgr; no 1 in this text
}

// --- Start ------------------------------------------------------------------------------

TEST(Level2Start, PlayerAndCameraAtTheirFixedPlacesAndTheStartCellUntouched) {
    Level2Game g({pocketAroundStart({"xxxxxxx", "x.....x", "x.....x", "xxxxxxx"})});
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {6, 30, -1}));
    EXPECT_TRUE(sf::sameSpot(g.hub().pospl, {6, 30, -1}));
    EXPECT_TRUE(sf::sameSpot(g.e().find("Main Camera")->position(), {9, 30, -12}));
    EXPECT_TRUE(g.hub().almove);
    g.run(2);
    // The hub does not mark the player's start cell; the resource's number stays there.
    EXPECT_EQ(g.at(6, 30), 0);
    EXPECT_FALSE(g.e().sound().paused);
}

TEST(Level2Start, TheFirstStepLeavesTheStartCellEmpty) {
    Level2Game g({pocketAroundStart({"xxxxxxx", "x.....x", "x..@..x", "xxxxxxx"})});
    EXPECT_EQ(g.at(6, 30), 3);
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.at(6, 30), 0);
    EXPECT_EQ(g.at(7, 30), 3);
}

// --- Walk -------------------------------------------------------------------------------

// The start cell (6, 30) with `right` to its right and `below` under that cell.
std::string stepRight(char right, char below) {
    // The left edge of the picture is x = 3, so the fifth character of a row stands for x = 7:
    // right lands on (7, 30) and below on (7, 29). Starting with a std::string makes + join the
    // characters; on a bare literal it would move a pointer.
    return pocketAroundStart({"xxxxxxx", "x.....x", std::string("x..") + '.' + right + ".x",
                              std::string("xxxx") + below + "xx"});
}

TEST(Level2Walk, EntersAirDiamondsWebsAndChestsOnly) {
    const std::string enter = ".dwc";
    const std::string refuse = "#x@BSMh~|-=gepLG";
    for (char ch : enter + refuse) {
        Level2Game g({stepRight(ch, 'x')});
        g.hold("d");
        g.run(1);
        // A step first sets pospl to its middle, so after one frame 6.5 means that he has set off
        // and 6.0 that he was refused. A refused cell must also keep its own code.
        const bool entered = enter.find(ch) != std::string::npos;
        EXPECT_EQ(g.at(7, 30), entered ? 3 : legend().at(ch)) << ch;
        EXPECT_FLOAT_EQ(g.hub().pospl.x, entered ? 6.5f : 6.0f) << ch;
    }
}

TEST(Level2Walk, OnlyAirUnderTheTargetIsAir) {
    // Each half of a step has its own parameter, first and second, and flag is the hub member that
    // is false during the first half. Only '.' below the target gives right1 and right2; even a
    // web or a diamond counts as ground and gives the rz pair.
    struct Case {
        char below;
        const char* first;
        const char* second;
        bool SceneTextHub::*flag;
    };
    const Case cases[] = {{'.', "right1", "right2", &SceneTextHub::fg}, {'w', "rz1", "rz2", &SceneTextHub::fgf},
                          {'d', "rz1", "rz2", &SceneTextHub::fgf},      {'~', "rz1", "rz2", &SceneTextHub::fgf},
                          {'|', "rz1", "rz2", &SceneTextHub::fgf},      {'x', "rz1", "rz2", &SceneTextHub::fgf},
                          {'h', "rz1", "rz2", &SceneTextHub::fgf}};
    for (const Case& c : cases) {
        Level2Game g({stepRight('.', c.below)});
        g.hold("d");
        g.run(1);
        g.release("d");
        EXPECT_EQ(g.trueParam(), c.first) << c.below;
        EXPECT_FALSE(g.hub().*c.flag) << c.below;
        g.run(31);
        EXPECT_EQ(g.trueParam(), c.second) << c.below;
        EXPECT_TRUE(g.hub().fg && g.hub().fgf && g.hub().fgm) << c.below;
        g.settle();
        EXPECT_TRUE(sf::sameSpot(g.player().position(), {7, 30, -1})) << c.below;
    }
}

TEST(Level2Walk, ClimbsWithAlternatingPosesAndStaysInTheAir) {
    Level2Game g({pocketAroundStart({"xxxxxxx", "x.....x", "x.....x", "x.....x", "xxxxxxx"})});
    // Each pair holds the parameters of the first and the second half of one step. He goes from
    // row 30 to 31, to 32 and back to 31. The second step up starts with top2 where the first had
    // top1.
    const char* want[][2] = {{"top1", "topn"}, {"top2", "topn"}, {"bot1", "botn"}};
    const char* keys[] = {"w", "w", "s"};
    for (int s = 0; s < 3; ++s) {
        g.hold(keys[s]);
        g.run(1);
        g.release(keys[s]);
        EXPECT_EQ(g.trueParam(), want[s][0]) << s;
        g.run(31);
        EXPECT_EQ(g.trueParam(), want[s][1]) << s;
        g.settle();
    }
    EXPECT_EQ(g.hub().k, 3);
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {6, 31, -1}));
    g.run(120);   // no gravity: the step up ends in the air and stays there
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {6, 31, -1}));
    EXPECT_EQ(g.at(6, 31), 3);
}

TEST(Level2Walk, IdlePoseWhileAKeyIsHeldButNoSwipe) {
    // After a step right against a wall the key stays held; the idle pose still shows.
    Level2Game g({pocketAroundStart({"xxxxxxx", "x.....x", "x....xx", "xxxxxxx"})});
    g.hold("d");
    g.run(1);
    g.settle();
    g.run(2);
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {7, 30, -1}));
    EXPECT_EQ(g.trueParam(), "panimright");
    // With air below, no idle pose: the last parameter stays.
    Level2Game air({pocketAroundStart({"xxxxxxx", "x.....x", "x....xx", "xxxx.xx"})});
    air.hold("d");
    air.run(1);
    air.settle();
    air.run(2);
    EXPECT_EQ(air.trueParam(), "right2");
}

TEST(Level2Walk, PauseStopsNewStepsButNotTheSecondHalf) {
    Level2Game g({stepRight('.', 'x')});
    g.hold("d");
    g.run(1);
    g.release("d");
    // Only the flag is set and time runs on, so the step under way still gets its second half and
    // ends at (7, 30). The key held for five more frames starts nothing; once the flag is cleared,
    // one frame brings pospl to 7.5.
    pauseFlag(g) = true;
    g.run(31);
    EXPECT_EQ(g.trueParam(), "rz2");
    g.settle();
    g.hold("d");
    g.run(5);
    EXPECT_TRUE(sf::sameSpot(g.hub().pospl, {7, 30, -1}));
    pauseFlag(g) = false;
    g.run(1);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 7.5f);
}

TEST(Level2Walk, NoInputWhileAlmoveIsOffAndNoneForADeadPlayer) {
    Level2Scene s{stepRight('.', 'x')};
    s.hubFields = {{"almove", false}};
    Level2Game g(s);
    g.hold("d");
    g.run(3);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 6.0f);
    // The key stays down all the time, so nothing but the hub's state changes. enableInput leaves
    // almove off while dead is set. Called again after dead is cleared it turns almove on, and the
    // held key starts a step on the next frame.
    g.hub().dead = true;
    g.hub().enableInput();
    g.run(3);
    EXPECT_FALSE(g.hub().almove);
    g.hub().dead = false;
    g.hub().enableInput();
    g.run(1);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 6.5f);
}

// --- Camera -----------------------------------------------------------------------------

TEST(Level2Camera, FollowsThePlayersTargetInsideItsLimits) {
    struct Case {
        float x, y, camX, camY;
    };
    // The camera's x stays between 9 and 34 and its y does not go below 5. A player at (3, 30)
    // leaves it at x = 9, one at (45, 30) at x = 34, and (20, 2) gives (20, 5).
    const Case cases[] = {{3, 30, 9, 30}, {9, 12, 9, 12}, {20, 30, 20, 30}, {33.5f, 7, 33.5f, 7},
                          {34, 30, 34, 30}, {45, 30, 34, 30}, {20, 5, 20, 5}, {20, 2, 20, 5}};
    for (const Case& c : cases) {
        Level2Game g({std::string(wholeText("\n", true))});
        g.hub().pospl = {c.x, c.y, -1};
        g.player().setPosition(g.hub().pospl);
        g.run(1);
        EXPECT_TRUE(sf::sameSpot(g.hub().poscamera, {c.camX, c.camY, -12})) << c.x << "," << c.y;
        // poscamera is only the goal. The high speed lets the camera itself get there within four
        // frames, so that its real position can be compared too.
        g.hub().speed = 1000;
        g.run(4);
        EXPECT_TRUE(sf::sameSpot(g.e().find("Main Camera")->position(), {c.camX, c.camY, -12})) << c.x << "," << c.y;
    }
}

// --- Pushes through the shared push step ------------------------------------------------

TEST(Level2Push, AKickPushOnThisBoardMovesBlockAndPlayerInAnyFrameOrder) {
    for (bool shuffled : {false, true}) {
        Level2Scene s{pocketAroundStart({"xxxxxxxx", "x......x", "x..@..hx", "xxxxxxxx"})};
        s.shuffled = shuffled;
        s.objects = sf::Json::array(
            {{{"name", "Block"},
              {"position", {8, 30, -1}},
              {"behaviours", {{{"type", "TestLevel2Pusher"}, {"fields", {{"brd", "Hub"}, {"sw", "Sw"}}}}}}}});
        Level2Game g(s);
        // The player walks up to the block, then pushes it into the hollow beyond.
        g.hold("d");
        TestLevel2Pusher* block = g.game().obj("Block").get<TestLevel2Pusher>();
        // He starts at x = 6 and the block stands at 8, so a plain step to (7, 30) comes before
        // the push. The loop stops on the frame of the push, while kr1 and the cleared fgm can
        // still be seen; after settle only the moved codes are left to check.
        for (int i = 0; i < 600 && block->pushes == 0; ++i) g.run(1);
        EXPECT_EQ(g.trueParam(), "kr1") << shuffled;
        EXPECT_FALSE(g.hub().fgm) << shuffled;
        g.release("d");
        g.settle();
        EXPECT_EQ(g.at(8, 30), 3) << shuffled;
        EXPECT_EQ(g.at(9, 30), 4) << shuffled;
        EXPECT_EQ(g.at(7, 30), 0) << shuffled;
        EXPECT_TRUE(sf::sameSpot(g.player().position(), {8, 30, -1})) << shuffled;
        EXPECT_EQ(g.game().obj("Block").get<TestLevel2Pusher>()->pushes, 1) << shuffled;
    }
}

// --- The sample level -------------------------------------------------------------------

TEST(Level2Sample, TheSampleSceneLoadsAndWalks) {
    auto game = TestGame::withGameContent();
    game->e().loadSceneNow("secondhub");
    Level2Manager* hub = game->obj("LevManager").get<Level2Manager>();
    ASSERT_NE(hub, nullptr);
    // The hub does not write this 3 itself, so it has to be in the sample's own board.
    EXPECT_EQ(int(hub->array2D.get(6, 30)), 3);
    EXPECT_TRUE(game->e().log().warnings().empty());
    game->e().input().keyPress("d");
    game->run(120);
    EXPECT_GT(hub->pospl.x, 6.0f);
}

}  // namespace
}  // namespace stonefall::testing
