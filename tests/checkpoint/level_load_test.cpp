// Building a checkpoint board at level load: from the level text and from the save-point
// snapshot, the objects made from templates, the level statics counted and the player and
// camera put on the start cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/pause_menu.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// Every template field the load can use, each a plain object with a sprite of its own name.
const std::vector<std::string> kTemplateNames = {
    "diamPurple", "seiv",      "stone",     "grass",         "zmei_7",    "zmei_8",     "box",
    "mine",       "shipleft",  "sunduk",    "shipright",     "defzmei_7", "defzmei_8",  "sundukkey",
    "Grizz",      "doorkey",   "doordefobject", "defobject", "richar",    "breakwall2", "breakwall",
    "szhip",      "telega",    "box2",      "boxTnt"};

// What each code of the level text makes, as the game's template table has it.
struct TokenCase {
    // Kept as text because the load matches tokens literally; a number here could not tell "5"
    // from "05".
    const char* token;
    PlrCell code;
    // Serves as template name, hub field, sprite and name of the created object. It does not
    // identify an entry on its own, since tokens 62 and 64 both make "richar".
    const char* templ;
    // The z an object gets from the level text. It differs from the snapshot's z only for the two
    // chests, tokens 15 and 30, which stand at -3 from the text and at -2 from the snapshot.
    float zText;
    float zSnapshot;
};
// An entry's index picks its cell through cellOfCase, so at most 31 entries fit before x passes
// 31, the last column. A new entry also needs its template in kTemplateNames; otherwise the level
// does not supply it and createdObjects does not see it.
const TokenCase kTemplateTokens[] = {
    {"2", PlrCell::Diamond, "diamPurple", -2, -2},
    {"4", PlrCell::SavePoint, "seiv", -5, -5},
    {"5", PlrCell::Stone, "stone", -1, -1},
    {"6", PlrCell::Soil, "grass", -5, -5},
    {"7", PlrCell::HorizontalSnake, "zmei_7", -2, -2},
    {"8", PlrCell::VerticalSnake, "zmei_8", -2, -2},
    {"9", PlrCell::Box, "box", -2, -2},
    {"11", PlrCell::Mine, "mine", -5, -5},
    {"14", PlrCell::SpikeLeft, "shipleft", -5, -5},
    {"15", PlrCell::DiamondChest, "sunduk", -3, -2},
    {"16", PlrCell::SpikeRight, "shipright", -5, -5},
    {"27", PlrCell::ArenaHorizontalSnake, "defzmei_7", -1, -1},
    {"28", PlrCell::ArenaVerticalSnake, "defzmei_8", -1, -1},
    {"30", PlrCell::KeyChest, "sundukkey", -3, -2},
    {"37", PlrCell::Bear, "Grizz", -1, -1},
    {"44", PlrCell::Lock, "doorkey", -1, -1},
    {"45", PlrCell::ArenaDoor, "doordefobject", -1, -1},
    {"46", PlrCell::ArenaTrigger, "defobject", -1, -1},
    {"62", PlrCell::Knight, "richar", -1, -1},
    {"64", PlrCell::KnightMirrored, "richar", -1, -1},
    {"65", PlrCell::BlastableWall, "breakwall2", -1, -1},
    {"66", PlrCell::BreakableWall, "breakwall", -1, -1},
    {"69", PlrCell::SpikeTrap, "szhip", -1, -1},
    {"75", PlrCell::Cart, "telega", -1, -1},
    {"91", PlrCell::HeavyBox, "box2", -2, -2},
    {"93", PlrCell::TntBox, "boxTnt", -2, -2},
};
// Doubles as the expected number of created objects, as an entry makes exactly one.
constexpr int kTemplateTokenCount = int(std::size(kTemplateTokens));

struct Cell {
    int x, y;
    // Lets Cell be a map key, ordered by x and then by y. That is also the order in which the
    // level text is read, so the last of several cells in the map is the last one the load meets.
    bool operator<(const Cell& o) const { return std::pair(x, y) < std::pair(o.x, o.y); }
};

// A 32 x 32 level text of "0" with the given tokens placed.
std::string textWith(const std::map<Cell, std::string>& tokens, const std::string& eol = "\n") {
    std::string text;
    // One line of text is one column of the board: x picks the line and y the token within it.
    // Cell (4, 9) is therefore the tenth token of the fifth line.
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            // The comma goes before a token, not after it, so 32 tokens have 31 commas. A trailing
            // comma would add an empty token at the end of the line.
            if (y) text += ',';
            auto it = tokens.find({x, y});
            // A cell missing from the map becomes "0", while a cell mapped to "" is written as an
            // empty token. The test of unknown tokens needs that difference.
            text += it == tokens.end() ? "0" : it->second;
        }
        // Follows the last line as well; tests that want a text without a final line end cut it
        // off afterwards.
        text += eol;
    }
    return text;
}

// A level with every template set, except those named in `unset`.
CheckpointLevel levelWithTemplates(const std::string& text, const std::vector<std::string>& unset = {}) {
    CheckpointLevel level;
    level.levelText = text;
    for (const std::string& name : kTemplateNames) {
        // Skips both the template and the hub field that refers to it, so the hub has nothing set
        // under that name.
        if (std::find(unset.begin(), unset.end(), name) != unset.end()) continue;
        level.templates.push_back({{"name", name}, {"sprite", name}});
        level.hubFields[name] = name;
    }
    return level;
}

std::string str(sf::Vec3 v) {
    // std::to_string prints six decimals, so 1 becomes "1.000000". Positions can then be compared
    // as plain strings, and a failed check prints readable coordinates; differences too small for
    // six decimals are lost.
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

bool isTemplateName(const std::string& name) {
    // An exact match on the whole name, which keeps scene objects such as "Player" and "Main
    // Camera" out of the results.
    return std::find(kTemplateNames.begin(), kTemplateNames.end(), name) != kTemplateNames.end();
}

// Positions of the live objects made from templates, by template name.
std::multimap<std::string, std::string> createdObjects(CheckpointGame& g) {
    // A multimap, because one template can make many objects. Entries with equal names stay in
    // insertion order, so comparing two results with == also compares the order of objects made
    // from the same template.
    std::multimap<std::string, std::string> out;
    for (const auto& o : g.e().objects())
        if (isTemplateName(o->name)) out.emplace(o->name, str(o->position()));
    return out;
}

std::vector<std::string> warningsAbout(CheckpointGame& g, const std::string& word) {
    std::vector<std::string> out;
    // A plain substring search. Callers looking for a template put the quotes into the word, so
    // that "stone" matches only as a complete quoted name.
    for (const std::string& w : g.e().log().warnings())
        if (w.find(word) != std::string::npos) out.push_back(w);
    return out;
}

std::vector<std::string> snapshotFlagLines(CheckpointGame& g) {
    std::vector<std::string> out;
    // Only a line that consists of nothing but the word counts. The tests expect one such line per
    // load: "False" when the board comes from the text, "True" when it comes from the snapshot.
    for (const std::string& l : g.e().log().lines())
        if (l == "True" || l == "False") out.push_back(l);
    return out;
}

// Each template token at its own cell: (1 + i, 2 + i % 7).
Cell cellOfCase(int i) { return {1 + i, 2 + i % 7}; }

class CheckpointLoad : public ::testing::Test {
protected:
    // The counters, the snapshot board and its flag are statics that outlive a CheckpointGame, so
    // a test must not start with what an earlier one left.
    void SetUp() override { resetCheckpointStatics(); }
    // Cleared again afterwards, so that a raised PauseScript::ft or a filled snapshot does not
    // reach tests outside this fixture that run in the same process.
    void TearDown() override { resetCheckpointStatics(); }
};

// ---------------------------------------------------------------------------------------------
// The token table, from the text and from the snapshot.

TEST_F(CheckpointLoad, EveryTemplateTokenMakesItsObjectAtItsCellAndTextDepth) {
    std::map<Cell, std::string> tokens;
    // Entry 9, the chest with token "15", lands at (10, 2 + 9 % 7) = (10, 4). Since x grows with
    // the index, no two entries share a cell.
    for (int i = 0; i < kTemplateTokenCount; ++i) tokens[cellOfCase(i)] = kTemplateTokens[i].token;
    CheckpointGame g(levelWithTemplates(textWith(tokens)));

    auto made = createdObjects(g);
    // Checked before the positions, so that an extra object shows up too; the loop below only
    // proves that the expected ones are there.
    EXPECT_EQ(int(made.size()), kTemplateTokenCount);
    for (int i = 0; i < kTemplateTokenCount; ++i) {
        const TokenCase& c = kTemplateTokens[i];
        const Cell cell = cellOfCase(i);
        SCOPED_TRACE(std::string("token ") + c.token);
        EXPECT_EQ(g.at(cell.x, cell.y), c.code);
        const std::string where = str({float(cell.x), float(cell.y), c.zText});
        auto [first, last] = made.equal_range(c.templ);
        // Exactly one object of the template must stand at this place. For "richar" the range
        // holds two objects, at (19, 6) and (20, 7), and the position tells them apart.
        EXPECT_EQ(std::count_if(first, last, [&](const auto& kv) { return kv.second == where; }), 1)
            << c.templ << " expected at " << where;
    }
    EXPECT_TRUE(g.e().log().warnings().empty());
    EXPECT_EQ(snapshotFlagLines(g), std::vector<std::string>{"False"});
}

TEST_F(CheckpointLoad, EveryTableCodeOfTheSnapshotMakesItsObjectAtSnapshotDepth) {
    for (int i = 0; i < kTemplateTokenCount; ++i) {
        const Cell cell = cellOfCase(i);
        PauseScript::arraysec2D.set(cell.x, cell.y, kTemplateTokens[i].code);
    }
    // Row 20 is clear of the table's cells, which lie in rows 2 to 8, so the player's code
    // overwrites none of them.
    PauseScript::arraysec2D.set(20, 20, PlrCell::Player);
    // Selects the snapshot path. It has to be set before the game is built, because the load
    // happens during construction.
    PauseScript::ft = true;
    // The level text is not read at all on this path.
    CheckpointGame g(levelWithTemplates(textWith({{{0, 0}, "5"}, {{0, 1}, "2"}, {{0, 2}, "3"}})), false);

    auto made = createdObjects(g);
    EXPECT_EQ(int(made.size()), kTemplateTokenCount);
    for (int i = 0; i < kTemplateTokenCount; ++i) {
        const TokenCase& c = kTemplateTokens[i];
        const Cell cell = cellOfCase(i);
        SCOPED_TRACE(std::string("code ") + c.token);
        EXPECT_EQ(g.at(cell.x, cell.y), c.code);
        const std::string where = str({float(cell.x), float(cell.y), c.zSnapshot});
        auto [first, last] = made.equal_range(c.templ);
        EXPECT_EQ(std::count_if(first, last, [&](const auto& kv) { return kv.second == where; }), 1)
            << c.templ << " expected at " << where;
    }
    // The text has a stone here, a diamond at (0, 1) and a start at (0, 2). Empty cells and a
    // player at (20, 20) show that none of the three was used.
    EXPECT_EQ(g.at(0, 0), PlrCell::Empty);
    EXPECT_EQ(g.at(0, 1), PlrCell::Empty);
    EXPECT_EQ(str(g.hub().pospl), str({20, 20, -1}));
    EXPECT_EQ(snapshotFlagLines(g), std::vector<std::string>{"True"});
}

TEST_F(CheckpointLoad, TokensOutsideTheTableLeaveTheCellEmptyAndMakeNothing) {
    // Exact text only: no trimming, no number parsing; codes that exist but have no token too.
    const std::vector<std::string> unknown = {"5 ", " 5", "05", "+5", "5.0", "0x5", "",   "-1", "256", "10",
                                              "12", "13", "17", "19", "20", "25",  "43", "49", "54", "59",
                                              "63", "71", "77", "84", "96", "\t5", "3 ", " 3", "S",  "five"};
    std::map<Cell, std::string> tokens;
    // The tokens take x from 0 to 29 in row 10, so the list has room for two more before it leaves
    // the board.
    for (std::size_t i = 0; i < unknown.size(); ++i) tokens[{int(i), 10}] = unknown[i];
    tokens[{3, 3}] = "0";
    tokens[{4, 4}] = "1";
    CheckpointGame g(levelWithTemplates(textWith(tokens)));

    for (std::size_t i = 0; i < unknown.size(); ++i)
        EXPECT_EQ(g.at(int(i), 10), PlrCell::Empty) << "token \"" << unknown[i] << "\"";
    EXPECT_EQ(g.at(3, 3), PlrCell::Empty);
    // The wall is a known token that makes no object, which is why createdObjects can still be
    // expected to be empty below.
    EXPECT_EQ(g.at(4, 4), PlrCell::Wall);
    EXPECT_TRUE(createdObjects(g).empty());
    // " 3" and "3 " are not the player's start either.
    EXPECT_EQ(str(g.hub().pospl), str({1, 1, -1}));
    EXPECT_TRUE(g.e().log().warnings().empty());
}

// ---------------------------------------------------------------------------------------------
// The player's start cell.

struct StartCase {
    const char* name;
    // The order in this list has no effect, as the cells pass through a sorted map before they
    // become text.
    std::vector<Cell> starts;   // cells holding "3", in any order
    Cell expected;              // where the player and the camera end up
};

TEST_F(CheckpointLoad, TheLastStartInReadingOrderPlacesPlayerAndCamera) {
    // Reading order goes by x first and y second. Of (5, 3) and (2, 7) the first wins because 5 is
    // the later line, although its y is smaller; of (9, 1) and (9, 0), on the same line, the later
    // token wins.
    const StartCase cases[] = {
        {"one start", {{6, 9}}, {6, 9}},
        {"later column wins", {{5, 3}, {2, 7}}, {5, 3}},
        {"higher row of one column wins", {{4, 9}, {4, 2}}, {4, 9}},
        {"three starts", {{2, 30}, {9, 1}, {9, 0}}, {9, 1}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<Cell, std::string> tokens;
        for (Cell s : c.starts) tokens[s] = "3";
        CheckpointGame g(levelWithTemplates(textWith(tokens)));
        // The player stands at z -1 and the camera takes the same x and y at z -12.
        const sf::Vec3 at{float(c.expected.x), float(c.expected.y), -1};
        EXPECT_EQ(str(g.hub().pospl), str(at));
        EXPECT_EQ(str(g.game().obj("Player").position()), str(at));
        EXPECT_EQ(str(g.hub().poscamera), str({at.x, at.y, -12}));
        EXPECT_EQ(str(g.game().obj("Main Camera").position()), str({at.x, at.y, -12}));
        // Every start stays a player cell, and the player is at rest where he starts.
        for (Cell s : c.starts) EXPECT_EQ(g.at(s.x, s.y), PlrCell::Player);
        g.run(3);
        EXPECT_EQ(str(g.game().obj("Player").position()), str(at));
    }
}

TEST_F(CheckpointLoad, WithoutAStartThePlayerStaysWhereTheSceneHasHim) {
    CheckpointGame g(levelWithTemplates(textWith({{{5, 5}, "5"}})));
    EXPECT_EQ(str(g.hub().pospl), str({1, 1, -1}));
    EXPECT_EQ(str(g.game().obj("Player").position()), str({1, 1, -1}));
    // The camera is not centred on the player here: without a start cell it keeps its own scene
    // position, (0, 0), while the player is at (1, 1).
    EXPECT_EQ(str(g.game().obj("Main Camera").position()), str({0, 0, -12}));
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) EXPECT_NE(g.at(x, y), PlrCell::Player) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// The level statics counted at load.

TEST_F(CheckpointLoad, TextCountsDiamondsSnakesAndBearsOnTopOfPriorValues) {
    // Values different from zero, so that adding to a counter can be told from overwriting it.
    plrScrpt::vsegoFiolCoint = 10;
    plrScrpt::zmdefcount = 4;
    plrScrpt::grzdefcount = 1;
    plrScrpt::fiolCoinAmount = 6;
    plrScrpt::key = 2;
    std::map<Cell, std::string> tokens = {
        {{1, 1}, "2"},  {{1, 2}, "2"},  {{2, 1}, "2"},  {{3, 7}, "2"},  {{30, 30}, "2"}, {{4, 4}, "15"},
        {{5, 4}, "15"}, {{6, 6}, "27"}, {{7, 6}, "27"}, {{8, 6}, "28"}, {{9, 9}, "37"},  {{10, 9}, "37"},
        {{11, 1}, "30"}, {{12, 1}, "7"}, {{13, 1}, "8"},   // neither counted
    };
    // The false goes with statics prepared before construction: the values set above have to reach
    // the load for the sums below to hold.
    CheckpointGame g(levelWithTemplates(textWith(tokens)), false);
    // Five diamonds and two diamond chests make 7. The key chest adds nothing, nor do the plain
    // snakes 7 and 8 add to the snake count, which gets 3 from two 27s and one 28.
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 10 + 7);
    EXPECT_EQ(plrScrpt::zmdefcount, 4 + 3);
    EXPECT_EQ(plrScrpt::grzdefcount, 1 + 2);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 6);
    EXPECT_EQ(plrScrpt::key, 2);

    // A second load of the same level (no retry, no snapshot) counts afresh, never twice.
    CheckpointGame again(levelWithTemplates(textWith(tokens)), false);
    // The statics belong to the class, not to a game, so this load meets the 17 left by the first
    // one. A result of 7 means it started from zero; key and fiolCoinAmount fall back to 0 in the
    // same way.
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 7);
    EXPECT_EQ(plrScrpt::zmdefcount, 3);
    EXPECT_EQ(plrScrpt::grzdefcount, 2);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    EXPECT_EQ(plrScrpt::key, 0);
}

TEST_F(CheckpointLoad, SnapshotCountsSnakesAndBearsButNotDiamonds) {
    plrScrpt::vsegoFiolCoint = 9;
    plrScrpt::zmdefcount = 2;
    plrScrpt::grzdefcount = 5;
    const std::pair<Cell, PlrCell> snapshot[] = {
        {{1, 1}, PlrCell::Diamond},  {{2, 1}, PlrCell::DiamondChest},       {{3, 1}, PlrCell::Diamond},
        {{4, 5}, PlrCell::ArenaHorizontalSnake}, {{9, 5}, PlrCell::ArenaHorizontalSnake},
        {{5, 5}, PlrCell::ArenaVerticalSnake},   {{6, 6}, PlrCell::Bear},   {{7, 7}, PlrCell::Player},
    };
    for (auto [c, code] : snapshot) PauseScript::arraysec2D.set(c.x, c.y, code);
    PauseScript::ft = true;
    // The text holds a diamond and an arena snake as bait: had it been read, the counts would be
    // 10 and 6 instead of 9 and 5.
    CheckpointGame g(levelWithTemplates(textWith({{{20, 20}, "2"}, {{21, 20}, "27"}})), false);
    // The two diamonds and the chest on the snapshot are not added, so the total set before the
    // load stands.
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 9);
    EXPECT_EQ(plrScrpt::zmdefcount, 2 + 3);
    EXPECT_EQ(plrScrpt::grzdefcount, 5 + 1);
}

// ---------------------------------------------------------------------------------------------
// The snapshot path.

TEST_F(CheckpointLoad, SnapshotKeepsMarksAndCodesWithoutATemplateAndMakesNothingForThem) {
    // Includes 10 and 200, given as bare numbers. A snapshot keeps such a code as it is, whereas
    // the text token "10" leaves its cell empty.
    const PlrCell kept[] = {PlrCell::Wall,          PlrCell::RedDiamond,     PlrCell::GreenDiamond,
                            PlrCell::Reserved17,    PlrCell::BlastMark,      PlrCell::Reserved20,
                            PlrCell::HitMark,       PlrCell::Door,           PlrCell::RemoveMark,
                            PlrCell::CarryLeftMark, PlrCell::CarryRightMark, PlrCell::DestroyMark,
                            PlrCell::ChainMark,     PlrCell::KnightLowerHalf, PlrCell::TrapHitMark,
                            PlrCell::BearDoor,      PlrCell::HookLeftMark,
                            PlrCell::HookRightMark, PlrCell::SpreadingWaterLeft, PlrCell::WaterEndMark,
                            PlrCell::SpreadingWaterRight, PlrCell(10), PlrCell(200)};
    for (std::size_t i = 0; i < std::size(kept); ++i) PauseScript::arraysec2D.set(int(i), 12, kept[i]);
    PauseScript::ft = true;
    CheckpointGame g(levelWithTemplates(textWith({})), false);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        EXPECT_EQ(g.at(int(i), 12), kept[i]) << "code " << int(kept[i]);
    EXPECT_TRUE(createdObjects(g).empty());
    EXPECT_TRUE(g.e().log().warnings().empty());
}

// A drop falling when the snapshot was taken does not come back: its code goes with it.
TEST_F(CheckpointLoad, SnapshotDropsNoCodeOfADropItCannotRestore) {
    PauseScript::arraysec2D.set(4, 9, PlrCell::Drop);
    PauseScript::ft = true;
    CheckpointGame g(levelWithTemplates(textWith({})), false);
    // Unlike the marks in the test above, this code does not survive the load, so no cell is left
    // occupied by a drop that has no object.
    EXPECT_EQ(g.at(4, 9), PlrCell::Empty);
    EXPECT_TRUE(createdObjects(g).empty());
}

TEST_F(CheckpointLoad, SnapshotOrangeDiamondBecomesASpikeAndABatCellABear) {
    PauseScript::arraysec2D.set(3, 4, PlrCell::OrangeDiamond);
    PauseScript::arraysec2D.set(8, 2, PlrCell::Bear);
    PauseScript::ft = true;
    CheckpointGame g(levelWithTemplates(textWith({})), false);
    auto made = createdObjects(g);
    // The orange diamond yields the same object at the same depth as code 14, "shipleft" at z -5,
    // and the bear's cell is counted like one from the text.
    EXPECT_EQ(made, (std::multimap<std::string, std::string>{{"Grizz", str({8, 2, -1})},
                                                             {"shipleft", str({3, 4, -5})}}));
    EXPECT_EQ(plrScrpt::grzdefcount, 1);
}

TEST_F(CheckpointLoad, SnapshotPlacesThePlayerOnTheLastPlayerCellAndTheCameraWithHim) {
    // A snapshot taken on the save point: the save point's cell holds the player.
    PauseScript::arraysec2D.set(4, 6, PlrCell::Player);
    // Comes after (4, 6) in reading order because 11 is the later column, so this cell places the
    // player. The order of the set calls does not matter.
    PauseScript::arraysec2D.set(11, 3, PlrCell::Player);
    PauseScript::arraysec2D.set(11, 2, PlrCell::Soil);
    PauseScript::ft = true;
    CheckpointGame g(levelWithTemplates(textWith({{{11, 3}, "4"}, {{2, 2}, "3"}})), false);
    EXPECT_EQ(str(g.hub().pospl), str({11, 3, -1}));
    EXPECT_EQ(str(g.game().obj("Player").position()), str({11, 3, -1}));
    EXPECT_EQ(str(g.game().obj("Main Camera").position()), str({11, 3, -12}));
    EXPECT_EQ(g.at(4, 6), PlrCell::Player);
    EXPECT_EQ(g.at(11, 3), PlrCell::Player);
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    // Only the soil makes an object. The text's "4" at (11, 3) would have added a "seiv", so its
    // absence shows again that the text is ignored.
    EXPECT_EQ(createdObjects(g), (std::multimap<std::string, std::string>{{"grass", str({11, 2, -5})}}));
}

// ---------------------------------------------------------------------------------------------
// Line ends and byte-order marks.

TEST_F(CheckpointLoad, CrlfAndByteOrderMarkLoadLikePlainLineFeeds) {
    // Objects in the first cell and in the top row, where a stray byte would spoil the token.
    const std::map<Cell, std::string> tokens = {{{0, 0}, "5"},   {{0, 31}, "2"},  {{7, 31}, "15"},
                                                {{31, 31}, "5"}, {{31, 0}, "37"}, {{12, 31}, "3"},
                                                {{5, 5}, "27"}};
    const std::string lf = textWith(tokens, "\n");
    CheckpointGame plain(levelWithTemplates(lf));
    // A copy of the board, to be compared with the boards of the variants built later.
    const PlrBoard board = plain.hub().array2D;
    const auto objects = createdObjects(plain);
    const int diamonds = plrScrpt::vsegoFiolCoint, snakes = plrScrpt::zmdefcount, bears = plrScrpt::grzdefcount;
    // Seven tokens but six objects, as the player's start makes none. ASSERT stops the test here,
    // because a wrong reference would make the comparisons below meaningless.
    ASSERT_EQ(objects.size(), 6u);
    ASSERT_EQ(board.get(12, 31), PlrCell::Player);

    std::string crlfNoFinal = textWith(tokens, "\r\n");
    // Drops just the "\n" of the final "\r\n".
    crlfNoFinal.resize(crlfNoFinal.size() - 1);   // the last line ends in a lone carriage return
    const std::pair<const char*, std::string> variants[] = {
        {"CRLF", textWith(tokens, "\r\n")},
        {"BOM + LF", "\xEF\xBB\xBF" + lf},
        {"BOM + CRLF", "\xEF\xBB\xBF" + textWith(tokens, "\r\n")},
        {"CRLF, no final line feed", crlfNoFinal},
        {"LF, no final line feed", lf.substr(0, lf.size() - 1)},
    };
    for (const auto& [name, text] : variants) {
        SCOPED_TRACE(name);
        // The counters add to what is already there, so a variant starts from zero like the plain
        // load it is compared with.
        resetCheckpointStatics();
        CheckpointGame g(levelWithTemplates(text));
        EXPECT_TRUE(g.hub().array2D == board);
        EXPECT_EQ(g.picture(0, 0, 32, 32), plain.picture(0, 0, 32, 32));
        EXPECT_EQ(createdObjects(g), objects);
        EXPECT_EQ(str(g.hub().pospl), str({12, 31, -1}));
        EXPECT_EQ(plrScrpt::vsegoFiolCoint, diamonds);
        EXPECT_EQ(plrScrpt::zmdefcount, snakes);
        EXPECT_EQ(plrScrpt::grzdefcount, bears);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Texts of the wrong size.

std::string lines(int count, const std::string& line, bool finalLf) {
    std::string t;
    // The last line gets its line feed only if finalLf is set; earlier lines get one in any case.
    for (int i = 0; i < count; ++i) t += line + (i + 1 < count || finalLf ? "\n" : "");
    return t;
}

std::string row(int count, const std::string& token) {
    std::string r;
    // Puts commas between tokens only: row(3, "5") gives "5,5,5".
    for (int i = 0; i < count; ++i) r += (i ? "," : "") + token;
    return r;
}

struct SizeCase {
    const char* name;
    std::string text;
    // True means exactly one warning for the whole text, however many cells are missing; false
    // means none.
    bool warns;
    int stones;   // stones made
};

TEST_F(CheckpointLoad, ShortTextsWarnOnceAndLeaveTheMissingCellsEmpty) {
    // Column 4 with only 20 tokens, all stones.
    std::string shortColumn;
    for (int x = 0; x < 32; ++x) shortColumn += (x == 4 ? row(20, "5") : row(32, "0")) + "\n";
    // Too little text warns and too much does not. Thirty-one tokens a line warn, but the same
    // line with a trailing comma does not, since the empty token after the comma counts as the
    // 32nd. Both make 32 * 31 = 992 stones.
    const SizeCase cases[] = {
        // (An empty text string stands for "use the picture" in the fixture: a lone mark is empty.)
        {"only a byte-order mark", "\xEF\xBB\xBF", true, 0},
        {"only a line feed", "\n", true, 0},
        {"one line", row(32, "5"), true, 32},
        {"31 lines", lines(31, row(32, "5"), false), true, 31 * 32},
        {"31 lines and a line feed", lines(31, row(32, "5"), true), true, 31 * 32},
        {"a short column", shortColumn, true, 20},
        {"31 tokens a line", lines(32, row(31, "5"), true), true, 32 * 31},
        {"a trailing comma ends in an empty token", lines(32, row(31, "5") + ",", true), false, 32 * 31},
        {"32 lines, no final line feed", lines(32, row(32, "5"), false), false, 32 * 32},
        {"32 lines and a line feed", lines(32, row(32, "5"), true), false, 32 * 32},
        {"a 33rd line is ignored", lines(32, row(32, "0"), true) + row(32, "5") + "\n" + row(32, "5"), false, 0},
        {"tokens after the 32nd are ignored", lines(32, row(32, "0") + ",5,5", true), false, 0},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(levelWithTemplates(c.text));
        EXPECT_EQ(int(createdObjects(g).count("stone")), c.stones);
        const auto& warnings = g.e().log().warnings();
        if (c.warns) {
            // ASSERT rather than EXPECT, because the next line reads warnings[0], which must
            // exist.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("levels/test"), std::string::npos) << warnings[0];
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // Whatever is missing reads as empty, and the level plays on.
        EXPECT_EQ(g.at(31, 31), c.stones == 32 * 32 ? PlrCell::Stone : PlrCell::Empty);
        // Nothing is checked after this; the run only has to get through on a board with missing
        // cells.
        g.run(5);
    }
}

TEST_F(CheckpointLoad, AHubWithoutALevelTextWarnsOnceAndLeavesTheBoardEmpty) {
    CheckpointLevel level = levelWithTemplates(textWith({}));
    // Takes the text away again: the helper supplied one, and the null field leaves the hub
    // without it.
    level.hubFields["textFile"] = nullptr;
    CheckpointGame g(level);
    ASSERT_EQ(g.e().log().warnings().size(), 1u);
    EXPECT_NE(g.e().log().warnings()[0].find("no level text"), std::string::npos) << g.e().log().warnings()[0];
    // The picture draws an empty cell as a dot, so 32 rows of 32 dots cover the whole board.
    EXPECT_EQ(g.picture(0, 0, 32, 32), std::vector<std::string>(32, std::string(32, '.')));
    g.run(5);
}

// ---------------------------------------------------------------------------------------------
// Templates the scene data left unset.

TEST_F(CheckpointLoad, AnUnsetTemplateKeepsItsCodeMakesNothingAndWarnsOnce) {
    const std::map<Cell, std::string> tokens = {{{1, 1}, "5"},  {{2, 1}, "5"},  {{3, 1}, "5"}, {{4, 4}, "2"},
                                                {{5, 5}, "62"}, {{6, 5}, "64"}, {{7, 7}, "9"}};
    // Three stone cells lack a template, and so do the two knights, which share "richar".
    CheckpointGame g(levelWithTemplates(textWith(tokens), {"stone", "richar"}));
    EXPECT_EQ(g.at(1, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(5, 5), PlrCell::Knight);
    EXPECT_EQ(g.at(6, 5), PlrCell::KnightMirrored);
    EXPECT_EQ(createdObjects(g), (std::multimap<std::string, std::string>{{"box", str({7, 7, -2})},
                                                                          {"diamPurple", str({4, 4, -2})}}));
    // Five cells without an object give two warnings: one per template, not per cell or per code.
    EXPECT_EQ(g.e().log().warnings().size(), 2u);
    EXPECT_EQ(warningsAbout(g, "\"stone\"").size(), 1u);
    EXPECT_EQ(warningsAbout(g, "\"richar\"").size(), 1u);
    g.run(5);
}

TEST_F(CheckpointLoad, AnUnsetTemplateOnTheSnapshotPathWarnsOnceToo) {
    PauseScript::arraysec2D.set(2, 2, PlrCell::Bear);
    PauseScript::arraysec2D.set(3, 2, PlrCell::Bear);
    PauseScript::ft = true;
    CheckpointGame g(levelWithTemplates(textWith({}), {"Grizz"}), false);
    EXPECT_EQ(g.at(2, 2), PlrCell::Bear);
    EXPECT_EQ(g.at(3, 2), PlrCell::Bear);
    EXPECT_TRUE(createdObjects(g).empty());
    // Two bears share the missing template, so a single warning is expected, the same rule as for
    // the level text.
    EXPECT_EQ(warningsAbout(g, "\"Grizz\"").size(), 1u);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
    // Still counted: the bear's cell is there, whether or not its object could be made.
    EXPECT_EQ(plrScrpt::grzdefcount, 2);
}

}  // namespace
