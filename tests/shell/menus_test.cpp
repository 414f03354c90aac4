/*
 * Presses menu buttons in a running engine and checks what follows: a scene opened, a sound
 * played, records deleted, a panel shown or a quit requested. Small JSON builders lay out a menu
 * around a manager object named "UIManag", and a click binding carries a press to an operation on
 * that manager or on the button's own object. A press is handled by the frames run after it, so
 * the tests press, run, then look. Most tests use MenuGame, which gives each load target a small
 * marked scene; two others walk through the game's own content.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/menus.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;
using sf::Json;

namespace {

// Every scene a menu operation can open, as the menus name them.
struct Load {
    const char* op;
    const char* scene;
};

// Operation and scene names often differ, as with "menu" opening "Main" or "zima" opening "prewd",
// so both are spelled out.
const std::vector<Load> kMenuLoads = {
    {"PreMain", "PreMain"}, {"Privacy", "Privacy"}, {"menu", "Main"},     {"angkor", "preang"},
    {"angkor1", "preang1"}, {"angkor2", "preang2"}, {"angkor3", "preang3"}, {"castle", "precsd"},
    {"egypt", "preeg"},     {"zima", "prewd"},
};

// For levels the operation has the same name as the scene. Inside this namespace the plain name
// means this list; stonefall has a kLevelScenes too, which the last test reaches by its qualified
// name.
const std::vector<std::string> kLevelScenes = {
    "azt1", "azt2", "azt3", "azt4", "azt5", "azt6", "azt7", "b1",   "b2",   "b3",   "b4",   "b5",
    "b6",   "b7",   "c1",   "c2",   "c3",   "c4",   "c5",   "c6",   "c7",   "d1",   "d2",   "d3",
    "d4",   "d5",   "d6",   "d7",   "csd8", "egd1", "egd2", "egd3", "egd4", "egd5", "egd6", "egd7",
    "egd8", "wd1",  "wd2",  "wd3",  "wd4",  "wd5",  "wd6",  "wd7",  "wd8",
};

// The manager's operations that open no scene. Together with allLoads() they make up the full set
// that OperationsAreExactlyTheMenusOnes expects, so a new operation must be added to one or the
// other.
const std::set<std::string> kOtherOps = {"playclicksound", "mutesound", "resetAll", "Quit"};

std::vector<Load> allLoads() {
    std::vector<Load> out = kMenuLoads;
    // The pointers borrow from the strings in kLevelScenes, which stay put for the whole run. The
    // loop variable must remain a reference: a copy would leave them dangling.
    for (const auto& s : kLevelScenes) out.push_back({s.c_str(), s.c_str()});
    return out;
}

// The object's name matters, since buttons and "uimanager" links refer to it as "UIManag". By
// default the "fen" gate is closed; tests that open "PreMain" directly pass true. Without
// withSound the object has no sound source, although "aud" still names the clip.
Json uiManag(bool fen = false, bool withSound = true) {
    Json o = {{"name", "UIManag"},
              {"behaviours", Json::array({{{"type", "UIManag"}, {"fields", {{"aud", "click"}, {"fen", fen}}}}})}};
    if (withSound) o["sound"] = {{"clip", "click"}, {"length", 0.1}};
    return o;
}

Json button(const std::string& name, const std::string& target, const std::string& op) {
    return {{"name", name},
            {"ui", true},
            {"text", name},
            {"button", {{"onClick", Json::array({{{"object", target}, {"op", op}}})}}}};
}

// A title-screen button of the given kind: ButonPremain registers itself, ButtonIschez is bound.
Json titleButton(const std::string& name, const std::string& op) {
    // The start button gets no click binding here, because its behaviour is linked to it through
    // "btn". The other kinds call an operation on themselves, as ButtonIschez sits on the same
    // object.
    Json b = op == "start" ? Json{{"name", name}, {"ui", true}, {"text", name}, {"button", Json::object()}}
                           : button(name, name, op);
    // Names the animator graph that MenuGame's constructor registers; "playbut" is one of its
    // states.
    b["animator"] = "button";
    if (op == "start")
        b["behaviours"] = Json::array(
            {{{"type", "ButonPremain"}, {"fields", {{"btn", name}, {"uimanager", "UIManag"}}}}});
    else
        b["behaviours"] = Json::array({{{"type", "ButtonIschez"}, {"fields", {{"uimanager", "UIManag"}}}}});
    return b;
}

Json scene(std::vector<Json> objects) { return {{"objects", objects}}; }

// A game whose every menu target exists as a small scene, so loads by name resolve.
struct MenuGame : TestGame {
    // The graph has to be in the content before a scene with a title button is loaded, so it is
    // added here, ahead of any load.
    MenuGame() {
        sf::AnimatorGraph g;
        g.name = "button";
        g.start = "idle";
        g.states = {{"idle", 0, "", {}}, {"playbut", 0.3f, "idle", {}}};
        content.addGraph(g);
        int index = 100;
        // A name the content already holds is left alone, and the others take build indices from
        // 100 upward. The "Arrived" object proves that a scene's contents came in, not just that
        // its name became active.
        for (const auto& l : allLoads())
            if (!content.scene(l.scene))
                content.addScene(l.scene, index++, scene({{{"name", std::string("Arrived ") + l.scene}}}));
    }
    void press(const std::string& name) { e().input().pressButton(name); }
    // Counts exact name matches among all the engine's objects. A lookup with find could not tell
    // one added copy of a scene from two.
    int count(const std::string& name) const {
        return int(std::count_if(engine->objects().begin(), engine->objects().end(),
                                 [&](const auto& o) { return o->name == name; }));
    }
};

}  // namespace

TEST(UIManag, EveryOperationOpensItsScene) {
    for (const auto& l : allLoads()) {
        SCOPED_TRACE(l.op);
        MenuGame g;
        // The gate is open because "PreMain" is among the operations and would otherwise be
        // refused.
        g.load(scene({uiManag(true), button("B", "UIManag", l.op)}), "Menu");
        // Half speed differs from both a paused and a normal game, so a load that reset the scale
        // to 0 or 1 would show.
        g.e().setTimeScale(0.5f);
        g.run(1);
        g.press("B");
        g.run(1);
        EXPECT_EQ(g.e().activeSceneName(), l.scene);
        EXPECT_NE(g.e().find(std::string("Arrived ") + l.scene), nullptr);
        // The menus leave the time scale as they find it; only the pause menu sets it.
        EXPECT_FLOAT_EQ(g.e().timeScale(), 0.5f);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
}

TEST(UIManag, OperationsAreExactlyTheMenusOnes) {
    MenuGame g;
    const sf::TypeInfo* t = g.registry.find("UIManag");
    ASSERT_NE(t, nullptr);
    std::set<std::string> expected = kOtherOps;
    for (const auto& l : allLoads()) expected.insert(l.op);
    std::set<std::string> registered;
    for (const auto& op : t->ops) registered.insert(op.name);
    // Comparing whole sets fails in both directions: when an expected operation is gone and when
    // an unlisted one has been registered.
    EXPECT_EQ(registered, expected);
}

TEST(UIManag, PreMainOpensOnlyOnceFenIsSet) {
    {
        MenuGame g;
        g.load(scene({uiManag(false), button("Direct", "UIManag", "PreMain")}), "Menu");
        g.run(1);
        g.press("Direct");
        // The long run shows that the refused request is dropped, not kept for later, and the
        // check on fen shows that asking does not open the gate.
        g.run(60);
        EXPECT_EQ(g.e().activeSceneName(), "Menu");
        EXPECT_FALSE(g.obj("UIManag").get<UIManag>()->fen);
    }
    {
        // The start button sets the gate itself, just before it asks for "PreMain".
        MenuGame g;
        g.load(scene({uiManag(false), titleButton("Start", "start")}), "Menu");
        g.run(1);
        g.press("Start");
        // Unlike the direct button below, the start button acts after a delay, so it needs more
        // than a frame or two.
        g.run(30);
        EXPECT_EQ(g.e().activeSceneName(), "PreMain");
    }
    {
        // Scene data may open the gate too; a level menu's back button relies on it.
        MenuGame g;
        g.load(scene({uiManag(true), button("Direct", "UIManag", "PreMain")}), "Menu");
        g.run(1);
        g.press("Direct");
        g.run(1);
        EXPECT_EQ(g.e().activeSceneName(), "PreMain");
    }
}

TEST(UIManag, ClickSoundPlaysOnceOnTheManagersSource) {
    MenuGame g;
    g.load(scene({uiManag(), button("B", "UIManag", "playclicksound")}), "Menu");
    g.run(1);
    g.press("B");
    g.run(1);
    g.press("B");
    g.run(1);
    // Each entry reads as source object, way of playing and clip. Two presses give two entries, so
    // a second click is not swallowed by the first.
    EXPECT_EQ(g.e().sound().plays(), (std::vector<std::string>{"UIManag once click", "UIManag once click"}));

    MenuGame silent;
    silent.load(scene({uiManag(false, false), button("B", "UIManag", "playclicksound")}), "Menu");
    silent.run(1);
    silent.press("B");
    silent.run(1);
    EXPECT_TRUE(silent.e().sound().plays().empty());
    // A missing source costs one warning over the load and the press together, and nothing is
    // played.
    EXPECT_EQ(silent.e().log().warnings().size(), 1u);
}

TEST(UIManag, MuteSilencesOnlyAndroidForTheRestOfTheRun) {
    struct Case {
        const char* platform;
        float expected;
    };
    for (const Case& c : {Case{"Android", 0.0f}, Case{"Linux", 0.7f}, Case{"Headless", 0.7f}}) {
        SCOPED_TRACE(c.platform);
        MenuGame g;
        g.e().app().platform = c.platform;
        // Starting at 0.7 makes both outcomes visible: muting gives 0, and an untouched volume is
        // told apart from one reset to full.
        g.e().sound().volume = 0.7f;
        g.load(scene({uiManag(), button("Mute", "UIManag", "mutesound"), button("Home", "UIManag", "menu")}), "Menu");
        g.run(1);
        g.press("Mute");
        g.run(1);
        EXPECT_FLOAT_EQ(g.e().sound().volume, c.expected);
        // Opening another scene replaces the manager that muted, so the second volume check proves
        // the setting outlives it.
        g.press("Home");
        g.run(2);
        ASSERT_EQ(g.e().activeSceneName(), "Main");
        EXPECT_FLOAT_EQ(g.e().sound().volume, c.expected);
    }
}

TEST(Menus, ResetAndNewGameForgetEveryRecord) {
    struct Case {
        const char* target;
        const char* op;
    };
    for (const Case& c : {Case{"UIManag", "resetAll"}, Case{"NewGame", "newGam"}}) {
        SCOPED_TRACE(c.op);
        MenuGame g;
        g.e().prefs().setInt("azt1", 3);
        g.e().prefs().setInt("wd8", 1);
        // This key is not a level scene's name, so a reset that went through the level names alone
        // would leave it behind and fail here.
        g.e().prefs().setInt("Diamcsd1", 4);
        // The NewGame object is present in both cases to host "newGam", but the button pressed is
        // "Reset", aimed at whichever target the case names.
        g.load(scene({uiManag(), titleButton("NewGame", "newGam"), button("Reset", c.target, c.op)}), "Menu");
        g.run(1);
        g.press("Reset");
        g.run(1);
        EXPECT_FALSE(g.e().prefs().hasKey("azt1"));
        EXPECT_FALSE(g.e().prefs().hasKey("wd8"));
        EXPECT_FALSE(g.e().prefs().hasKey("Diamcsd1"));
        EXPECT_EQ(g.e().activeSceneName(), "Menu");
    }
}

TEST(Menus, QuitEndsTheRunAtOnce) {
    MenuGame g;
    g.load(scene({uiManag(), button("Quit", "UIManag", "Quit")}), "Menu");
    g.run(1);
    g.press("Quit");
    // One frame is enough, in contrast to the title screen's "playbutandquit", which waits 0.3 s.
    // The quit is a flag on the app, so the test can still read it.
    g.run(1);
    EXPECT_TRUE(g.e().app().quitRequested);
}

TEST(ButtonIschez, PanelOpensAndCloses) {
    MenuGame g;
    Json opener = titleButton("Settings", "psprsOpen");
    // The panel link belongs to the opener's ButtonIschez, the single behaviour titleButton gave
    // it. The close button inside the panel therefore targets "Settings", not the panel.
    opener["behaviours"][0]["fields"]["panelSprs"] = "Panel";
    Json panel = {{"name", "Panel"}, {"ui", true}, {"active", false}};
    Json inner = button("Close", "Settings", "psprsClose");
    inner["parent"] = "Panel";
    g.load(scene({uiManag(), opener, panel, inner}), "Menu");
    g.run(1);
    g.press("Close");   // hidden with its panel: not pressable
    g.run(1);
    EXPECT_FALSE(g.e().events().has("press", "Close"));
    g.press("Settings");
    g.run(1);
    EXPECT_TRUE(g.obj("Panel").activeSelf());
    EXPECT_TRUE(g.e().events().has("panel", "show Panel"));
    g.press("Close");
    g.run(1);
    EXPECT_FALSE(g.obj("Panel").activeSelf());
    EXPECT_TRUE(g.e().events().has("panel", "hide Panel"));
}

// The title-screen buttons play "playbut" first and act only when their delay has run out on
// scaled time.
struct Delayed {
    const char* op;      // "start": the ButonPremain start button
    float delay;
    const char* scene;   // nullptr: the run quits
};

// Runs each test below once per title button, with a fresh game and a fixed step.
class DelayedFollowUp : public ::testing::TestWithParam<Delayed> {
protected:
    static constexpr float dt = 0.125f;   // exact in binary, so the steps land cleanly
    MenuGame g;

    void SetUp() override {
        g.load(scene({uiManag(), titleButton("Btn", GetParam().op)}), "Title");
        // One frame passes before any press, so the scene's behaviours are running when the button
        // is used.
        g.run(1, dt);
    }
    bool done() {
        return GetParam().scene ? g.e().activeSceneName() == GetParam().scene : g.e().app().quitRequested;
    }
    // Rounds up to whole steps: 0.4 / 0.125 = 3.2 gives 4 steps, and 0.3 / 0.125 = 2.4 gives 3.
    // One step fewer must still be too early.
    int stepsToWait() const { return int(std::ceil(GetParam().delay / dt)); }
};

TEST_P(DelayedFollowUp, AnimationFirstThenTheActionAfterItsDelay) {
    g.press("Btn");
    // This frame handles the press and starts the animation; the delay is counted from the next
    // one. For "start", three more steps reach 0.375 s and nothing happens, then the fourth
    // reaches 0.5 s and passes 0.4 s.
    g.run(1, dt);
    EXPECT_TRUE(g.e().events().has("anim.state", "Btn playbut"));
    for (int i = 1; i < stepsToWait(); ++i) {
        g.run(1, dt);
        EXPECT_FALSE(done()) << "after " << i * dt << " s";
    }
    g.run(1, dt);
    EXPECT_TRUE(done());
}

TEST_P(DelayedFollowUp, WaitsWhileTimeStandsStill) {
    g.e().setTimeScale(0);
    g.press("Btn");
    // These frames amount to 25 s of unscaled time, far beyond either delay. Once the scale is
    // back, the full wait is still to come.
    g.run(200, dt);
    EXPECT_FALSE(done());
    g.e().setTimeScale(1);
    g.run(stepsToWait(), dt);
    EXPECT_TRUE(done());
}

TEST_P(DelayedFollowUp, RepeatedPressesActOnce) {
    g.press("Btn");
    g.run(1, dt);
    g.press("Btn");
    g.run(1, dt);
    // Long enough for a follow-up of the second press to fall due as well, so a duplicate load
    // would add a scene event. A quit adds none, which leaves just the title's.
    g.run(stepsToWait(), dt);
    EXPECT_TRUE(done());
    EXPECT_EQ(g.e().events().texts("scene").size(), GetParam().scene ? 2u : 1u);   // the title, then one load
}

INSTANTIATE_TEST_SUITE_P(TitleButtons, DelayedFollowUp,
                         ::testing::Values(Delayed{"start", 0.4f, "PreMain"}, Delayed{"playbutandanim", 0.3f, "PreMain"},
                                           Delayed{"playbutandpriv", 0.3f, "Privacy"},
                                           Delayed{"playbutandquit", 0.3f, nullptr}),
                         [](const auto& info) { return std::string(info.param.op); });

TEST(ButtonIschez, FollowUpOfAReplacedSceneNeverRuns) {
    MenuGame g;
    g.load(scene({uiManag(), titleButton("Btn", "playbutandquit"), button("Home", "UIManag", "menu")}), "Title");
    g.run(1);
    // Both presses are made before the next frame. "Home" loads without delay and removes the
    // scene while the quit is still waiting; 60 frames then outlast that wait.
    g.press("Btn");
    g.press("Home");
    g.run(60);
    EXPECT_EQ(g.e().activeSceneName(), "Main");
    EXPECT_FALSE(g.e().app().quitRequested);
}

TEST(NewBehaviourScript, AddsTheTitleOncePerPressOfUp) {
    MenuGame g;
    g.load(scene({{{"name", "Aid"}, {"behaviours", Json::array({{{"type", "NewBehaviourScript"}}})}}}), "Level");
    g.run(1);
    g.e().input().keyPress("up");
    // Holding the key for 20 frames adds one copy; it takes a release and a new press to add
    // another. The title joins the level instead of replacing it, so "Level" stays active and
    // "Aid" survives.
    g.run(20);
    EXPECT_EQ(g.count("Arrived Main"), 1);
    EXPECT_EQ(g.e().activeSceneName(), "Level");
    EXPECT_NE(g.e().find("Aid"), nullptr);
    g.e().input().keyRelease("up");
    g.run(5);
    EXPECT_EQ(g.count("Arrived Main"), 1);
    g.e().input().keyPress("up");
    g.run(3);
    EXPECT_EQ(g.count("Arrived Main"), 2);
    EXPECT_EQ(g.e().events().texts("scene"),
              (std::vector<std::string>{"load Level", "add Main", "add Main"}));
}

// The real title, world menu and level menu, pressed through to the sample level.
TEST(MenuContent, TitleToTheFirstLevelByButtons) {
    auto g = TestGame::withGameContent();
    sf::Engine& e = g->e();
    ASSERT_EQ(g->content.firstScene, "Main");
    e.loadSceneNow(g->content.firstScene);
    g->run(1);
    auto press = [&](const std::string& name, int frames) {
        e.input().pressButton(name);
        g->run(frames);
    };
    // "Play" waits for its delay and gets 30 frames; the later buttons load directly and need 2.
    press("Play", 30);
    ASSERT_EQ(e.activeSceneName(), "PreMain");
    press("World1", 2);
    ASSERT_EQ(e.activeSceneName(), "preang");
    press("Back", 2);   // the level menu's way back to the worlds
    ASSERT_EQ(e.activeSceneName(), "PreMain");
    press("World1", 2);
    press("Level1", 2);
    ASSERT_EQ(e.activeSceneName(), "azt1");
    EXPECT_NE(e.find("Player"), nullptr);
    // One click for each press so far: Play, World1, Back, World1 and Level1.
    EXPECT_EQ(std::count(e.sound().plays().begin(), e.sound().plays().end(), "UIManag once click"), 5);
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(e.log().warnings().empty()) << e.log().warnings().front();
}

TEST(MenuContent, TitlesOtherButtons) {
    auto g = TestGame::withGameContent();
    sf::Engine& e = g->e();
    e.loadSceneNow("Main");
    g->run(1);
    auto press = [&](const std::string& name, int frames) {
        e.input().pressButton(name);
        g->run(frames);
    };
    press("Privacy", 30);
    ASSERT_EQ(e.activeSceneName(), "Privacy");
    press("Back", 2);
    ASSERT_EQ(e.activeSceneName(), "Main");

    // Set after the return to "Main", so it is the NewGame press that has to delete it.
    e.prefs().setInt("azt1", 2);
    press("Settings", 2);
    press("NewGame", 2);
    EXPECT_FALSE(e.prefs().hasKey("azt1"));
    press("CloseSettings", 2);
    // The panel is still found while hidden; closing switches it off and does not destroy it.
    EXPECT_FALSE(e.find("SettingsPanel")->activeSelf());

    press("Quit", 30);
    EXPECT_TRUE(e.app().quitRequested);
    EXPECT_TRUE(e.log().warnings().empty()) << e.log().warnings().front();
}

// The content check reads the shell's table of scene-opening operations: each entry must say
// what its button really does, on the menu manager or on the pause menu.
TEST(SceneOperations, TheTableNamesTheSceneEachOperationOpens) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const SceneOperation& o : stonefall::kSceneOperations) all.emplace_back(o.op, o.scene);
    // The qualifier is required: at this scope the plain name would be ambiguous with the test's
    // own list.
    for (const SceneName& l : stonefall::kLevelScenes) all.emplace_back(l.text, l.text);
    for (const auto& [op, target] : all) {
        SCOPED_TRACE(op);
        MenuGame g;
        // Some targets may not be among MenuGame's scenes. Index 90 lies below the range that
        // starts at 100, and each pass has a new game, so it can be reused.
        if (!g.content.scene(target)) g.content.addScene(target, 90, scene({{{"name", "Arrived " + target}}}));
        const sf::TypeInfo* menu = g.registry.find("UIManag");
        // The manager is preferred when it has the operation; anything else is tried on the pause
        // menu. An entry that neither knows leaves "Menu" active and fails the final check.
        const std::string host = menu->op(op) ? "UIManag" : "PauseMenu";
        g.load(scene({uiManag(true), {{"name", "PauseMenu"}, {"behaviours", Json::array({{{"type", "PauseScript"}}})}},
                      button("B", host, op)}),
               "Menu");
        g.run(1);
        g.press("B");
        g.run(1);
        EXPECT_EQ(g.e().activeSceneName(), target);
    }
}
