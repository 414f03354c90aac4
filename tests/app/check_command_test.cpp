// `stonefall check`: the game's own content passes; each fault planted in a small folder is
// reported with its file and place; scenes only named are listed apart.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runner.hpp"
#include "app_support.hpp"

namespace {

using app_test::Result;
using app_test::TempDir;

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

TEST(CheckCommand, TheBuiltProgramChecksTheDefaultContent) {
    Result r = app_test::runBinary({"check", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
}

// One scene per fault, so that each is found on its own.
class BrokenContent : public ::testing::Test {
protected:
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
        dir.write("templates/shared.json", R"({"templates": [{"name": "Ghost", "sprite": "ghostly"}]})");
    }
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
    ASSERT_NE(missing, std::string::npos) << o;
    EXPECT_NE(o.find("\"azt7\" named at " + (dir.path() / "scenes/Main.json").string() + ": /objects/1/button/onClick/0/op",
                     missing),
              std::string::npos)
        << o;
    EXPECT_NE(o.find("4 problems, 1 missing scene"), std::string::npos) << o;
}

TEST_F(BrokenContent, ScenesOnlyNamedDoNotFailTheCheck) {
    for (const char* s : {"scenes/nolook.json", "scenes/badlink.json", "scenes/badtype.json", "templates/shared.json"})
        std::filesystem::remove(dir.path() / s);
    Result r = check({"--content", dir.str()});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\"azt7\""), std::string::npos) << r.out;
}

TEST(CheckCommand, AFileThatDoesNotParseIsAProblemAndAMissingFolderIsUsage) {
    TempDir dir;
    dir.write("scenes/Main.json", "{\"name\": \"Main\",\n \"objects\": [}");
    Result bad = check({"--content", dir.str()});
    EXPECT_EQ(bad.code, 1) << bad.out << bad.err;
    EXPECT_NE(bad.out.find("Main.json"), std::string::npos) << bad.out;
    EXPECT_EQ(check({"--content", (dir.path() / "nowhere").string()}).code, 2);
    EXPECT_EQ(check({"--frobnicate"}).code, 2);
}

}  // namespace
