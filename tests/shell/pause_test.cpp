// The pause menu and the save point, played through a checkpoint level that includes the game's
// pause panel and save-point template: pause and resume at time scale 0 and 1, retry, restore
// from the snapshot, the tool buttons, the ways out of the level, and which level the snapshot
// and the level statics belong to.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// Taps keys for one frame each: keyDown is true only in the frame of the tap.
class Taps : public sf::InputSource {
public:
    void tap(const std::string& key) { queued_.push_back(key); }
    void feed(int, sf::Input& in) override {
        for (const auto& k : down_) in.keyRelease(k);
        down_ = std::exchange(queued_, {});
        for (const auto& k : down_) in.keyPress(k);
    }

private:
    std::vector<std::string> queued_, down_;
};

// A corridor with the player at (1, 1), a save point at (3, 1) and a second one at (6, 1), a
// diamond at (8, 1); the pause menu and the save-point template come from the game's files.
CheckpointLevel corridor(std::vector<std::string> picture = {"##########", "#@.S..S.*#", "##########"}) {
    CheckpointLevel level;
    level.picture = std::move(picture);
    level.include = {"pause_menu", "checkpoint_objects"};
    level.templates = sf::Json::array({{{"name", "diamPurple"}, {"sprite", "diamPurple"}}});
    level.hubFields = {{"seiv", "seiv"}, {"diamPurple", "diamPurple"}};
    return level;
}

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCheckpointStatics();
        clearLevelStatics();
    }

    void start(const CheckpointLevel& level = corridor()) {
        g = std::make_unique<CheckpointGame>(level);
        g->e().setInputSource(&taps);
        // The game's own scenes hold the fixture's build index; retry and restore reload by
        // index, so the level plays under one of its own.
        addLevelCopy("Corridor", 90);
        e().loadSceneNow("Corridor");
    }
    sf::Engine& e() { return g->e(); }
    // The pause flag of the scene's own pause menu.
    bool paused() { return g->game().obj("PauseMenu").get<PauseScript>()->GameIsPaused; }
    void press(const std::string& button) {
        e().input().pressButton(button);
        g->run(1);
    }
    void escape() {
        taps.tap("escape");
        g->run(1);
    }
    bool shown(const std::string& name) { return g->game().obj(name).activeInHierarchy(); }
    int liveObjects(const std::string& name) {
        int n = 0;
        for (const auto& o : e().objects())
            if (o->name == name && !o->removalPending()) ++n;
        return n;
    }
    // Walks along the corridor to column `x` and waits until the player stands still there.
    void walkTo(int x) {
        const std::string key = float(x) > g->hub().pospl.x ? "d" : "a";
        g->hold(key);
        for (int i = 0; i < 600 && g->hub().pospl.x != float(x); ++i) g->run(1);
        g->release(key);
        g->settle();
        g->run(1);
    }
    int sceneLoads() { return int(e().events().texts("scene").size()); }
    // Puts a copy of the test level into the content under another name, with its own text.
    void addLevelCopy(const std::string& name, int buildIndex, const std::vector<std::string>& picture = {}) {
        sf::Json data = g->game().content.scene("Level")->data;
        if (!picture.empty()) {
            const std::string text = "levels/" + name;
            g->game().content.addText(text, levelTextOf(picture, defaultLegend()));
            for (auto& o : data["objects"])
                if (o["name"] == "Player") o["behaviours"][0]["fields"]["textFile"] = text;
        }
        g->game().content.addScene(name, buildIndex, data, "test:" + name);
    }
    std::vector<std::string> flagLines() {
        std::vector<std::string> out;
        for (const auto& l : e().log().lines())
            if (l == "True" || l == "False") out.push_back(l);
        return out;
    }

    Taps taps;
    std::unique_ptr<CheckpointGame> g;
};

// ---------------------------------------------------------------------------------------------
// Pause and resume.

struct ToggleCase {
    const char* name;
    const char* pauseBy;    // "escape" or a button
    const char* resumeBy;
};

TEST_F(PauseTest, PauseStopsGameTimeAndResumeStartsItAgain) {
    const ToggleCase cases[] = {
        {"Escape twice", "escape", "escape"},
        {"pause button twice", "PauseButton", "PauseButton"},
        {"Escape, then the panel's resume button", "escape", "ResumeButton"},
        {"pause button, then Escape", "PauseButton", "escape"},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        auto act = [&](const std::string& how) { how == "escape" ? escape() : press(how); };
        EXPECT_FALSE(shown("PauseMenuUI"));
        // Start a step and pause in the middle of the glide.
        g->hold("d");
        g->run(3);
        g->release("d");
        act(c.pauseBy);
        EXPECT_TRUE(paused());
        EXPECT_EQ(e().timeScale(), 0.0f);
        EXPECT_TRUE(shown("PauseMenuUI"));
        const float x = g->game().obj("Player").position().x;
        const float now = e().time();
        g->run(30);
        EXPECT_EQ(g->game().obj("Player").position().x, x) << "the glide stands still";
        EXPECT_EQ(e().time(), now);
        EXPECT_TRUE(paused()) << "a paused game stays paused";

        act(c.resumeBy);
        EXPECT_FALSE(paused());
        EXPECT_EQ(e().timeScale(), 1.0f);
        EXPECT_FALSE(shown("PauseMenuUI"));
        g->settle();
        EXPECT_EQ(g->game().obj("Player").position().x, 2.0f) << "the glide goes on";
    }
}

TEST_F(PauseTest, EachKindOfMenuHasItsOwnPauseFlag) {
    // The second menu pauses the game with a flag of its own.
    CheckpointLevel level = corridor();
    level.include = {"checkpoint_objects"};
    level.objects.push_back({{"name", "Panel1"}, {"ui", true}, {"active", false}});
    level.objects.push_back(
        {{"name", "Menu1"}, {"behaviours", {{{"type", "PauseScript1"}, {"fields", {{"pauseMenuUI", "Panel1"}}}}}}});
    start(level);
    escape();
    EXPECT_TRUE(g->game().obj("Menu1").get<PauseScript1>()->GameIsPaused);
    EXPECT_TRUE(shown("Panel1"));
    EXPECT_EQ(e().timeScale(), 0.0f);
    // It has every operation of the first but the fourth world-menu exit.
    const sf::TypeInfo* one = g->game().registry.find("PauseScript");
    const sf::TypeInfo* two = g->game().registry.find("PauseScript1");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->op("MainMenu3"), nullptr);
    EXPECT_EQ(two->ops.size() + 1, one->ops.size());
}

// ---------------------------------------------------------------------------------------------
// The save point.

TEST_F(PauseTest, SavePointFiresOnceWhenThePlayerRestsOnIt) {
    start();
    plrScrpt::fiolCoinAmount = 5;
    plrScrpt::key = 2;
    g->hold("d");
    // Nothing is saved while the player is still on his way.
    bool firedAtRest = false;
    for (int i = 0; i < 600 && !PauseScript::ft; ++i) {
        g->run(1);
        if (PauseScript::ft) firedAtRest = g->hub().atRest() && g->hub().pospl.x == 3.0f;
    }
    g->release("d");
    ASSERT_TRUE(PauseScript::ft);
    EXPECT_TRUE(firedAtRest);
    EXPECT_EQ(seivScript::seivFiolCoins, 5);
    EXPECT_EQ(seivScript::seivKeys, 2);
    EXPECT_EQ(PauseScript::arraysec2D.get(3, 1), PlrCell::Player);
    EXPECT_EQ(PauseScript::arraysec2D.get(1, 1), PlrCell::Empty);
    EXPECT_EQ(PauseScript::arraysec2D.get(8, 1), PlrCell::Diamond);
    const PlrBoard saved = PauseScript::arraysec2D;
    g->run(1);
    EXPECT_EQ(liveObjects("seiv"), 1) << "the fired save point is gone, the second one waits";

    // Walking off and back onto its cell saves nothing more.
    g->settle();
    plrScrpt::fiolCoinAmount = 7;
    walkTo(2);
    walkTo(3);
    g->run(2);
    EXPECT_EQ(seivScript::seivFiolCoins, 5);
    EXPECT_TRUE(PauseScript::arraysec2D == saved);
}

TEST_F(PauseTest, ALaterSavePointReplacesTheSnapshot) {
    start();
    walkTo(3);
    ASSERT_TRUE(PauseScript::ft);
    plrScrpt::fiolCoinAmount = 4;
    plrScrpt::key = 1;
    walkTo(6);
    EXPECT_EQ(g->hub().pospl.x, 6.0f);
    EXPECT_EQ(seivScript::seivFiolCoins, 4);
    EXPECT_EQ(seivScript::seivKeys, 1);
    EXPECT_EQ(PauseScript::arraysec2D.get(6, 1), PlrCell::Player);
    EXPECT_EQ(PauseScript::arraysec2D.get(3, 1), PlrCell::Empty);
    EXPECT_EQ(liveObjects("seiv"), 0);
}

// ---------------------------------------------------------------------------------------------
// Retry and restore.

TEST_F(PauseTest, RetryRebuildsTheLevelFromItsTextWithEveryStaticCleared) {
    start();
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 1);
    walkTo(3);
    ASSERT_TRUE(PauseScript::ft);
    plrScrpt::fiolCoinAmount = 4;
    plrScrpt::key = 2;
    plrScrpt::zmdefcount = 1;
    plrScrpt::grzdefcount = 1;
    plrScrpt::booldef = true;
    PauseScript::checkpoint = 3;
    escape();
    press("RetryButton");

    EXPECT_EQ(e().events().texts("scene").back(), "load Corridor");
    EXPECT_FALSE(PauseScript::ft);
    EXPECT_EQ(PauseScript::checkpoint, 0);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    EXPECT_EQ(plrScrpt::key, 0);
    EXPECT_EQ(plrScrpt::zmdefcount, 0);
    EXPECT_EQ(plrScrpt::grzdefcount, 0);
    EXPECT_FALSE(plrScrpt::booldef);
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 1) << "the diamonds are counted afresh";
    EXPECT_EQ(g->hub().pospl.x, 1.0f);
    EXPECT_EQ(g->at(3, 1), PlrCell::SavePoint);
    EXPECT_EQ(liveObjects("seiv"), 2);
    EXPECT_EQ(flagLines().back(), "False");
    EXPECT_EQ(e().timeScale(), 1.0f);
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown("PauseMenuUI"));
}

TEST_F(PauseTest, RestoreWithoutASnapshotDoesNothing) {
    start();
    plrScrpt::fiolCoinAmount = 3;
    plrScrpt::zmdefcount = 2;
    escape();
    const int loads = sceneLoads();
    press("RestoreButton");
    g->run(2);
    EXPECT_EQ(sceneLoads(), loads);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 3);
    EXPECT_EQ(plrScrpt::zmdefcount, 2);
    EXPECT_EQ(PauseScript::checkpoint, 0);
    EXPECT_TRUE(shown("PauseMenuUI"));
    EXPECT_EQ(e().timeScale(), 0.0f);
    EXPECT_TRUE(paused());
}

TEST_F(PauseTest, RestoreRebuildsFromTheSnapshotWithTheCountersSavedThere) {
    start();
    plrScrpt::fiolCoinAmount = 5;
    plrScrpt::key = 1;
    walkTo(3);
    ASSERT_TRUE(PauseScript::ft);
    // Later progress, lost by the restore.
    plrScrpt::fiolCoinAmount = 8;
    plrScrpt::key = 0;
    plrScrpt::zmdefcount = 2;
    plrScrpt::grzdefcount = 1;
    plrScrpt::booldef = true;
    walkTo(4);

    for (int restore = 1; restore <= 2; ++restore) {
        SCOPED_TRACE("restore " + std::to_string(restore));
        escape();
        press("RestoreButton");
        EXPECT_EQ(e().events().texts("scene").back(), "load Corridor");
        EXPECT_EQ(flagLines().back(), "True");
        EXPECT_EQ(g->hub().pospl.x, 3.0f);
        EXPECT_EQ(g->at(3, 1), PlrCell::Player);
        EXPECT_EQ(g->at(6, 1), PlrCell::SavePoint);
        EXPECT_EQ(liveObjects("seiv"), 1) << "only the save point not yet used comes back";
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 5);
        EXPECT_EQ(plrScrpt::key, 1);
        EXPECT_EQ(plrScrpt::zmdefcount, 0);
        EXPECT_EQ(plrScrpt::grzdefcount, 0);
        EXPECT_FALSE(plrScrpt::booldef);
        EXPECT_EQ(plrScrpt::vsegoFiolCoint, 1) << "the snapshot path does not count diamonds";
        EXPECT_EQ(PauseScript::checkpoint, restore);
        EXPECT_TRUE(PauseScript::ft);
        EXPECT_EQ(e().timeScale(), 1.0f);
        EXPECT_FALSE(shown("PauseMenuUI"));
        plrScrpt::fiolCoinAmount = 9;
    }
}

// A level entered again by a plain scene load (here the fixed-scene button of the first level)
// counts nothing twice: without a snapshot it counts afresh, with one it starts from the counters
// saved there, as a restore would, but without counting a restore.
TEST_F(PauseTest, EnteringTheSameLevelAgainCountsNothingTwice) {
    const std::vector<std::string> picture = {"##########", "#@.S.**.*#", "##########"};
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "with a snapshot" : "without a snapshot");
        resetCheckpointStatics();
        start();
        addLevelCopy("azt1", 12, picture);
        e().loadSceneNow("azt1");
        ASSERT_EQ(plrScrpt::vsegoFiolCoint, 3);
        plrScrpt::fiolCoinAmount = 1;
        plrScrpt::key = 1;
        if (saved) walkTo(3);
        ASSERT_EQ(PauseScript::ft, saved);
        plrScrpt::fiolCoinAmount = 2;
        plrScrpt::key = 0;
        plrScrpt::zmdefcount = 2;
        plrScrpt::booldef = true;

        e().callOperation(g->game().obj("PauseMenu"), "", "firstscene", "");
        g->run(1);
        ASSERT_EQ(e().activeSceneName(), "azt1");
        EXPECT_EQ(plrScrpt::vsegoFiolCoint, 3);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, saved ? 1 : 0);
        EXPECT_EQ(plrScrpt::key, saved ? 1 : 0);
        EXPECT_EQ(plrScrpt::zmdefcount, 0);
        EXPECT_FALSE(plrScrpt::booldef);
        EXPECT_EQ(PauseScript::checkpoint, 0) << "no restore was made";
        EXPECT_EQ(PauseScript::ft, saved);
        EXPECT_EQ(g->hub().pospl.x, saved ? 3.0f : 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Tools.

TEST_F(PauseTest, ToolButtonsKeepAtMostOneToolOnAndShowItsImage) {
    struct Press {
        const char* button;
        bool hammer, cruck;
        const char* images;   // which of hm1 hm2 Crck1 Crck2 are shown
    };
    const Press presses[] = {
        {"Crck1", false, true, "hm1 Crck2"},    // hook on
        {"hm1", true, false, "hm2 Crck1"},      // hammer on switches the hook off
        {"hm2", false, false, "hm1 Crck1"},     // hammer off
        {"Crck1", false, true, "hm1 Crck2"},
        {"Crck2", false, false, "hm1 Crck1"},   // hook off
        {"hm1", true, false, "hm2 Crck1"},
        {"Crck1", false, true, "hm1 Crck2"},    // hook on switches the hammer off
    };
    start();
    EXPECT_EQ(std::string(shown("hm1") ? "hm1" : "") + (shown("hm2") ? "hm2" : "") + (shown("Crck1") ? " Crck1" : "") +
                  (shown("Crck2") ? " Crck2" : ""),
              "hm1 Crck1");
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        press(p.button);
        EXPECT_EQ(g->hub().hammer, p.hammer);
        EXPECT_EQ(g->hub().cruck, p.cruck);
        std::string images = std::string(shown("hm1") ? "hm1" : "") + (shown("hm2") ? "hm2" : "") +
                             (shown("Crck1") ? " Crck1" : "") + (shown("Crck2") ? " Crck2" : "");
        EXPECT_EQ(images, p.images);
    }
}

// ---------------------------------------------------------------------------------------------
// Leaving the level.

TEST_F(PauseTest, WorldMenuExitsClearTheStaticsAndLoadTheirMenu) {
    const std::pair<const char*, const char*> exits[] = {
        {"MainMenu", "preang"}, {"MainMenu1", "preang1"}, {"MainMenu2", "preang2"}, {"MainMenu3", "preang3"}};
    for (auto [op, scene] : exits) {
        SCOPED_TRACE(op);
        start();
        for (const char* menu : {"preang", "preang1", "preang2", "preang3"})
            g->game().content.addScene(menu, 50, {{"objects", sf::Json::array()}});
        walkTo(3);
        ASSERT_TRUE(PauseScript::ft);
        plrScrpt::fiolCoinAmount = 4;
        plrScrpt::key = 2;
        plrScrpt::zmdefcount = 1;
        plrScrpt::grzdefcount = 1;
        plrScrpt::booldef = true;
        PauseScript::checkpoint = 2;
        escape();
        if (std::string(op) == "MainMenu")
            press("WorldMenuButton");
        else {
            e().callOperation(g->game().obj("PauseMenu"), "", op, "");
            g->run(1);
        }
        EXPECT_EQ(e().activeSceneName(), scene);
        EXPECT_EQ(e().timeScale(), 1.0f);
        EXPECT_FALSE(PauseScript::ft);
        EXPECT_EQ(PauseScript::checkpoint, 0);
        EXPECT_EQ(plrScrpt::vsegoFiolCoint, 0);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
        EXPECT_EQ(plrScrpt::key, 0);
        EXPECT_EQ(plrScrpt::zmdefcount, 0);
        EXPECT_EQ(plrScrpt::grzdefcount, 0);
        EXPECT_FALSE(plrScrpt::booldef);
    }
}

TEST_F(PauseTest, FixedSceneButtonsLoadTheirSceneAndKeepTheStatics) {
    const std::pair<const char*, const char*> loads[] = {
        {"secondscene", "azt2"}, {"secondsceneU", "2u"}, {"secondsceneV", "2v"}, {"thirdscene", "3"}};
    for (auto [op, scene] : loads) {
        SCOPED_TRACE(op);
        start();
        // A scene the game has as a checkpoint level of its own starts with its own statics.
        const bool ownLevel = g->game().content.scene(scene) != nullptr;
        if (!ownLevel) g->game().content.addScene(scene, 60, {{"objects", sf::Json::array()}});
        walkTo(3);
        plrScrpt::fiolCoinAmount = 4;
        PauseScript::checkpoint = 1;
        escape();
        e().callOperation(g->game().obj("PauseMenu"), "", op, "");
        g->run(1);
        EXPECT_EQ(e().activeSceneName(), scene);
        EXPECT_EQ(e().timeScale(), 1.0f);
        if (ownLevel) continue;
        EXPECT_TRUE(PauseScript::ft);
        EXPECT_EQ(PauseScript::checkpoint, 1);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 4);
    }
    // The first fixed scene is the game's first level.
    start();
    e().callOperation(g->game().obj("PauseMenu"), "", "firstscene", "");
    g->run(1);
    EXPECT_EQ(e().activeSceneName(), "azt1");
}

TEST_F(PauseTest, ALevelLeftWhilePausedStartsRunning) {
    start();
    addLevelCopy("azt2", 11);
    escape();
    ASSERT_TRUE(paused());
    e().callOperation(g->game().obj("PauseMenu"), "", "secondscene", "");
    g->run(1);
    EXPECT_EQ(e().activeSceneName(), "azt2");
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shown("PauseMenuUI"));
    EXPECT_EQ(e().timeScale(), 1.0f);
    escape();
    EXPECT_TRUE(paused()) << "the first Escape pauses";
}

// ---------------------------------------------------------------------------------------------
// Which level the snapshot and the level statics belong to.

TEST_F(PauseTest, AnotherCheckpointLevelStartsWithoutTheSnapshotAndCountersOfThisOne) {
    start();
    addLevelCopy("azt2", 11, {"######", "#@.**#", "######"});
    walkTo(3);
    ASSERT_TRUE(PauseScript::ft);
    plrScrpt::fiolCoinAmount = 4;
    plrScrpt::key = 1;
    plrScrpt::booldef = true;
    PauseScript::checkpoint = 2;
    e().callOperation(g->game().obj("PauseMenu"), "", "secondscene", "");
    g->run(1);

    EXPECT_EQ(e().activeSceneName(), "azt2");
    EXPECT_EQ(flagLines().back(), "False") << "built from its own text";
    EXPECT_FALSE(PauseScript::ft);
    EXPECT_EQ(PauseScript::checkpoint, 0);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    EXPECT_EQ(plrScrpt::key, 0);
    EXPECT_FALSE(plrScrpt::booldef);
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 2) << "only this level's diamonds";
    EXPECT_EQ(g->at(3, 1), PlrCell::Diamond);

    // Restore has nothing to go back to here.
    escape();
    const int loadsBefore = sceneLoads();
    press("RestoreButton");
    EXPECT_EQ(sceneLoads(), loadsBefore);
}

TEST_F(PauseTest, EnteringTheSameLevelAgainKeepsItsSnapshotAndTheCountersSavedWithIt) {
    start();
    addLevelCopy("2u", 7);
    e().callOperation(g->game().obj("PauseMenu"), "", "secondsceneU", "");
    g->run(1);
    ASSERT_EQ(e().activeSceneName(), "2u");
    plrScrpt::fiolCoinAmount = 2;
    walkTo(3);
    ASSERT_TRUE(PauseScript::ft);
    plrScrpt::fiolCoinAmount = 3;
    PauseScript::checkpoint = 1;

    e().callOperation(g->game().obj("PauseMenu"), "", "secondsceneU", "");
    g->run(1);
    EXPECT_EQ(flagLines().back(), "True") << "built from the snapshot";
    EXPECT_EQ(g->hub().pospl.x, 3.0f);
    EXPECT_TRUE(PauseScript::ft);
    EXPECT_EQ(PauseScript::checkpoint, 1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 2) << "as saved with the snapshot it is built from";
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 1);
}

}  // namespace
