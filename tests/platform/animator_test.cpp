// Animators: when a request takes hold, which request wins, states with a length, bool
// parameters and transitions, switching off, exact state names and animation events.
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

using Lines = std::vector<std::string>;

const char* kHero = R"({
  "name": "hero", "start": "idle", "params": ["hurt"],
  "states": ["idle", "walk", {"name": "jump", "length": 0.5, "next": "idle"}, "hit",
             "Прыжок", "\u00e9t\u00e9",
             {"name": "blink", "events": [{"at": 0.25, "op": "Ping"}, {"at": 0.25, "op": "Nope"}]}],
  "transitions": [{"from": "idle", "to": "hit", "when": {"hurt": true}},
                  {"from": "hit", "to": "idle", "when": {"hurt": false}}]})";

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        g.content.addGraph(sf::parseGraph(json(kHero), "hero.json"));
        g.load(json(R"({"objects": [{"name": "Hero", "animator": "hero", "behaviours": [{"type": "Probe"}]}]})"));
        frame();
    }
    sf::Animator& anim() { return *g.obj("Hero").animator; }
    Lines entered() { return e().events().texts("anim.state"); }
};

TEST_F(AnimatorTest, RequestBecomesCurrentAtTheNextUpdateAfterThePerFrameSteps) {
    hook() = [&](Probe& p, std::string_view step) {
        sf::Animator& a = *p.object().animator;
        if (step == "frame" && e().frameCount() == 1) a.play("walk");
        if (step == "frame" || step == "late") trace().push_back(std::string(step) + " sees " + a.currentStateName());
    };
    frame();
    EXPECT_EQ(trace(), (Lines{"frame Hero", "frame sees idle", "late Hero", "late sees walk"}));
    frame();
    EXPECT_EQ(trace(), (Lines{"frame Hero", "frame sees walk", "late Hero", "late sees walk"}));
    EXPECT_EQ(e().events().texts("anim.play"), (Lines{"Hero walk"}));
    EXPECT_EQ(entered(), (Lines{"Hero walk"}));
}

TEST_F(AnimatorTest, LastRequestOfAFrameWins) {
    anim().play("jump");
    anim().play("walk");
    frame();
    EXPECT_EQ(anim().currentStateName(), "walk");
    anim().play("jump");
    anim().play("walk");   // back to the playing state: nothing new is entered
    frame();
    EXPECT_EQ(anim().currentStateName(), "walk");
    EXPECT_EQ(anim().stateTime(), 0.5f);
    EXPECT_EQ(entered(), (Lines{"Hero walk"}));
}

TEST_F(AnimatorTest, RequestingThePlayingStateLetsItContinue) {
    anim().play("walk");
    frame();
    EXPECT_EQ(anim().stateTime(), 0.25f);
    anim().play("walk");
    frame();
    EXPECT_EQ(anim().stateTime(), 0.5f) << "not restarted";

    // A state with a length ends on schedule even when asked for again meanwhile.
    anim().play("jump");
    frame();
    EXPECT_EQ(anim().currentStateName(), "jump");
    anim().play("jump");
    frame();
    EXPECT_EQ(anim().currentStateName(), "idle");
    EXPECT_EQ(anim().stateTime(), 0.0f);
    EXPECT_EQ(entered(), (Lines{"Hero walk", "Hero jump", "Hero idle"}));
}

TEST_F(AnimatorTest, BoolParametersDriveTransitionsFromTheirState) {
    anim().play("walk");
    frame();
    anim().setBool("hurt", true);
    EXPECT_TRUE(anim().getBool("hurt"));
    frame();
    EXPECT_EQ(anim().currentStateName(), "walk") << "the transition leaves idle only";
    anim().play("idle");
    frame();
    EXPECT_EQ(anim().currentStateName(), "hit");
    frame();
    EXPECT_EQ(anim().currentStateName(), "hit");
    anim().setBool("hurt", false);
    frame();
    EXPECT_EQ(anim().currentStateName(), "idle");
    EXPECT_FALSE(anim().getBool("never declared"));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorStandsStillAndTakesItsRequestWhenBackOn) {
    anim().play("walk");
    frame();
    anim().enabled = false;
    anim().play("jump");
    anim().setBool("hurt", true);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(anim().currentStateName(), "walk");
    EXPECT_EQ(anim().stateTime(), 0.25f);
    anim().enabled = true;
    frame();
    EXPECT_EQ(anim().currentStateName(), "jump");
    EXPECT_EQ(e().events().texts("anim.play"), (Lines{"Hero walk", "Hero jump"})) << "one record per request";
}

struct NameCase {
    const char* request;
    const char* current;   // after the next update
    bool warned;
};

TEST_F(AnimatorTest, StateNamesCompareByteForByte) {
    const NameCase cases[] = {
        {"Прыжок", "Прыжок", false},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false},   // precomposed, as the graph has it
        {"e\xcc\x81te\xcc\x81", "idle", true},               // the same text, decomposed
        {"Idle", "idle", true},
        {"walk ", "idle", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.request);
        anim().play("idle");
        frame();
        ASSERT_EQ(anim().currentStateName(), "idle");
        const auto warnings = e().log().warnings().size();
        anim().play(c.request);
        frame();
        EXPECT_EQ(anim().currentStateName(), c.current);
        EXPECT_TRUE(anim().isName(c.current));
        EXPECT_EQ(e().log().warnings().size() - warnings, c.warned ? 1u : 0u);
    }
    EXPECT_TRUE(e().events().has("anim.state", "Hero Прыжок"));
}

TEST_F(AnimatorTest, AnimationEventCallsAnOperationOnItsObjectOnce) {
    anim().play("blink");
    frame();   // enters at 0, runs to 0.25
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Ping Hero"), 0);
    frame();   // passes 0.25
    EXPECT_EQ(trace(), (Lines{"frame Hero", "Ping Hero", "late Hero"}));
    ASSERT_EQ(e().log().warnings().size(), 1u) << "an event naming no operation is reported";
    EXPECT_NE(e().log().warnings()[0].find("Nope"), std::string::npos);
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "Ping Hero"), 0);
}

// A test (or the fuzzer) may stand a graph of its own in for one of the content's. Like a scene
// replaced by name, the new graph serves what is made from then on; an animator already playing
// keeps the graph it was made with, whole, until its object goes.
TEST_F(AnimatorTest, GraphReplacedByNameLeavesLiveAnimatorsOnTheirOwn) {
    anim().play("jump");
    frame();
    ASSERT_EQ(anim().currentStateName(), "jump");
    g.content.addGraph(sf::parseGraph(
        json(R"({"name": "hero", "start": "rest", "states": ["rest", {"name": "jump", "length": 5, "next": "rest"}]})"),
        "hero2.json"));
    frame();
    frame();
    EXPECT_EQ(anim().currentStateName(), "idle") << "the old jump's length and next still hold";
    anim().setBool("hurt", true);
    frame();
    EXPECT_EQ(anim().currentStateName(), "hit");
    EXPECT_EQ(anim().graph()->states.size(), 7u);

    g.load(json(R"({"objects": [{"name": "Hero", "animator": "hero"}]})"));
    frame();
    EXPECT_EQ(anim().currentStateName(), "rest") << "a new object takes the new graph";
}

// Timed states end on the frame that reaches their length at sixty frames a second, every
// round alike: a cycle of 1 s and three quarter-seconds is 105 frames, not one more.
TEST_F(AnimatorTest, TimedStatesLastTheirFramesEveryRound) {
    g.content.addGraph(sf::parseGraph(json(R"({"name": "jet", "start": "Quiet", "states": [
        {"name": "Quiet", "length": 1.0, "next": "f1"}, {"name": "f1", "length": 0.25, "next": "f2"},
        {"name": "f2", "length": 0.25, "next": "f3"}, {"name": "f3", "length": 0.25, "next": "Quiet"}]})"),
                                      "jet.json"));
    g.load(json(R"({"objects": [{"name": "Jet", "animator": "jet"}]})"));
    auto jet = [&]() -> sf::Animator& { return *g.obj("Jet").animator; };
    std::vector<int> quiet, flames;   // the frames each state was entered on
    for (int f = 1; f <= 4 * 105; ++f) {
        const std::string before = jet().currentStateName();
        frame(0.0166666667f);
        const std::string& now = jet().currentStateName();
        if (now != before && now == "Quiet") quiet.push_back(f);
        if (now != before && now == "f1") flames.push_back(f);
    }
    ASSERT_EQ(quiet.size(), 4u);
    ASSERT_EQ(flames.size(), 4u);
    for (std::size_t i = 1; i < quiet.size(); ++i) {
        EXPECT_EQ(quiet[i] - quiet[i - 1], 105) << "round " << i;
        EXPECT_EQ(flames[i] - flames[i - 1], 105) << "round " << i;
    }
    EXPECT_EQ(flames[0], 60) << "a second of quiet is sixty frames";
}

}  // namespace
}  // namespace platform_test
