// The head-up counters and the flicker, played through a checkpoint level that includes the
// game's head-up display: each counter's text for its values, the life counter through real
// strikes, the counters after a restore from the save point, and the flicker's frame pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoint/hit.hpp"
#include "shell/hud_counters.hpp"
#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// A corridor with the player at (1, 1), a save point at (3, 1), two diamonds and a diamond
// chest; the head-up display, the pause menu and the save point come from the game's files.
CheckpointLevel hudLevel() {
    CheckpointLevel level;
    level.picture = {"##########", "#@.S..*C*#", "##########"};
    level.include = {"hud", "pause_menu", "checkpoint_objects"};
    level.templates = sf::Json::array({{{"name", "diamPurple"}, {"sprite", "diamPurple"}},
                                       {{"name", "sunduk"}, {"sprite", "sunduk"}}});
    level.hubFields = {{"seiv", "seiv"}, {"diamPurple", "diamPurple"}, {"sunduk", "sunduk"}};
    return level;
}

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCheckpointStatics();
        clearLevelStatics();
    }
    void TearDown() override {
        resetCheckpointStatics();
        clearLevelStatics();
    }

    void start(CheckpointLevel level = hudLevel()) { g = std::make_unique<CheckpointGame>(level); }
    std::string label(const std::string& name) {
        sf::SceneObject& o = g->game().obj(name);
        return o.text ? o.text->text : "<no label>";
    }
    // The four counters as the player reads them: restores, keys, lives, diamonds.
    std::vector<std::string> hud() {
        return {label("HudRestores"), label("HudKeys"), label("HudLives"), label("HudDiamonds")};
    }
    int warningsAbout(const std::string& what) {
        int n = 0;
        for (const auto& w : g->e().log().warnings())
            if (w.find(what) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<CheckpointGame> g;
};

// ---------------------------------------------------------------------------------------------
// The counters' texts.

TEST_F(HudTest, CountersShowTheLevelAsItLoadsFromTheFirstFrame) {
    start();
    g->run(1);
    // Two diamonds and a diamond chest are the level's total.
    EXPECT_EQ(hud(), (std::vector<std::string>{"0", "0", "3/3", "0/3"}));
}

struct Values {
    int restores, keys, life, collected, total;
    std::vector<std::string> shown;   // restores, keys, lives, diamonds
};

TEST_F(HudTest, EachCounterWritesItsValueInDecimalAndFollowsItEveryFrame) {
    const Values cases[] = {
        {0, 0, 3, 0, 0, {"0", "0", "3/3", "0/0"}},
        {1, 1, 2, 4, 12, {"1", "1", "2/3", "4/12"}},
        {3, 2, 1, 12, 12, {"3", "2", "1/3", "12/12"}},
        {12, 10, 0, 5, 3, {"12", "10", "0/3", "5/3"}},
        // Lives go below zero when hazards strike a dead player; nothing here is clamped.
        {-1, -2, -1, -3, -4, {"-1", "-2", "-1/3", "-3/-4"}},
        {2147483647, -2147483647 - 1, 100, 0, 7, {"2147483647", "-2147483648", "100/3", "0/7"}},
        // Back down again: the labels follow, they do not keep a high-water mark.
        {0, 0, 3, 0, 3, {"0", "0", "3/3", "0/3"}},
    };
    start();
    g->run(1);
    for (const Values& c : cases) {
        SCOPED_TRACE(c.shown[0] + " " + c.shown[1] + " " + c.shown[2] + " " + c.shown[3]);
        PauseScript::checkpoint = c.restores;
        plrScrpt::key = c.keys;
        g->hub().life = c.life;
        plrScrpt::fiolCoinAmount = c.collected;
        plrScrpt::vsegoFiolCoint = c.total;
        g->run(1);
        EXPECT_EQ(hud(), c.shown);
        // No further change: the labels stay as they are.
        g->run(3);
        EXPECT_EQ(hud(), c.shown);
    }
}

// A coloured diamond placed by hand is taken like any other but is not one of the level's
// diamonds: the counter never shows more taken than the level holds.
TEST_F(HudTest, DiamondCounterLeavesHandPlacedColouredDiamondsOutOfTheCount) {
    CheckpointLevel level = hudLevel();
    level.include.push_back("coloured_diamonds");
    level.objects.push_back({{"name", "Gem"}, {"from", "diamGreen"}, {"position", {2, 1, -2}}});
    start(level);
    g->hold("d");
    for (int i = 0; i < 600 && plrScrpt::colouredTaken == 0; ++i) g->run(1);
    ASSERT_EQ(plrScrpt::colouredTaken, 1) << "the player never took the coloured diamond";
    g->run(1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(label("HudDiamonds"), "0/3");
    g->release("d");
    // The level's three taken as well (its diamonds here are pictures without a rule).
    plrScrpt::fiolCoinAmount += 3;
    g->run(1);
    EXPECT_EQ(label("HudDiamonds"), "3/3");
}

TEST_F(HudTest, LifeCounterFollowsStrikesPastTheLastLife) {
    start();
    g->run(1);
    sf::Link<sf::SceneObject> panel(&g->game().obj("LosePanel"));
    const char* after[] = {"2/3", "1/3", "0/3", "-1/3"};
    for (const char* shown : after) {
        // The falling-object form strikes a blinking, even a dead, player again.
        ASSERT_TRUE(strikePlayer(g->hub(), HitForm::FallingObject, panel).struck);
        g->run(1);
        EXPECT_EQ(label("HudLives"), shown);
    }
}

TEST_F(HudTest, LifeCounterKeepsItsFixedThreeWhateverTheHubStartsWith) {
    CheckpointLevel level = hudLevel();
    level.hubFields["life"] = 5;
    start(level);
    g->run(1);
    EXPECT_EQ(label("HudLives"), "5/3");
}

TEST_F(HudTest, AfterARestoreTheCountersShowWhatTheSavePointKept) {
    start();
    // Retry and restore reload by build index; the level plays under one of its own.
    sf::Json data = g->game().content.scene("Level")->data;
    g->game().content.addScene("HudLevel", 95, data, "test:HudLevel");
    g->e().loadSceneNow("HudLevel");
    g->run(1);
    ASSERT_EQ(plrScrpt::vsegoFiolCoint, 3);

    plrScrpt::fiolCoinAmount = 2;
    plrScrpt::key = 1;
    g->hold("d");
    for (int i = 0; i < 600 && !PauseScript::ft; ++i) g->run(1);
    g->release("d");
    ASSERT_TRUE(PauseScript::ft) << "the save point took no snapshot";
    g->settle();
    // Progress after the save point, lost by the restore.
    plrScrpt::fiolCoinAmount = 3;
    plrScrpt::key = 0;
    g->run(1);
    EXPECT_EQ(hud(), (std::vector<std::string>{"0", "0", "3/3", "3/3"}));

    for (int restore = 1; restore <= 2; ++restore) {
        SCOPED_TRACE("restore " + std::to_string(restore));
        g->game().obj("PauseMenu").get<PauseScript>()->RetryStar();
        g->run(2);
        ASSERT_EQ(g->e().activeSceneName(), "HudLevel");
        // The total is the one the first load counted: a snapshot load counts nothing.
        EXPECT_EQ(hud(), (std::vector<std::string>{std::to_string(restore), "1", "3/3", "2/3"}));
    }
}

TEST_F(HudTest, CountersWithoutTheirLabelOrHubWarnOnceAndGoOn) {
    CheckpointLevel level = hudLevel();
    level.objects = sf::Json::array({
        {{"name", "Bare"}, {"ui", true}, {"behaviours", {{{"type", "KeyCounter"}}}}},
        {{"name", "Unlinked"}, {"ui", true}, {"text", "?"}, {"behaviours", {{{"type", "LifeCounter"}}}}},
        {{"name", "NoSprite"}, {"behaviours", {{{"type", "MigScript"}}}}},
    });
    start(level);
    plrScrpt::key = 4;
    g->run(30);
    EXPECT_FALSE(g->game().obj("Bare").text.has_value());
    EXPECT_EQ(label("Unlinked"), "?") << "lives it cannot read leave the label as it was";
    EXPECT_EQ(label("HudKeys"), "4") << "the counters that are whole keep working";
    EXPECT_EQ(warningsAbout("\"Bare\""), 1);
    EXPECT_EQ(warningsAbout("\"Unlinked\""), 1);
    EXPECT_EQ(warningsAbout("\"NoSprite\""), 1);
}

TEST(HudTypes, EachCounterIsItsOwnRegisteredTypeWithItsHubLink) {
    TestGame game;
    for (const char* name : {"CheckpointCounter", "KeyCounter", "LifeCounter", "FiolDiamCounter"}) {
        SCOPED_TRACE(name);
        const sf::TypeInfo* t = game.registry.find(name);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->field("brd"), nullptr);
        EXPECT_TRUE(t->field("brd")->link);
    }
    EXPECT_NE(game.registry.find("CheckpointCounter")->type, game.registry.find("KeyCounter")->type);
    ASSERT_NE(game.registry.find("MigScript"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The flicker.

TEST_F(HudTest, MigScriptHidesItsSpriteOnOneFrameInTenAndWrapsAfter255) {
    CheckpointLevel level = hudLevel();
    level.objects = sf::Json::array({{{"name", "Glow"},
                                      {"sprite", {{"name", "diamPurple"}, {"color", {0.2, 0.4, 0.6, 0.5}}}},
                                      {"behaviours", {{{"type", "MigScript"}}}}}});
    start(level);
    sf::SceneObject& glow = g->game().obj("Glow");
    std::vector<int> hidden;
    for (int frame = 1; frame <= 270; ++frame) {
        // The flicker counts frames, so a paused game flickers on.
        g->e().setTimeScale(frame > 100 && frame <= 120 ? 0.0f : 1.0f);
        g->run(1);
        const sf::Color c = glow.sprite->color;
        EXPECT_FLOAT_EQ(c.r, 0.2f);
        EXPECT_FLOAT_EQ(c.g, 0.4f);
        EXPECT_FLOAT_EQ(c.b, 0.6f);
        if (c.a == 0.0f) hidden.push_back(frame);
        else EXPECT_EQ(c.a, 1.0f) << "frame " << frame << ": shown frames are fully opaque";
    }
    std::vector<int> expected;
    for (int f = 10; f <= 250; f += 10) expected.push_back(f);
    expected.push_back(256);
    expected.push_back(266);
    EXPECT_EQ(hidden, expected);
}

}  // namespace
