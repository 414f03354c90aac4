// The level exit: the star table against the record already stored, the record never lowered,
// the advertising calls in their order, the banner of an earlier level replaced at the next
// level's start, the exit firing once and only at rest, and the progress file surviving failed
// writes and corrupt contents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checkpoint/hit.hpp"
#include "shell/level_exit.hpp"
#include "shell/pause_menu.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;
using sf::Json;

namespace fs = std::filesystem;

namespace {

Json exitFields() {
    return {{"brd", "Player"}, {"ExitBlackScreen", "ExitBlackScreen"}, {"zv1", "zv1"}, {"zv2", "zv2"}, {"zv3", "zv3"}};
}

Json exitObject(int x, int y, Json fields = exitFields()) {
    return {{"name", "Exit"},
            {"position", {x, y, 0}},
            {"sprite", "exit"},
            {"behaviours", Json::array({{{"type", "ExitScript"}, {"fields", fields}}})}};
}

// A corridor with the player at (1, 1) and the exit at (exitX, 1). The exit screen starts hidden;
// zv1 starts shown, as the exit hides it itself.
CheckpointLevel corridor(int exitX, Json fields = exitFields()) {
    CheckpointLevel level;
    level.picture = {"######", "#@...#", "######"};
    level.objects = Json::array({
        exitObject(exitX, 1, fields),
        {{"name", "ExitBlackScreen"}, {"ui", true}, {"active", false}},
        {{"name", "zv1"}, {"ui", true}, {"parent", "ExitBlackScreen"}, {"sprite", "star"}},
        {{"name", "zv2"}, {"ui", true}, {"parent", "ExitBlackScreen"}, {"active", false}, {"sprite", "star"}},
        {{"name", "zv3"}, {"ui", true}, {"parent", "ExitBlackScreen"}, {"active", false}, {"sprite", "star"}},
    });
    return level;
}

class ExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCheckpointStatics();
        clearLevelStatics();
    }
    void TearDown() override {
        g.reset();
        resetCheckpointStatics();
        clearLevelStatics();
    }

    void start(const CheckpointLevel& level) { g = std::make_unique<CheckpointGame>(level); }
    sf::Engine& e() { return g->e(); }
    bool shown(const std::string& name) { return g->game().obj(name).activeSelf(); }
    std::vector<std::string> starLines() {
        std::vector<std::string> out;
        for (const auto& l : e().log().lines())
            if (l.rfind("zv", 0) == 0) out.push_back(l);
        return out;
    }
    const std::vector<std::string>& adCalls() { return e().headlessAds()->calls(); }
    // Walks with `key` held until the player stands still at column `x` (or input stops him).
    void walkTo(int x, const std::string& key) {
        g->hold(key);
        for (int i = 0; i < 600 && !(g->hub().pospl.x == float(x) && g->hub().atRest()); ++i) g->run(1);
        g->release(key);
        g->settle();
    }

    std::unique_ptr<CheckpointGame> g;
};

// One row of the star table, tried against every record the store may already hold.
struct StarCase {
    const char* what;
    int placed, collected, restores;
    const char* line;
    bool zv1, zv2, zv3;
    int stars;
    int coloured = 0;   // of `collected`, hand-placed coloured diamonds
};

const StarCase kStarCases[] = {
    {"all, no restore", 4, 4, 0, "zv123", true, true, true, 3},
    {"not all, restored", 4, 3, 1, "zv13", true, false, false, 1},
    {"all, restored", 4, 4, 2, "zv12", true, false, true, 2},
    {"not all, no restore", 4, 3, 0, "zv12", true, true, false, 2},
    {"no diamonds placed", 0, 0, 0, "zv123", true, true, true, 3},
    {"a coloured diamond taken as well", 4, 5, 0, "zv123", true, true, true, 3, 1},
    {"a coloured diamond in place of a purple one", 4, 4, 0, "zv12", true, true, false, 2, 1},
};

TEST_F(ExitTest, StarTableAgainstEveryEarlierRecord) {
    const int kNoRecord = -1;
    for (const StarCase& c : kStarCases) {
        for (int prior : {kNoRecord, 1, 2, 3}) {
            SCOPED_TRACE(std::string(c.what) + ", earlier record " + std::to_string(prior));
            resetCheckpointStatics();
            start(corridor(1));   // the player starts in the exit's cell, at rest
            if (prior != kNoRecord) e().prefs().setInt("Level", prior);
            e().events().clear();
            plrScrpt::vsegoFiolCoint = c.placed;
            plrScrpt::fiolCoinAmount = c.collected;
            plrScrpt::colouredTaken = c.coloured;
            PauseScript::checkpoint = c.restores;
            g->run(1);

            EXPECT_FALSE(g->hub().almove);
            EXPECT_TRUE(shown("ExitBlackScreen"));
            EXPECT_EQ(shown("zv1"), c.zv1);
            EXPECT_EQ(shown("zv2"), c.zv2);
            EXPECT_EQ(shown("zv3"), c.zv3);
            EXPECT_EQ(starLines(), (std::vector<std::string>{"zv1", c.line}));
            const int expected = std::max(prior, c.stars);
            EXPECT_EQ(e().prefs().getInt("Level", -99), expected);
            // Never lowered, not even for a moment: no write goes below what was there.
            for (const std::string& t : e().events().texts("prefs")) {
                const int written = std::stoi(t.substr(t.rfind(' ') + 1));
                EXPECT_GE(written, prior) << t;
            }
            if (prior >= c.stars && prior >= 2) {
                EXPECT_TRUE(e().events().texts("prefs").empty());
            }
            EXPECT_LE(e().events().texts("prefs").size(), 1u) << "one write at most";
        }
    }
}

// One write with the final stars: a game stopped between a first record of one and the stars
// would have kept only the one.
TEST_F(ExitTest, FirstCompletionOfALevelWithoutDiamondsWritesThreeStarsOnce) {
    start(corridor(1));
    g->run(1);
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 0);
    EXPECT_EQ(e().events().texts("prefs"), (std::vector<std::string>{"set Level 3"}));
    EXPECT_EQ(starLines(), (std::vector<std::string>{"zv1", "zv123"}));
    EXPECT_TRUE(shown("zv1") && shown("zv2") && shown("zv3"));
}

TEST_F(ExitTest, AdvertisingCallsInOrderAndTheInterstitialShownOnlyWhenLoaded) {
    for (bool loads : {true, false}) {
        SCOPED_TRACE(loads ? "interstitial loaded" : "interstitial not loaded");
        start(corridor(3));
        g->game().content.ads = {"app-7", "banner-unit-7", "full-unit-7"};
        e().headlessAds()->interstitialLoads = loads;
        g->run(1);
        EXPECT_FALSE(shown("zv1"));   // hidden at the start, whatever the scene data says
        EXPECT_EQ(adCalls(), (std::vector<std::string>{
                                 "pause-on-background true",
                                 "initialize app-7",
                                 "banner 1 create banner-unit-7 smart bottom",
                                 "banner 1 load child-directed=false",
                                 "interstitial 2 create full-unit-7",
                                 "interstitial 2 load child-directed=false",
                             }));
        const std::size_t before = adCalls().size();
        walkTo(3, "d");
        g->run(5);
        ASSERT_TRUE(shown("ExitBlackScreen"));
        std::vector<std::string> atExit(adCalls().begin() + long(before), adCalls().end());
        if (loads)
            EXPECT_EQ(atExit, (std::vector<std::string>{"interstitial 2 is-loaded true", "interstitial 2 show"}));
        else
            EXPECT_EQ(atExit, (std::vector<std::string>{"interstitial 2 is-loaded false"}));
        // The screen and the record do not depend on the advertisement.
        EXPECT_EQ(e().prefs().getInt("Level"), 3);
    }
}

TEST_F(ExitTest, TheBannerStaysAfterTheLevelAndTheNextLevelReplacesIt) {
    start(corridor(3));
    g->game().content.addScene("Menu", 1, Json{{"objects", Json::array()}});
    g->run(1);
    ASSERT_EQ(e().ads().currentBanner(), 1);
    ASSERT_EQ(e().ads().currentInterstitial(), 2);

    // Leaving the level for a menu keeps the banner on screen.
    e().loadScene("Menu");
    g->run(3);
    EXPECT_EQ(e().ads().currentBanner(), 1);
    EXPECT_EQ(adCalls().size(), 6u);

    e().loadScene("Level");
    g->run(2);
    std::vector<std::string> next(adCalls().begin() + 6, adCalls().end());
    EXPECT_EQ(next, (std::vector<std::string>{
                        "pause-on-background true",
                        "initialize placeholder-app-id",
                        "banner 1 destroy",
                        "banner 3 create placeholder-banner-unit smart bottom",
                        "banner 3 load child-directed=false",
                        "interstitial 2 destroy",
                        "interstitial 4 create placeholder-interstitial-unit",
                        "interstitial 4 load child-directed=false",
                    }));
    EXPECT_EQ(e().ads().currentBanner(), 3);
    // The new exit shows the interstitial it asked for itself.
    walkTo(3, "d");
    EXPECT_EQ(adCalls().back(), "interstitial 4 show");
}

TEST_F(ExitTest, FiresOnTheFirstFrameAtRestInItsCellAndOnlyOnce) {
    start(corridor(2));
    g->hold("d");
    int arrivedAt = -1, firedAt = -1;
    for (int f = 0; f < 120 && firedAt < 0; ++f) {
        g->run(1);
        const bool inCell = g->at(2, 1) == PlrCell::Player;
        if (inCell && !g->hub().atRest()) {
            EXPECT_FALSE(shown("ExitBlackScreen")) << "fired while gliding, frame " << f;
        }
        if (inCell && g->hub().atRest() && arrivedAt < 0) arrivedAt = f;
        if (shown("ExitBlackScreen")) firedAt = f;
    }
    ASSERT_GE(arrivedAt, 0);
    EXPECT_EQ(firedAt, arrivedAt);
    // Input stops: the key is still held, yet the player stays in the exit's cell.
    g->run(30);
    EXPECT_EQ(g->hub().pospl.x, 2.0f);
    g->release("d");

    // Give input back by hand, walk out and in again: the exit has done its work.
    g->game().obj("ExitBlackScreen").setActive(false);
    const auto prefsWrites = e().events().texts("prefs").size();
    g->hub().almove = true;
    walkTo(3, "d");
    walkTo(2, "a");
    g->run(10);
    EXPECT_EQ(g->hub().pospl.x, 2.0f);
    EXPECT_FALSE(shown("ExitBlackScreen"));
    EXPECT_EQ(starLines().size(), 2u);
    EXPECT_EQ(e().events().texts("prefs").size(), prefsWrites);
}

// A burn that ends under the exit screen gives back nothing: the exit took the input, and only
// the exit could give it back.
TEST_F(ExitTest, ABurnEndingUnderTheExitScreenLeavesThePlayerStill) {
    start(corridor(2));
    walkTo(2, "d");
    ASSERT_TRUE(shown("ExitBlackScreen"));
    strikePlayer(g->hub(), HitForm::Burn, {}, "Ozog");
    g->hold("d");
    bool ended = false;
    for (int i = 0; i < 300; ++i) {
        g->run(1);
        ended = ended || g->hub().anim->isName("OutOzog");
        pollBurnEnd(g->hub(), {});
    }
    ASSERT_TRUE(ended);
    EXPECT_FALSE(g->hub().almove);
    EXPECT_EQ(g->hub().pospl.x, 2.0f);
    EXPECT_FALSE(g->hub().dead);
}

TEST_F(ExitTest, AnExitWithoutHubOrPanelsWarnsAndNeverFires) {
    start(corridor(1, Json::object()));
    g->run(20);
    int noHub = 0;
    for (const auto& w : e().log().warnings()) noHub += w.find("no hub linked") != std::string::npos;
    EXPECT_EQ(noHub, 1);
    EXPECT_TRUE(g->hub().almove);
    EXPECT_FALSE(e().prefs().hasKey("Level"));
    EXPECT_EQ(adCalls().size(), 6u);   // the advertisements do not need the hub
}

// The game's own exit screen, included as a level includes it, with its buttons.
TEST_F(ExitTest, TheGamesExitScreenShowsTheStarsAndItsRetryButtonWorks) {
    CheckpointLevel level;
    level.picture = {"######", "#@...#", "######"};
    level.include = {"pause_menu", "exit"};
    level.objects = Json::array({exitObject(2, 1)});
    start(level);
    // Retry reloads by build index, and the game's own scenes hold the fixture's: the level
    // plays under one of its own.
    g->game().content.addScene("ExitLevel", 91, g->game().content.scene("Level")->data);
    e().loadSceneNow("ExitLevel");
    walkTo(2, "d");
    g->run(1);
    ASSERT_TRUE(shown("ExitBlackScreen"));
    EXPECT_TRUE(shown("zv1") && shown("zv2") && shown("zv3"));
    EXPECT_EQ(e().prefs().getInt("ExitLevel"), 3);
    plrScrpt::fiolCoinAmount = 5;
    e().input().pressButton("ExitRetryButton");
    g->run(2);
    EXPECT_EQ(e().events().texts("scene").back(), "load ExitLevel");
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    EXPECT_FALSE(shown("ExitBlackScreen"));
    EXPECT_TRUE(g->hub().almove);
    EXPECT_EQ(g->hub().pospl.x, 1.0f);
}

// The progress file behind the exit. Each test has a folder of its own.
class ProgressFileTest : public ExitTest {
protected:
    void SetUp() override {
        ExitTest::SetUp();
        dir = fs::temp_directory_path() /
              ("stonefall-exit-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "progress.json";
    }
    void TearDown() override {
        ExitTest::TearDown();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What a later run of the game finds in the file.
    int storedRecord() {
        sf::EventLog events;
        sf::Log log(events);
        sf::FilePrefs again(file, &events, &log);
        return again.getInt("Level", -1);
    }
    // One run of the level with the file behind the store, ending at the exit with `stars`.
    sf::FilePrefs& runToExit(int stars) {
        start(corridor(1));
        e().setPrefs(std::make_unique<sf::FilePrefs>(file, &e().events(), &e().log()));
        plrScrpt::vsegoFiolCoint = 2;
        plrScrpt::fiolCoinAmount = stars == 3 ? 2 : 1;
        PauseScript::checkpoint = stars == 1 ? 1 : 0;
        g->run(1);
        EXPECT_TRUE(shown("ExitBlackScreen"));
        return static_cast<sf::FilePrefs&>(e().prefs());
    }
    bool warned(const std::string& part) {
        for (const auto& w : e().log().warnings())
            if (w.find(part) != std::string::npos && w.find(file.string()) != std::string::npos) return true;
        return false;
    }

    fs::path dir, file;
};

TEST_F(ProgressFileTest, RecordsOutliveTheRunAndAreNeverLowered) {
    runToExit(2);
    EXPECT_EQ(storedRecord(), 2);
    runToExit(1);
    EXPECT_EQ(storedRecord(), 2);
    runToExit(3);
    EXPECT_EQ(storedRecord(), 3);
}

// A run that died while writing left a half-written temporary file beside the record.
TEST_F(ProgressFileTest, AnInterruptedWriteLeavesTheEarlierRecord) {
    write(file, "{\"Level\": 2}\n");
    write(fs::path(file) += ".tmp", "{\"Level\": 3, \"az");
    runToExit(1);
    EXPECT_EQ(e().prefs().getInt("Level"), 2);
    EXPECT_TRUE(e().log().warnings().empty());
    EXPECT_EQ(storedRecord(), 2);
    runToExit(3);
    EXPECT_EQ(storedRecord(), 3);
}

// Each write makes a temporary file of its own name: whatever sits at any other name is no
// obstacle, and no second game can write into it.
TEST_F(ProgressFileTest, SomethingAtAnOldTemporaryNameDoesNotStopTheWrite) {
    write(file, "{\"Level\": 1}\n");
    fs::create_directories(fs::path(file) += ".tmp");
    sf::FilePrefs& prefs = runToExit(3);
    EXPECT_FALSE(prefs.lastWriteFailed());
    EXPECT_EQ(storedRecord(), 3);
}

TEST_F(ProgressFileTest, AReadOnlyFolderKeepsTheEarlierRecord) {
    write(file, "{\"Level\": 2}\n");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(dir / "probe")) GTEST_SKIP() << "this user may write into read-only folders";
    sf::FilePrefs& prefs = runToExit(3);
    EXPECT_TRUE(prefs.lastWriteFailed());
    EXPECT_TRUE(warned("could not save progress"));
    EXPECT_EQ(storedRecord(), 2);
}

TEST_F(ProgressFileTest, AFolderWhereTheFileShouldBeIsLeftAloneAndReported) {
    fs::create_directories(file / "keep");
    write(file / "keep" / "note", "mine");
    sf::FilePrefs& prefs = runToExit(2);
    EXPECT_TRUE(warned("not a file"));
    EXPECT_TRUE(prefs.lastWriteFailed());
    EXPECT_EQ(read(file / "keep" / "note"), "mine");
    EXPECT_EQ(e().prefs().getInt("Level"), 2);   // this run still shows and counts its stars
}

TEST_F(ProgressFileTest, ACorruptFileIsKeptAsideAndReported) {
    const std::string kCorrupt[] = {"{\"Level\": 3, \"azt2\": ", "{\"Level\": \"three\"}", "[3]", "\x01\x02garbage"};
    for (const std::string& text : kCorrupt) {
        SCOPED_TRACE(text);
        fs::remove(fs::path(file) += ".corrupt");
        write(file, text);
        runToExit(2);
        EXPECT_TRUE(warned("kept aside"));
        EXPECT_EQ(read(fs::path(file) += ".corrupt"), text);   // nothing of it is lost
        EXPECT_EQ(storedRecord(), 2);                            // the new file is sound
    }
}

}  // namespace
