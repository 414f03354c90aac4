// The sample checkpoint level played by a script through the runner, as a bug report would.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/runner.hpp"
#include "checkpoint/hub.hpp"

namespace {

// Callers pass the scene and its options, and this adds `--json` so the report can be parsed. The
// exit code is checked with EXPECT because gtest's ASSERT macros work in functions returning void;
// a failure message carries what the run wrote to its error stream.
sf::Json runJson(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::vector<std::string> all = args;
    all.push_back("--json");
    EXPECT_EQ(stonefall::runCommand(all, out, err), 0) << err.str();
    return sf::Json::parse(out.str());
}

// Keeps the report's order and drops the frame numbers, so a test can compare a whole sequence
// with `==` or look for one entry with `std::find`.
std::vector<std::string> eventsOf(const sf::Json& report, const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
        if (e["kind"] == kind) out.push_back(e["text"]);
    return out;
}

}  // namespace

TEST(LevelRun, ReachingTheExitRecordsThreeStarsAndShowsTheAdvert) {
    // Tests share one process, so checkpoint state left by an earlier one is cleared before the
    // level starts.
    stonefall::resetCheckpointStatics();
    // The fixtures macro has to be a string literal: the compiler joins it to the file name beside
    // it.
    sf::Json r = runJson({"azt1", "--frames", "460", "--input", STONEFALL_FIXTURES_DIR "/azt1_to_exit.txt"});
    EXPECT_EQ(r["prefs"]["azt1"], 3);
    const auto ads = eventsOf(r, "ads");
    const std::vector<std::string> expected = {
        "pause-on-background true",
        "initialize placeholder-app-id",
        "banner 1 create placeholder-banner-unit smart bottom",
        "banner 1 load child-directed=false",
        "interstitial 2 create placeholder-interstitial-unit",
        "interstitial 2 load child-directed=false",
        "interstitial 2 is-loaded true",
        "interstitial 2 show",
    };
    // Comparing the whole list fixes the order and the number of calls as well: an advert shown
    // before its `is-loaded` query, or a second banner, fails here.
    EXPECT_EQ(ads, expected);
    const auto panels = eventsOf(r, "panel");
    EXPECT_NE(std::find(panels.begin(), panels.end(), "show ExitBlackScreen"), panels.end());
}

TEST(LevelRun, FromTheTitleThroughTheLevelToItsStarsInTheMenu) {
    stonefall::resetCheckpointStatics();
    sf::Json r = runJson({"Main", "--frames", "560", "--input", STONEFALL_FIXTURES_DIR "/title_to_stars.txt"});
    EXPECT_EQ(r["scene"], "preang");
    EXPECT_EQ(r["prefs"]["azt1"], 3);
    const auto scenes = eventsOf(r, "scene");
    // `preang` stands twice, once on the way into `azt1` and once after it, so a run that stays in
    // the level fails.
    EXPECT_EQ(scenes, (std::vector<std::string>{"load Main", "load PreMain", "load preang", "load azt1", "load preang"}));
    const auto ads = eventsOf(r, "ads");
    EXPECT_NE(std::find(ads.begin(), ads.end(), "interstitial 2 show"), ads.end());
    // The level menu shows the three-star image of the level just finished.
    bool threeStars = false;
    // A report without this object leaves the flag false, so a missing star image fails just as an
    // inactive one does.
    for (const auto& o : r["objects"])
        if (o["name"] == "Level1Star3") threeStars = o["active"].get<bool>();
    EXPECT_TRUE(threeStars);
}

TEST(LevelRun, TheSecondLevelsKeyLockAndMineOpenTheWayToTheExit) {
    stonefall::resetCheckpointStatics();
    sf::Json r = runJson({"azt2", "--frames", "720", "--input", STONEFALL_FIXTURES_DIR "/azt2_to_exit.txt"});
    EXPECT_EQ(r["prefs"]["azt2"], 3);
    const auto plays = eventsOf(r, "anim.play");
    // Order is not checked here, just that every one of the four animations was played at least
    // once.
    for (const char* wanted : {"sundukkey SundAnimKey", "doorkey DoorKeyAnim", "grass GrassAnim", "mine minexplose"})
        EXPECT_NE(std::find(plays.begin(), plays.end(), wanted), plays.end()) << wanted;
}

TEST(LevelRun, TheLaserLevelIsSolvedPastBothGunsTheEmitterAndTheFrostBlockToItsDiamond) {
    // Push the down gun aside along its track, the right gun down its track, the emitter out of
    // the corridor, and the frost block twice so that the relay goes dark and the block drops
    // into its pit; then the diamond behind the relayed beam can be taken.
    sf::Json r = runJson({"lasers", "--frames", "1100", "--input", STONEFALL_FIXTURES_DIR "/lasers_to_diamond.txt"});
    bool found = false;
    for (const auto& o : r["objects"]) {
        // A const Json must not be indexed with a key it lacks, so `contains` comes before
        // `o["behaviours"]`.
        if (!o.contains("behaviours")) continue;
        for (const auto& b : o["behaviours"]) {
            if (b["type"] != "Act1LevManager") continue;
            // The expectations below run inside a search; without this flag a report with no such
            // behaviour would pass unchecked.
            found = true;
            EXPECT_EQ(b["fields"]["coinAmount"], 1);
            EXPECT_EQ(b["fields"]["vsegoCoint"], 1);
            EXPECT_EQ(b["fields"]["almove"], true);
            // The parentheses keep the commas inside the braces from being read as further macro
            // arguments. Whole numbers like these are exact in floating point, so plain equality
            // is enough.
            EXPECT_EQ(b["fields"]["pospl"], (sf::Json{21.0, 6.0, -2.0}));
        }
        if (o["name"] == "Relay") {
            EXPECT_EQ(o["sprite"]["name"], "relayDark");
        }
    }
    EXPECT_TRUE(found);
    // Deaths in this level show panels, as the next test expects of `LazUI` and `loseMenuUI`, so
    // an empty list means none came up.
    EXPECT_TRUE(eventsOf(r, "panel").empty()) << "no death on the way";
    const auto logs = eventsOf(r, "log");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "TblP"), logs.end()) << "the frost beams collapsed";
}

TEST(LevelRun, WalkingIntoTheLaserLevelsFirstBeamEndsTheAttempt) {
    const std::string script = testing::TempDir() + "/lasers_into_beam.txt";
    {
        // The inner scope closes the file, and so flushes it, before the runner opens it.
        std::ofstream f(script);
        // Four one-frame taps, 30 frames apart: down at 10, 40, 70 and 100, up a frame later each
        // time.
        for (int i = 0; i < 4; ++i) f << 10 + 30 * i << " key d down\n" << 11 + 30 * i << " key d up\n";
    }
    sf::Json r = runJson({"lasers", "--frames", "200", "--input", script});
    const auto panels = eventsOf(r, "panel");
    EXPECT_NE(std::find(panels.begin(), panels.end(), "show LazUI"), panels.end());
    EXPECT_NE(std::find(panels.begin(), panels.end(), "show loseMenuUI"), panels.end());
}

TEST(LevelRun, TheHazardsLevelIsPlayedPastEveryHazardToItsLastDiamond) {
    sf::Json r = runJson({"hazards", "--frames", "1100", "--input", STONEFALL_FIXTURES_DIR "/hazards_to_end.txt"});
    bool found = false;
    for (const auto& o : r["objects"]) {
        if (!o.contains("behaviours")) continue;
        for (const auto& b : o["behaviours"]) {
            if (b["type"] != "Act1LevManager") continue;
            found = true;
            // Both counters at 3 means that the last diamond was reached with none left behind.
            EXPECT_EQ(b["fields"]["coinAmount"], 3);
            EXPECT_EQ(b["fields"]["vsegoCoint"], 3);
            EXPECT_EQ(b["fields"]["almove"], true);
            EXPECT_EQ(b["fields"]["dead"], false);
            EXPECT_EQ(b["fields"]["pospl"], (sf::Json{46.0, 2.0, -2.0}));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(eventsOf(r, "panel").empty()) << "no death on the way";
    const auto plays = eventsOf(r, "anim.play");
    for (const char* wanted : {"Lever New State", "Gate New State 2", "Icicle DieState"})
        EXPECT_NE(std::find(plays.begin(), plays.end(), wanted), plays.end()) << wanted;
}

TEST(LevelRun, StandingStillInTheHazardsLevelsFlameEndsTheAttempt) {
    const std::string script = testing::TempDir() + "/hazards_into_flame.txt";
    {
        std::ofstream f(script);
        // Held for 60 frames, four cells come to 15 frames a cell. The run of 200 frames leaves
        // 130 after the release for the flame to act.
        f << "10 key d down\n70 key d up\n";   // four cells right: into the first flame's cell
    }
    sf::Json r = runJson({"hazards", "--frames", "200", "--input", script});
    const auto panels = eventsOf(r, "panel");
    EXPECT_NE(std::find(panels.begin(), panels.end(), "show Flameui"), panels.end());
    EXPECT_NE(std::find(panels.begin(), panels.end(), "show loseMenuUI"), panels.end());
    const auto logs = eventsOf(r, "log");
    EXPECT_GT(std::count(logs.begin(), logs.end(), "player ubit"), 1) << "the flame repeats its kill";
}
