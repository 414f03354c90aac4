// Scene loads (by name, by build index, additive, asked for mid-operation) and buttons bound by
// scene data.
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

using Lines = std::vector<std::string>;

// Drives scene changes and button presses through the engine and compares the recorded steps, line
// by line, with the expected order. Asking for a scene only leaves a request, which is carried out
// at the end of the frame; a press is likewise held until the next frame, where it runs before the
// frame steps. The fixture loads this scene and runs one frame, so each test starts with A and B
// already started. The last tests cover warnings that are said once and the names of copies.
const char* kFirst = R"({"objects": [
    {"name": "A", "behaviours": [{"type": "Probe", "fields": {"other": "B"}}]},
    {"name": "B", "behaviours": [{"type": "Probe"}]},
    {"name": "Btn", "button": {"onClick": [{"object": "A", "op": "Ping"},
                                           {"object": "B", "behaviour": "Probe", "op": "Add", "arg": 3},
                                           {"object": "B", "op": "Say", "arg": "hi"}]}},
    {"name": "Off", "button": {"interactable": false, "onClick": [{"object": "A", "op": "Ping"}]}},
    {"name": "Hidden", "active": false, "button": {"onClick": [{"object": "A", "op": "Ping"}]}}]})";

class SceneTest : public EngineTest {
protected:
    // The other scenes are registered with the content so that they can be asked for by name or
    // index; First is loaded directly. The frame uses up the start steps, which would otherwise
    // appear in the first trace a test compares.
    SceneTest() {
        g.content.addScene("Second", 1, probes({"S"}), "second.json");
        g.content.addScene("Extra", 2, probes({"X"}), "extra.json");
        g.load(json(kFirst), "First", 0);
        frame();
    }
    // The log keeps growing during a test, so a test that expects a new warning compares with the
    // count before.
    std::size_t warnings() const { return g.engine->log().warnings().size(); }
};

struct LoadCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases cannot capture anything and are handed
    // the engine.
    void (*ask)(sf::Engine&);
};

class SceneLoadTest : public SceneTest, public ::testing::WithParamInterface<LoadCase> {};

// The step that asks for a load finishes, so does the rest of the frame; the new scene's
// creation steps come last, its start steps next frame.
TEST_P(SceneLoadTest, ReplacesTheSceneAtTheEndOfTheFrame) {
    EXPECT_EQ(e().activeSceneName(), "First");
    EXPECT_EQ(e().activeSceneIndex(), 0);
    // Taken while A exists; after the change it must read empty and not point at a destroyed
    // object.
    sf::Link<Probe> oldA(&g.obj("A"));
    // Asks from A's frame step, the first step of the frame, so that everything after it in the
    // trace shows what still runs once a load is pending.
    hook() = [&](Probe& p, std::string_view step) {
        if (step != "frame" || p.object().name != "A") return;
        GetParam().ask(e());
        EXPECT_TRUE(e().loadPending());
        EXPECT_EQ(e().activeSceneName(), "First");
        trace().push_back("asked");
    };
    frame();
    hook() = nullptr;
    EXPECT_EQ(trace(), (Lines{"frame A", "asked", "frame B", "late A", "late B", "create S"}));
    EXPECT_EQ(e().activeSceneName(), "Second");
    EXPECT_EQ(e().activeSceneIndex(), 1);
    EXPECT_FALSE(e().loadPending());
    EXPECT_TRUE(oldA.empty()) << "links into the old scene read empty";
    EXPECT_EQ(e().objects().size(), 1u);
    // Events are kept across frames, so the fixture's own load comes first. In LastRequestWins the
    // missing "load Extra" shows that the replaced request was never carried out.
    EXPECT_EQ(e().events().texts("scene"), (Lines{"load First", "load Second"}));
    frame();
    EXPECT_EQ(trace(), (Lines{"start S", "frame S", "late S"}));
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoadTest,
                         ::testing::Values(LoadCase{"ByName", [](sf::Engine& e) { e.loadScene("Second"); }},
                                           LoadCase{"ByBuildIndex", [](sf::Engine& e) { e.loadScene(1); }},
                                           LoadCase{"LastRequestWins",
                                                    [](sf::Engine& e) {
                                                        // Both requests fall in one step; only the second,
                                                        // for index 1, may take effect.
                                                        e.loadScene("Extra");
                                                        e.loadScene(1);
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each request gets its own frame because a later one replaces an earlier one; asked for together,
// they could not both be reported.
TEST_F(SceneTest, UnknownSceneIsReportedAndTheSceneStays) {
    e().loadScene("Nowhere");
    frame();
    e().loadScene(99);
    frame();
    EXPECT_EQ(e().activeSceneName(), "First");
    EXPECT_NE(e().find("A"), nullptr);
    ASSERT_EQ(warnings(), 2u);
    EXPECT_NE(e().log().warnings()[0].find("Nowhere"), std::string::npos);
    EXPECT_NE(e().log().warnings()[1].find("99"), std::string::npos);
}

TEST_F(SceneTest, AdditiveLoadAddsTheScenesObjectsAndKeepsTheActiveScene) {
    e().loadSceneAdditive("Extra");
    frame();
    EXPECT_EQ(trace().back(), "create X");
    EXPECT_EQ(e().activeSceneName(), "First");
    EXPECT_EQ(e().activeSceneIndex(), 0);
    EXPECT_NE(e().find("A"), nullptr);
    EXPECT_TRUE(e().events().has("scene", "add Extra"));
    frame();
    // X was created at the end of the previous frame, so it starts now and takes its first frame
    // step in the same frame, after the older objects.
    EXPECT_EQ(steps("start"), (Lines{"X"}));
    EXPECT_EQ(steps("frame"), (Lines{"A", "B", "X"}));
}

// A button's operation that asks for a load runs to its end, and so do the button's other
// listeners and the frame's steps.
TEST_F(SceneTest, LoadAskedForInsideAButtonOperationLetsTheOperationFinish) {
    // The hook gets an operation's name as its step, so this runs inside Ping, called by the
    // button.
    hook() = [&](Probe& p, std::string_view step) {
        if (step != "Ping") return;
        e().loadScene("Second");
        // Writes to the behaviour after asking for the load. If the load replaced the scene at
        // once, this would touch a destroyed object.
        p.value = 99;
        trace().push_back("op goes on");
    };
    sf::Link<Probe> a(&g.obj("A"));
    e().input().pressButton("Btn");
    frame();
    hook() = nullptr;
    EXPECT_EQ(trace(), (Lines{"Ping A", "op goes on", "Add B", "Say B", "frame A", "frame B", "late A", "late B",
                              "create S"}));
    EXPECT_EQ(e().activeSceneName(), "Second");
    EXPECT_TRUE(a.empty());
}

TEST_F(SceneTest, ButtonRunsItsBoundOperationsBeforeTheFrameSteps) {
    e().input().pressButton("Btn");
    frame();
    EXPECT_EQ(trace(), (Lines{"Ping A", "Add B", "Say B", "frame A", "frame B", "late A", "late B"}));
    // Add was bound with 3 and the value started at 0.
    EXPECT_EQ(probe("B").value, 3);
    EXPECT_EQ(probe("B").label, "hi");
    EXPECT_EQ(e().events().texts("press"), (Lines{"Btn"}));
    ASSERT_EQ(g.obj("Btn").button->bindings.size(), 3u);
    // The argument was the number 3 in the scene data; a binding keeps it as text.
    EXPECT_EQ(g.obj("Btn").button->bindings[1].arg, "3");
    EXPECT_EQ(warnings(), 0u);
}

// Covers a button that is not interactable, one on an inactive object and a name that no object
// has. Each press adds exactly one warning.
TEST_F(SceneTest, ButtonThatCannotBePressedRunsNothingAndIsReported) {
    for (const char* name : {"Off", "Hidden", "Nobody"}) {
        SCOPED_TRACE(name);
        const auto before = warnings();
        e().input().pressButton(name);
        frame();
        EXPECT_EQ(steps("Ping"), Lines{});
        EXPECT_EQ(warnings(), before + 1);
    }
    // Ping then runs once, so the flag alone held the button back and the earlier refused press
    // was not saved up.
    g.obj("Off").button->interactable = true;
    e().input().pressButton("Off");
    frame();
    EXPECT_EQ(steps("Ping"), (Lines{"A"}));
}

TEST_F(SceneTest, ButtonWhoseTargetIsGoneSkipsItAndRunsTheRest) {
    e().destroy(&g.obj("B"));
    // Lets the destruction finish before the press.
    frame();
    e().input().pressButton("Btn");
    frame();
    EXPECT_EQ(steps("Ping"), (Lines{"A"}));
    // Two of the three bindings, Add and Say, name B.
    EXPECT_EQ(warnings(), 2u) << "one note per binding that lost its object";
    EXPECT_TRUE(probe("A").other.empty());
}

// A behaviour's warning names its type and object, is said once per key, and a copy made
// from it remembers what was already said.
TEST_F(SceneTest, WarnOnceSaysEachKeyOnceAndCopiesRememberIt) {
    // Six calls with two keys leave two warnings.
    Probe& a = probe("A");
    for (int i = 0; i < 3; ++i) {
        a.warnOnce("brd", "no hub linked");
        a.warnOnce("sound", "no sound set");
    }
    // A reference to the engine's own list, so warnings added later show up in it without asking
    // again.
    const auto& w = e().log().warnings();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "Probe on \"A\": no hub linked");
    EXPECT_EQ(w[1], "Probe on \"A\": no sound set");
    sf::SceneObject* copy = e().instantiate(&g.obj("A"), {5, 6, 0});
    ASSERT_NE(copy, nullptr);
    // The copy took over the keys A had used and stays silent; the new key below is reported under
    // the copy's own name.
    copy->get<Probe>()->warnOnce("brd", "no hub linked");
    EXPECT_EQ(w.size(), 2u);
    copy->get<Probe>()->warnOnce("player", "no player linked");
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[2], "Probe on \"A(Clone)\": no player linked");
}

// A copy of a live object is named after it with one "(Clone)"; copies of copies keep that
// name, however many generations deep.
TEST_F(SceneTest, CopiesOfCopiesKeepOneSuffix) {
    sf::SceneObject* copy = e().instantiate(&g.obj("A"), {1, 0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "A(Clone)");
    for (int generation = 2; generation <= 4; ++generation) {
        // Each pass copies the copy before it. A suffix added blindly would give "A(Clone)(Clone)"
        // at generation 2.
        copy = e().instantiate(copy, {float(generation), 0, 0});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name, "A(Clone)") << "generation " << generation;
    }
}

}  // namespace
}  // namespace platform_test
