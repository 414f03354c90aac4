// `stonefall check`: the game's own content passes; each fault planted in a small folder is
// reported with its file and place; scenes only named are listed apart.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/runner.hpp"
#include "platform/engine.hpp"
#include "app_support.hpp"

namespace {

using app_test::Result;
using app_test::TempDir;

// Runs the command line inside the test process with "check" put in front of the arguments. Both
// streams are captured, so a failed expectation can print the report. The tests below rely on
// three exit codes: 0 for no problems, 1 for problems found, 2 for wrong usage.
Result check(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::vector<std::string> all = {"check"};
    all.insert(all.end(), args.begin(), args.end());
    Result r;
    r.code = stonefall::commandLine(all, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

TEST(CheckCommand, TheGamesContentPasses) {
    Result r = check({"--content", STONEFALL_CONTENT_DIR});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("problems:"), std::string::npos) << r.out;
}

// Starts the real executable, so the way from the process's arguments to its exit code is covered
// too; the in-process helper skips that part.
TEST(CheckCommand, TheBuiltProgramChecksTheDefaultContent) {
    Result r = app_test::runBinary({"check", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// One scene per fault, so that each is found on its own.
class BrokenContent : public ::testing::Test {
protected:
    // "rock" is the one look defined, so the sprite in Main passes while those in nolook and
    // shared fail. Main itself holds no problem: its button names the level azt7, for which no
    // scene is written here. The order of the objects matters, because the expected places name
    // them by their index from 0.
    void SetUp() override {
        dir.write("looks.json", R"({"rock": {"glyph": "o"}})");
        dir.write("scenes/Main.json", R"({"name": "Main", "buildIndex": 0, "objects": [
            {"name": "Menu", "behaviours": [{"type": "UIManag"}]},
            {"name": "Go", "ui": true, "button": {"onClick": [{"object": "Menu", "op": "azt7"}]}},
            {"name": "Rock", "sprite": "rock"}]})");
        dir.write("scenes/nolook.json", R"({"name": "nolook", "buildIndex": 1, "objects": [
            {"name": "Odd", "sprite": "nothingLikeThis"}]})");
        dir.write("scenes/badlink.json", R"({"name": "badlink", "buildIndex": 2, "objects": [
            {"name": "Menu", "behaviours": [{"type": "UIManag"}]},
            {"name": "Go", "ui": true, "button": {"onClick": [{"object": "Nobody", "op": "menu"}]}}]})");
        dir.write("scenes/badtype.json", R"({"name": "badtype", "buildIndex": 3, "objects": [
            {"name": "Thing", "behaviours": [{"type": "NoSuchBehaviour"}]}]})");
        // No scene uses this template, so its fault can be found only if templates are checked in
        // their own right.
        dir.write("templates/shared.json", R"({"templates": [{"name": "Ghost", "sprite": "ghostly"}]})");
    }
    // gtest builds a new fixture for each test, so files removed by one test are still there for
    // the next.
    TempDir dir;
};

TEST_F(BrokenContent, EachPlantedFaultIsReportedWithItsFileAndPlace) {
    Result r = check({"--content", dir.str()});
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    const std::string& o = r.out;
    EXPECT_NE(o.find("nolook.json: /objects/0/sprite: the sprite \"nothingLikeThis\" has no look"), std::string::npos)
        << o;
    EXPECT_NE(o.find("shared.json: /templates/0/sprite: the sprite \"ghostly\" has no look"), std::string::npos) << o;
    EXPECT_NE(o.find("badlink.json: /objects/1/button/onClick/0"), std::string::npos) << o;
    EXPECT_NE(o.find("\"Nobody\""), std::string::npos) << o;
    EXPECT_NE(o.find("badtype.json: /objects/0"), std::string::npos) << o;
    EXPECT_NE(o.find("NoSuchBehaviour"), std::string::npos) << o;
    // The level a button names is listed apart, with the place that names it.
    auto missing = o.find("missing scenes");
    // Stops here if the heading is absent, as the position is the starting point of the next
    // search.
    ASSERT_NE(missing, std::string::npos) << o;
    // Searching from the heading on proves that the name stands in the list of missing scenes and
    // not among the problems above it.
    EXPECT_NE(o.find("\"azt7\" named at " + (dir.path() / "scenes/Main.json").string() + ": /objects/1/button/onClick/0/op",
                     missing),
              std::string::npos)
        << o;
    // The four problems are the two sprites, the link to Nobody and the unknown type; the missing
    // scene is azt7. An exact count also catches a fault reported twice or a false one.
    EXPECT_NE(o.find("4 problems, 1 missing scene"), std::string::npos) << o;
}

TEST_F(BrokenContent, ScenesOnlyNamedDoNotFailTheCheck) {
    // Takes away all four faulty files. Main still names azt7, so a missing scene is the one thing
    // left to report.
    for (const char* s : {"scenes/nolook.json", "scenes/badlink.json", "scenes/badtype.json", "templates/shared.json"})
        std::filesystem::remove(dir.path() / s);
    Result r = check({"--content", dir.str()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\"azt7\""), std::string::npos) << r.out;
}

TEST(CheckCommand, AFileThatDoesNotParseIsAProblemAndAMissingFolderIsUsage) {
    TempDir dir;
    // The array opened on the second line is closed by a brace, which makes the text invalid JSON.
    dir.write("scenes/Main.json", "{\"name\": \"Main\",\n \"objects\": [}");
    Result bad = check({"--content", dir.str()});
    EXPECT_EQ(bad.code, 1) << bad.out << bad.err;
    EXPECT_NE(bad.out.find("Main.json"), std::string::npos) << bad.out;
    // A folder that does not exist and an unknown option both give 2, apart from the 1 that bad
    // content gives.
    EXPECT_EQ(check({"--content", (dir.path() / "nowhere").string()}).code, 2);
    EXPECT_EQ(check({"--frobnicate"}).code, 2);
}

// The level data of the game's content, each copy broken in one place: the problem names the
// file, and the line and column of a text.
namespace levels {

// The items of a level text, line by line; edited in place, written back as it was read.
struct Grid {
    // Lines may differ in length, which lets a case drop or add an item or a whole line.
    std::vector<std::vector<std::string>> lines;
    explicit Grid(const std::string& text) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> items;
            std::istringstream l(line);
            for (std::string item; std::getline(l, item, ',');) items.push_back(item);
            lines.push_back(items);
        }
    }
    std::string text() const {
        std::string out;
        for (const auto& l : lines) {
            for (std::size_t i = 0; i < l.size(); ++i) out += (i ? "," : "") + l[i];
            out += '\n';
        }
        return out;
    }
    // The 1-based column of item `item` (from 1) of line `line` (from 1).
    int column(int line, int item) const {
        // Each earlier item adds its own length and one comma. With a first item one character
        // wide, item 2 is at 1 + 1 + 1 = 3. An edit to an earlier item can move the result, so
        // cases ask for the column after editing.
        int c = 1;
        for (int i = 0; i + 1 < item; ++i) c += int(lines[std::size_t(line - 1)][std::size_t(i)].size()) + 1;
        return c;
    }
    // Both numbers count from 1 and are not checked, so the item must exist.
    std::string& at(int line, int item) { return lines[std::size_t(line - 1)][std::size_t(item - 1)]; }
};

struct Case {
    const char* what;
    const char* file;                                       // under text/
    std::function<std::string(Grid&)> breakIt;              // edits the grid; gives the place expected
};

std::string place(const char* file, Grid& g, int line, int item) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(g.column(line, item)) + ": ";
}

TEST(CheckCommand, BrokenLevelDataIsReportedWithItsFileLineAndColumn) {
    // azt1: a checkpoint level text, its start at line 3, item 2. lasers: a scene-text resource,
    // its start at line 2, item 2. secondhub: the second hub's resource, its start at line 7,
    // item 31.
    const std::vector<Case> cases = {
        {"a token the checkpoint reader does not know", "levels/azt1.txt",
         [](Grid& g) {
             g.at(1, 5) = "x";
             return place("levels/azt1.txt", g, 1, 5) + "\"x\" is no code of a level text";
         }},
        {"a code that is no level-text token", "levels/azt1.txt",
         [](Grid& g) {
             g.at(10, 1) = "12";
             return place("levels/azt1.txt", g, 10, 1) + "\"12\" is no code";
         }},
        {"a short line", "levels/azt1.txt",
         [](Grid& g) {
             g.lines[4].pop_back();
             return std::string("levels/azt1.txt:5:") + std::to_string(g.column(5, 31) + int(g.at(5, 31).size())) +
                    ": the line has 31 items; it needs 32";
         }},
        {"a line too few", "levels/azt1.txt",
         [](Grid& g) {
             g.lines.pop_back();
             return std::string("levels/azt1.txt: has 31 lines; a level text has 32");
         }},
        {"a second start", "levels/azt1.txt",
         [](Grid& g) {
             g.at(3, 3) = "3";
             return place("levels/azt1.txt", g, 3, 3) + "a second player's start (the first at line 3, column " +
                    std::to_string(g.column(3, 2)) + ")";
         }},
        {"a start walled in", "levels/azt1.txt",
         [](Grid& g) {
             g.at(2, 2) = g.at(4, 2) = g.at(3, 1) = g.at(3, 3) = "1";
             return place("levels/azt1.txt", g, 3, 2) + "the player's start (2, 1) of plrScrpt is walled in";
         }},
        {"an item the scene-text reader does not know", "lasers.txt",
         [](Grid& g) {
             g.at(20, 7) = "5";
             return place("lasers.txt", g, 20, 7) + "\"5\" is no code of a level resource";
         }},
        {"an item with a space", "lasers.txt",
         [](Grid& g) {
             g.at(20, 7) = " 0";
             return place("lasers.txt", g, 20, 7) + "\" 0\" is no code";
         }},
        {"a long line", "lasers.txt",
         [](Grid& g) {
             g.lines[2].push_back("0");
             return place("lasers.txt", g, 3, 52) + "the line has 52 items; it needs 51, one for each row (the rest";
         }},
        {"a line too many", "lasers.txt",
         [](Grid& g) {
             g.lines.push_back(g.lines.back());
             return std::string("lasers.txt:52:1: a line past the 51th is not read");
         }},
        {"no start", "lasers.txt",
         [](Grid& g) {
             g.at(2, 2) = "0";
             return std::string("lasers.txt: places no player");
         }},
        {"a number no rule knows on the second hub's board", "secondhub.txt",
         [](Grid& g) {
             g.at(12, 12) = "12";
             return place("secondhub.txt", g, 12, 12) + "\"12\" is no code of a level resource";
         }},
        {"the second hub's start without the player", "secondhub.txt",
         [](Grid& g) {
             // The place is still known with the code gone, so this start is not found by looking
             // for a 3, unlike in the lasers case above, where no place can be given.
             g.at(7, 31) = "0";
             return place("secondhub.txt", g, 7, 31) + "the player's start (6, 30) of Level2Manager holds code 0";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // A fresh copy for each case keeps one edit from showing up in the next.
        std::filesystem::copy(STONEFALL_CONTENT_DIR, dir.path() / "content", std::filesystem::copy_options::recursive);
        const auto file = dir.path() / "content" / "text" / c.file;
        Grid g(app_test::slurp(file));
        // Must run before the text is written, since it both edits the grid and gives the expected
        // message.
        const std::string expected = c.breakIt(g);
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the check reads it.
        std::ofstream(file, std::ios::binary) << g.text();
        Result r = check({"--content", (dir.path() / "content").string()});
        EXPECT_EQ(r.code, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(expected), std::string::npos) << "expected: " << expected << "\n" << r.out;
    }
}

TEST(CheckCommand, AnObjectPlacedOnThePlayersStartIsReported) {
    // A gun placed by hand on the laser level's start writes its code there at its start.
    TempDir dir;
    std::filesystem::copy(STONEFALL_CONTENT_DIR, dir.path() / "content", std::filesystem::copy_options::recursive);
    const auto scene = dir.path() / "content" / "scenes" / "lasers.json";
    sf::Json data = sf::Json::parse(app_test::slurp(scene));
    data["objects"].push_back({{"name", "OnTheStart"}, {"from", "gunDown"}, {"position", {1, 1, -1}}});
    std::ofstream(scene) << data.dump(1);
    Result r = check({"--content", (dir.path() / "content").string()});
    EXPECT_EQ(r.code, 1) << r.out;
    // The text still has the player's 3 in that cell. The 7 appears only once the scene has run a
    // frame, so reading the text alone would not find this.
    EXPECT_NE(r.out.find("lasers.txt:2:3: the player's start (1, 1) of Act1LevManager holds code 7 after the first "
                         "frame, not the player (3)"),
              std::string::npos)
        << r.out;
}

}  // namespace levels

}  // namespace
