// Time, the time scale, delayed calls, timed routines and delayed removal.
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

using Lines = std::vector<std::string>;

// Runs timed routines that write their progress into the trace. Each routine keeps a guard in
// its frame, so a test sees whether a dropped routine's frame was really destroyed.
class Walker : public sf::BehaviourOf<Walker> {
public:
    // Shared by every Walker and kept between tests in one process, so the fixture sets it back to
    // zero.
    static inline int liveRoutines = 0;
    // Raises the count while it exists. It cannot be copied, so each increase is matched by
    // exactly one decrease.
    struct Guard {
        Guard() { ++liveRoutines; }
        ~Guard() { --liveRoutines; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
    };

    // Lets a test run code inside the frame step of this object. It may be empty, and is checked
    // before the call.
    std::function<void(Walker&)> onFrame;

    void frame() override {
        trace().push_back("frame " + object().name);
        if (onFrame) onFrame(*this);
    }
    void lateFrame() override { trace().push_back("late " + object().name); }

    void go(std::string tag, float first, float second) { startRoutine(walk(std::move(tag), first, second)); }

private:
    // The tag is taken by value on purpose: a coroutine keeps its parameters in its own frame,
    // while a reference would dangle once go() has returned and the routine resumes later.
    sf::Routine walk(std::string tag, float first, float second) {
        // Lives in the coroutine frame, so it is destroyed both when the routine runs to its end
        // and when the frame is dropped at a wait.
        Guard guard;
        trace().push_back(tag + " 0");
        co_await wait(first);
        trace().push_back(tag + " 1");
        co_await wait(second);
        trace().push_back(tag + " 2");
    }
};

// At 0.25 a step, "jump" lasts two steps and then falls back to "idle".
const char* kGraph = R"({"name": "jumper", "start": "idle",
    "states": ["idle", {"name": "jump", "length": 0.5, "next": "idle"}]})";

class TimingTest : public EngineTest {
protected:
    // The behaviour type and the graph are registered before the load, because the scene text
    // refers to both by name.
    TimingTest() {
        Walker::liveRoutines = 0;
        g.registry.add<Walker>("Walker");
        g.content.addGraph(sf::parseGraph(json(kGraph), "jumper.json"));
        g.content.addScene("Second", 1, probes({"S"}), "second.json");
        g.load(json(R"({"objects": [
            {"name": "A", "behaviours": [{"type": "Probe"}]},
            {"name": "B", "behaviours": [{"type": "Probe"}]},
            {"name": "W", "behaviours": [{"type": "Walker"}]},
            {"name": "Anim", "animator": "jumper"}]})"));
    }
    Walker& walker() { return *g.obj("W").get<Walker>(); }
    // Counts within the current trace. frame() begins a new trace, while e().step() adds to the
    // one there is, so tests that count over several steps call step() and clear the trace
    // themselves.
    long count(const std::string& line) { return std::count(trace().begin(), trace().end(), line); }
};

TEST_F(TimingTest, FrameTimeIsDtTimesScaleAndCurrentTimeItsSum) {
    std::vector<float> seen;
    hook() = [&](Probe& p, std::string_view step) {
        // One object is enough; without the name check each frame would be noted twice, once for A
        // and once for B.
        if (step == "frame" && p.object().name == "A") seen.push_back(e().deltaTime());
    };
    e().step(0.25f);
    EXPECT_EQ(e().deltaTime(), 0.25f);
    EXPECT_EQ(e().time(), 0.25f);
    e().setTimeScale(2);
    e().step(0.25f);
    EXPECT_EQ(e().deltaTime(), 0.5f);
    EXPECT_EQ(e().time(), 0.75f);
    e().setTimeScale(-1);   // no running backwards
    EXPECT_EQ(e().timeScale(), 0.0f);
    e().step(0.25f);
    EXPECT_EQ(e().deltaTime(), 0.0f);
    EXPECT_EQ(e().time(), 0.75f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.0f})) << "steps read the frame's scaled time";
    EXPECT_EQ(e().frameCount(), 3);

    // The scale is global: a scene load keeps it.
    e().setTimeScale(0.5f);
    e().loadScene("Second");
    e().step(0.25f);
    ASSERT_EQ(e().activeSceneName(), "Second");
    EXPECT_EQ(e().timeScale(), 0.5f);
    e().step(0.25f);
    EXPECT_EQ(e().deltaTime(), 0.125f);
    // The step that changed the scene counts too: 0.75 + 0.125 + 0.125 = 1.0. All these values are
    // exact in binary, so they can be compared for equality.
    EXPECT_EQ(e().time(), 1.0f);
}

// A paused game: every per-frame step still runs, but nothing that waits on game time moves.
TEST_F(TimingTest, AtTimeScaleZeroFrameStepsRunWhileEveryClockStandsStill) {
    // Brings the clock to 0.25, so the call, the wait and the removal requested below all fall due
    // at 0.5.
    e().step(0.25f);
    e().setTimeScale(0);
    probe("A").later(0.25f);
    walker().go("r", 0.25f, 0.25f);
    e().destroy(&g.obj("B"), 0.25f);
    g.obj("Anim").animator->play("jump");
    trace().clear();
    // At full speed these steps would add 2 seconds, well past every delay set above.
    for (int i = 0; i < 8; ++i) e().step(0.25f);

    EXPECT_EQ(count("frame A"), 8);
    EXPECT_EQ(count("frame W"), 8);
    EXPECT_EQ(count("Ping A"), 0) << "delayed call";
    EXPECT_EQ(count("r 1"), 0) << "routine wait";
    EXPECT_NE(e().find("B"), nullptr) << "delayed removal";
    EXPECT_EQ(g.obj("Anim").animator->currentStateName(), "jump");
    EXPECT_EQ(g.obj("Anim").animator->stateTime(), 0.0f) << "animator clock";
    EXPECT_EQ(e().time(), 0.25f);

    e().setTimeScale(1);
    trace().clear();
    // The clock goes from 0.25 to 0.5, which is when everything was due. The paused steps have
    // neither used up nor stretched the delays.
    e().step(0.25f);
    EXPECT_EQ(count("Ping A"), 1);
    EXPECT_EQ(count("r 1"), 1);
    EXPECT_EQ(e().find("B"), nullptr);
    EXPECT_EQ(g.obj("Anim").animator->stateTime(), 0.25f);
    // The second wait of the routine ends here, and the animator reaches the 0.5 length of "jump"
    // and moves on.
    e().step(0.25f);
    EXPECT_EQ(count("r 2"), 1);
    EXPECT_EQ(g.obj("Anim").animator->currentStateName(), "idle");
}

TEST_F(TimingTest, DelayedCallsRunOnceEachAfterTheFrameStepsAndSeveralMayBePending) {
    // Loads a scene with A alone, so a whole frame's trace can be compared line by line.
    g.load(probes({"A"}));
    Probe& a = probe("A");
    EXPECT_FALSE(a.pinging());
    a.later(0.5f);
    a.later(0.5f);
    a.later(0.75f);
    EXPECT_TRUE(a.pinging());

    frame();   // t = 0.25
    EXPECT_EQ(count("Ping A"), 0);
    frame();   // t = 0.5
    // Two requests for the same time are not merged. The calls run between the frame steps and the
    // late steps.
    EXPECT_EQ(trace(), (Lines{"frame A", "Ping A", "Ping A", "late A"}));
    EXPECT_TRUE(a.pinging());
    frame();   // t = 0.75
    EXPECT_EQ(trace(), (Lines{"frame A", "Ping A", "late A"}));
    EXPECT_FALSE(a.pinging());
    frame();
    EXPECT_EQ(count("Ping A"), 0);

    a.later(0.25f);
    a.later(0.5f);
    // Cancels both pending calls, not just the next one.
    a.stopPinging();
    EXPECT_FALSE(a.pinging());
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(count("Ping A"), 0);
}

// A call that asks for itself again with no delay runs once a frame, never round and round.
TEST_F(TimingTest, ZeroDelayCallThatReschedulesItselfRunsOncePerFrame) {
    hook() = [](Probe& p, std::string_view step) {
        if (step == "Ping") p.later(0);
    };
    probe("A").later(0);
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(count("Ping A"), 1);
        // W is the last object with a frame step, so coming after it means coming after all of
        // them.
        EXPECT_GT(at("Ping A"), at("frame W"));
    }
    e().setTimeScale(0);   // nothing to wait for: still once a frame
    frame();
    EXPECT_EQ(count("Ping A"), 1);
}

TEST_F(TimingTest, RoutineRunsToItsFirstWaitAtOnceAndResumesAfterTheFrameStepsOfItsFrame) {
    walker().onFrame = [](Walker& w) {
        // The count goes up once a frame is complete, so it reads 1 during the second frame and
        // the routines start just once.
        if (w.engine().frameCount() != 1) return;
        w.go("r", 0.5f, 0.25f);    // two routines on one object, each on its own clock
        w.go("q", 0.25f, 0.75f);
        trace().push_back("started");
    };
    frame();   // t = 0.25
    frame();   // t = 0.5: both start inside the step
    EXPECT_EQ(steps("frame"), (Lines{"A", "B", "W"}));
    // Starting a routine runs it up to its first wait before go() returns, so its first line lands
    // directly behind the step that started it.
    EXPECT_EQ(at("r 0"), at("frame W") + 1);
    EXPECT_EQ(at("q 0"), at("r 0") + 1);
    EXPECT_EQ(at("started"), at("q 0") + 1);
    walker().onFrame = nullptr;

    // Both start at t = 0.5. For r the waits end at 0.5 + 0.5 = 1.0 and 1.25, for q at 0.75 and
    // 1.5; each wait counts from the moment the previous one ended.
    const std::vector<Lines> expected = {
        {"q 1"},   // t = 0.75
        {"r 1"},   // t = 1.0
        {"r 2"},   // t = 1.25
        {"q 2"},   // t = 1.5
        {},
    };
    for (std::size_t f = 0; f < expected.size(); ++f) {
        frame();
        Lines got;
        for (const auto& t : trace())
            if (t[0] == 'r' || t[0] == 'q') got.push_back(t);
        EXPECT_EQ(got, expected[f]) << "frame " << f + 2;
        if (!got.empty()) {
            EXPECT_GT(at(got[0]), at("frame W")) << "after every per-frame step";
            EXPECT_LT(at(got[0]), at("late A")) << "before the late steps";
        }
    }
    EXPECT_EQ(Walker::liveRoutines, 0) << "finished routines are freed";
}

struct DropCase {
    const char* name;
    void (*drop)(sf::Engine&);
};

// Adds only the parameter interface. TestWithParam would bring in a second ::testing::Test base
// beside the one from the fixture.
class DropTest : public TimingTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTest, PendingCallsAndRoutinesNeverRun) {
    probe("A").later(0.5f);
    walker().go("r", 0.5f, 0.5f);
    // Leaves the call and the routine halfway through their 0.5 delay, so both are still pending
    // when the case drops them.
    frame();
    GetParam().drop(e());
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(count("Ping A"), 0);
    EXPECT_EQ(count("r 1"), 0);
    EXPECT_EQ(Walker::liveRoutines, 0) << "the routine's frame was destroyed";
}

// Removing the objects and replacing the scene, by name or by index, must have the same effect.
// Index 1 is the scene registered as "Second".
INSTANTIATE_TEST_SUITE_P(Timing, DropTest,
                         ::testing::Values(DropCase{"ObjectRemoved",
                                                    [](sf::Engine& e) {
                                                        e.destroy(e.find("A"));
                                                        e.destroy(e.find("W"));
                                                    }},
                                           DropCase{"SceneReplaced", [](sf::Engine& e) { e.loadScene("Second"); }},
                                           DropCase{"SceneReplacedByIndex", [](sf::Engine& e) { e.loadScene(1); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimingTest, DelayedRemovalRunsOnScaledTimeAndTheEarliestRequestStands) {
    // A keeps its first time, 0.5. B's second request is earlier than its first, so it moves from
    // 1.0 to 0.25.
    e().destroy(&g.obj("A"), 0.5f);
    e().destroy(&g.obj("A"), 1.0f);    // does not postpone
    e().destroy(&g.obj("B"), 1.0f);
    e().destroy(&g.obj("B"), 0.25f);   // an earlier time wins
    frame();   // t = 0.25
    EXPECT_EQ(count("frame B"), 1) << "B steps in the frame its time comes";
    EXPECT_EQ(e().find("B"), nullptr);
    ASSERT_NE(e().find("A"), nullptr);
    // From here a frame adds 0.125 instead of 0.25, so A needs two more frames to get from 0.25 to
    // 0.5.
    e().setTimeScale(0.5f);
    frame();   // t = 0.375
    EXPECT_NE(e().find("A"), nullptr);
    frame();   // t = 0.5
    // The removal comes after the frame steps, so A still takes part in its last frame.
    EXPECT_EQ(count("frame A"), 1);
    EXPECT_EQ(e().find("A"), nullptr);
    frame();
    EXPECT_EQ(count("frame A"), 0);
}

}  // namespace
}  // namespace platform_test
