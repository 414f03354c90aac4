#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <memory>
#include <string>
#include <vector>

#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// A scene holding nothing but the detector, its `plr` link left empty as in the scene-text and
// built-in-map levels, driven by an input script.
class SwipeScene {
public:
    explicit SwipeScene(const std::string& script, const sf::Json& swFields = sf::Json::object())
        : script_(sf::InputScript::parse(script, "swipe test")) {
        sf::Json sw = {{"type", "Sw"}};
        if (!swFields.empty()) sw["fields"] = swFields;
        sf::Json scene = {{"name", "Test"},
                          {"buildIndex", 0},
                          {"objects", sf::Json::array({{{"name", "Sw"}, {"behaviours", sf::Json::array({sw})}}})}};
        game_.load(scene);
        game_.e().setInputSource(&script_);
    }
    void run(int frames) { game_.run(frames); }
    Sw& sw() { return *game_.obj("Sw").get<Sw>(); }
    const std::vector<std::string>& lines() { return game_.e().log().lines(); }
    sf::Engine& e() { return game_.e(); }

private:
    TestGame game_;
    sf::InputScript script_;
};

sf::Vec3 v(float x, float y) { return {x, y, 0}; }

// The detector's own lines, without whatever else the scene logs.
std::vector<std::string> swipeLines(sf::Engine& e) {
    std::vector<std::string> out;
    for (const std::string& l : e.log().lines())
        if (l.size() > 6 && l.ends_with(" Swipe")) out.push_back(l);
    return out;
}

void expectAt(const sf::Vec3& got, sf::Vec3 want, const char* what) {
    EXPECT_FLOAT_EQ(got.x, want.x) << what;
    EXPECT_FLOAT_EQ(got.y, want.y) << what;
    EXPECT_FLOAT_EQ(got.z, 0.0f) << what;
}

std::string touch(int frame, const char* phase, float x, float y) {
    return std::to_string(frame) + " touch " + phase + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The threshold follows the screen width, in whole pixels.

struct WidthCase {
    int width;
    float threshold;
};

class SwipeThreshold : public ::testing::TestWithParam<WidthCase> {};

TEST_P(SwipeThreshold, IsSixPercentOfTheWidthTruncated) {
    const WidthCase c = GetParam();
    SwipeScene s("0 screen " + std::to_string(c.width) + " 1920\n");
    s.run(1);
    EXPECT_FLOAT_EQ(s.sw().threshold(), c.threshold);
}

INSTANTIATE_TEST_SUITE_P(Widths, SwipeThreshold,
                         ::testing::Values(WidthCase{1080, 64}, WidthCase{720, 43}, WidthCase{1079, 64},
                                           WidthCase{16, 0}, WidthCase{16384, 983}), test_support::CaseName());

// The threshold scales the swipe: on 720 pixels 44 is a swipe, 43 is not.
TEST(Swipe, NarrowScreenSwipesAtItsOwnThreshold) {
    SwipeScene s("0 screen 720 1280\n" + touch(1, "began", 300, 300) + touch(2, "moved", 343, 300) +
                 touch(3, "moved", 344, 300));
    s.run(3);
    EXPECT_EQ(s.sw().dir, KeypadDir::None);
    s.run(1);
    EXPECT_EQ(s.sw().dir, KeypadDir::Right);
}

// ---------------------------------------------------------------------------------------------
// One drag from (540, 800) on a 1080-pixel screen (threshold 64).

struct DragCase {
    float dx, dy;
    KeypadDir dir;
    const char* line;   // nullptr: no swipe
};

class SwipeDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(SwipeDrag, SetsDirectionAndLogsOnlyPastTheThreshold) {
    const DragCase c = GetParam();
    SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "moved", 540 + c.dx, 800 + c.dy));
    s.run(3);
    Sw& sw = s.sw();
    EXPECT_EQ(sw.dir, c.dir);
    expectAt(sw.lp, v(540 + c.dx, 800 + c.dy), "lp");
    if (c.line) {
        EXPECT_EQ(s.lines(), std::vector<std::string>{c.line});
        EXPECT_TRUE(sw.t);
        // The next swipe is measured from where this one was seen.
        expectAt(sw.fp, v(540 + c.dx, 800 + c.dy), "fp");
    } else {
        EXPECT_TRUE(s.lines().empty());
        EXPECT_FALSE(sw.t);
        expectAt(sw.fp, v(540, 800), "fp");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeDrag,
    ::testing::Values(
        // exactly the threshold is no swipe, one pixel more is
        DragCase{64, 0, KeypadDir::None, nullptr}, DragCase{-64, 0, KeypadDir::None, nullptr},
        DragCase{0, 64, KeypadDir::None, nullptr}, DragCase{0, -64, KeypadDir::None, nullptr},
        DragCase{64, 64, KeypadDir::None, nullptr}, DragCase{65, 0, KeypadDir::Right, "Right Swipe"},
        DragCase{-65, 0, KeypadDir::Left, "Left Swipe"}, DragCase{0, 65, KeypadDir::Up, "Up Swipe"},
        DragCase{0, -65, KeypadDir::Down, "Down Swipe"},
        // the larger component decides; a tie goes vertical
        DragCase{100, 100, KeypadDir::Up, "Up Swipe"}, DragCase{100, 99, KeypadDir::Right, "Right Swipe"},
        DragCase{-100, 100, KeypadDir::Up, "Up Swipe"}, DragCase{100, -100, KeypadDir::Down, "Down Swipe"},
        DragCase{-100, -100, KeypadDir::Down, "Down Swipe"}, DragCase{-100, 99, KeypadDir::Left, "Left Swipe"},
        DragCase{99, -100, KeypadDir::Down, "Down Swipe"},
        // one component past the threshold is enough, even with the other small
        DragCase{-65, 10, KeypadDir::Left, "Left Swipe"}, DragCase{3, 65, KeypadDir::Up, "Up Swipe"}), test_support::CaseName());

// ---------------------------------------------------------------------------------------------
// One held touch, frame by frame: a step of the script and what the detector holds after it.

struct HeldStep {
    const char* event;   // "moved", "stationary", "ended", "canceled", or "" for no event
    float x, y;
    KeypadDir dir;
    std::size_t lines;   // swipe lines written so far
};

void playHeld(const std::vector<HeldStep>& steps) {
    std::string script = "0 screen 1080 1920\n" + touch(1, "began", 540, 800);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (*steps[i].event) script += touch(int(i) + 2, steps[i].event, steps[i].x, steps[i].y);
    SwipeScene s(script);
    s.run(2);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        s.run(1);
        SCOPED_TRACE("step " + std::to_string(i) + " (frame " + std::to_string(i + 2) + ")");
        EXPECT_EQ(s.sw().dir, steps[i].dir);
        EXPECT_EQ(s.lines().size(), steps[i].lines);
    }
}

TEST(Swipe, HeldFingerKeepsDirectionUntilItLifts) {
    playHeld({
        {"moved", 605, 800, KeypadDir::Right, 1},
        {"", 0, 0, KeypadDir::Right, 1},   // held still: stationary frames re-test, nothing new
        {"", 0, 0, KeypadDir::Right, 1},
        {"", 0, 0, KeypadDir::Right, 1},
        {"moved", 640, 820, KeypadDir::Right, 1},   // small drift keeps walking
        {"", 0, 0, KeypadDir::Right, 1},
        {"ended", 640, 820, KeypadDir::None, 1},   // the lifting frame itself clears
        {"", 0, 0, KeypadDir::None, 1},
    });
}

TEST(Swipe, FurtherSwipesAreMeasuredFromTheLastOne) {
    playHeld({
        {"moved", 605, 800, KeypadDir::Right, 1},   // origin moves to 605
        {"moved", 669, 800, KeypadDir::Right, 1},   // 64 from the new origin: nothing new
        {"moved", 670, 800, KeypadDir::Right, 2},   // 65: a second right swipe, origin 670
        {"moved", 700, 864, KeypadDir::Right, 2},   // up 64 from 670's row: still right
        {"moved", 700, 865, KeypadDir::Up, 3},      // up 65: turns up without lifting
        {"moved", 640, 865, KeypadDir::Up, 3},      // back left 60: keeps up
        {"moved", 634, 865, KeypadDir::Left, 4},    // left 66 from 700: turns left
    });
}

TEST(Swipe, LiftResetsTheTouchFields) {
    SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "moved", 540, 700) +
                 touch(3, "ended", 520, 690));
    s.run(3);
    EXPECT_EQ(s.sw().dir, KeypadDir::Down);
    EXPECT_TRUE(s.sw().t);
    s.run(1);
    Sw& sw = s.sw();
    EXPECT_EQ(sw.dir, KeypadDir::None);
    EXPECT_FALSE(sw.t);
    expectAt(sw.fp, v(520, 690), "fp");
    expectAt(sw.lp, v(520, 690), "lp");
}

TEST(Swipe, BeganPlacesOriginAndKeepsDirection) {
    SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 100, 200));
    s.run(1);
    s.sw().dir = KeypadDir::Left;
    s.run(1);
    expectAt(s.sw().fp, v(100, 200), "fp");
    expectAt(s.sw().lp, v(100, 200), "lp");
    EXPECT_EQ(s.sw().dir, KeypadDir::Left);
}

// A stationary finger runs the test on the stored last position, not on where the touch says it
// is; a swipe found there still moves the origin to the touch.
TEST(Swipe, StationaryTestsTheStoredLastPosition) {
    {
        SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "stationary", 700, 800));
        s.run(3);
        EXPECT_EQ(s.sw().dir, KeypadDir::None);
        EXPECT_TRUE(s.lines().empty());
        expectAt(s.sw().lp, v(540, 800), "lp");
        expectAt(s.sw().fp, v(540, 800), "fp");
    }
    {
        SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800));
        s.run(2);
        s.sw().lp = v(540, 730);   // stored past the threshold below the origin
        s.run(1);                  // the finger is stationary this frame
        EXPECT_EQ(s.sw().dir, KeypadDir::Down);
        EXPECT_EQ(s.lines(), std::vector<std::string>{"Down Swipe"});
        expectAt(s.sw().fp, v(540, 800), "fp");
        expectAt(s.sw().lp, v(540, 730), "lp");
    }
}

// Two fingers: the detector stands aside and every field keeps its value, so the player keeps
// walking in the last swiped direction.
TEST(Swipe, MoreThanOneTouchChangesNothing) {
    SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "moved", 605, 800) +
                 "3 touch 1 began 100 100\n"
                 "4 touch 0 moved 540 1200\n4 touch 1 moved 300 100\n"
                 "5 touch 1 moved 900 900\n"
                 "6 touch 0 ended 540 1200\n");
    s.run(3);
    const Sw before = s.sw();
    ASSERT_EQ(before.dir, KeypadDir::Right);
    for (int frame = 3; frame <= 6; ++frame) {
        s.run(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(s.e().input().touchCount(), 2);
        EXPECT_EQ(s.sw().dir, before.dir);
        EXPECT_EQ(s.sw().t, before.t);
        expectAt(s.sw().fp, before.fp, "fp");
        expectAt(s.sw().lp, before.lp, "lp");
    }
    EXPECT_EQ(s.lines().size(), 1u);
}

// A cancelled touch leaves the swipe in force; the next touch starts with it and only its lift
// clears it.
TEST(Swipe, CancelledTouchKeepsDirectionIntoTheNextTouch) {
    SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "moved", 540, 900) +
                 touch(3, "canceled", 10, 10) + touch(5, "began", 300, 300) + touch(6, "ended", 300, 300));
    s.run(3);
    ASSERT_EQ(s.sw().dir, KeypadDir::Up);
    s.run(1);   // cancelled
    EXPECT_EQ(s.sw().dir, KeypadDir::Up);
    EXPECT_TRUE(s.sw().t);
    expectAt(s.sw().fp, v(540, 900), "fp");
    expectAt(s.sw().lp, v(540, 900), "lp");
    s.run(1);   // no touch at all
    EXPECT_EQ(s.sw().dir, KeypadDir::Up);
    s.run(1);   // a new touch begins
    EXPECT_EQ(s.sw().dir, KeypadDir::Up);
    expectAt(s.sw().fp, v(300, 300), "fp");
    s.run(1);   // and lifts
    EXPECT_EQ(s.sw().dir, KeypadDir::None);
}

// ---------------------------------------------------------------------------------------------
// The re-anchor, with a checkpoint hub linked through `plr`. The player is walled in, so the hub
// takes directions at rest (and asks for a re-anchor) without ever leaving its cell.

namespace {

CheckpointLevel boxedPlayer() {
    CheckpointLevel level;
    level.picture = {
        "###",
        "#@#",
        "###",
    };
    return level;
}

Sw& swOf(CheckpointGame& g) { return *g.e().find("Sw")->get<Sw>(); }

}  // namespace

TEST(SwipeReanchor, MovingFingerTakesTheOriginAndClearsTheRequest) {
    CheckpointGame g(boxedPlayer());
    sf::InputScript script = sf::InputScript::parse(
        "0 screen 1080 1920\n1 touch began 540 800\n3 touch moved 600 800\n4 touch moved 664 800\n"
        "5 touch moved 665 800\n6 touch moved 700 810\n",
        "re-anchor");
    g.e().setInputSource(&script);
    g.run(2);
    Sw& sw = swOf(g);
    ASSERT_FALSE(g.hub().fp);
    g.hub().fp = true;
    g.run(1);   // frame 2: the finger is still; a stationary frame does not re-anchor
    EXPECT_TRUE(g.hub().fp);
    expectAt(sw.fp, v(540, 800), "fp");
    g.run(1);   // frame 3: it moves, the origin jumps to it
    EXPECT_FALSE(g.hub().fp);
    expectAt(sw.fp, v(600, 800), "fp");
    expectAt(sw.lp, v(600, 800), "lp");
    EXPECT_EQ(sw.dir, KeypadDir::None);
    g.run(1);   // frame 4: 64 from the new origin (124 from the old one) is no swipe
    EXPECT_EQ(sw.dir, KeypadDir::None);
    g.run(1);   // frame 5: 65 is
    EXPECT_EQ(sw.dir, KeypadDir::Right);
    EXPECT_EQ(swipeLines(g.e()), std::vector<std::string>{"Right Swipe"});
    // The hub took the swipe at rest (the step refused by the wall) and asks again.
    EXPECT_TRUE(g.hub().fp);
    g.run(1);   // frame 6: the re-anchor (35 px would be no swipe) keeps the direction
    EXPECT_EQ(sw.dir, KeypadDir::Right);
    expectAt(sw.fp, v(700, 810), "fp");
    EXPECT_EQ(swipeLines(g.e()).size(), 1u);
}

// A change of direction needs a drag past the threshold from the finger's place at the player's
// last step. The player walks here: while he glides between cells the hub asks for nothing.
TEST(SwipeReanchor, TurningIsMeasuredFromTheReanchoredOrigin) {
    CheckpointLevel level;
    level.picture = {
        "########",
        "#@.....#",
        "########",
    };
    CheckpointGame g(level);
    sf::InputScript script = sf::InputScript::parse(
        "0 screen 1080 1920\n1 touch began 540 800\n2 touch moved 640 800\n"   // right swipe, origin 640
        "3 touch moved 660 830\n"                                             // re-anchor at (660, 830)
        "4 touch moved 660 894\n"                                             // up 64 from there
        "5 touch moved 660 895\n",                                            // up 65
        "re-anchor turn");
    g.e().setInputSource(&script);
    g.run(3);
    Sw& sw = swOf(g);
    ASSERT_EQ(sw.dir, KeypadDir::Right);
    ASSERT_TRUE(g.hub().fp);   // the step was taken at rest
    g.run(1);
    expectAt(sw.fp, v(660, 830), "fp");
    EXPECT_FALSE(g.hub().fp);
    ASSERT_FALSE(g.hub().atRest());
    g.run(1);
    EXPECT_EQ(sw.dir, KeypadDir::Right);
    g.run(1);
    EXPECT_EQ(sw.dir, KeypadDir::Up);
    EXPECT_EQ(swipeLines(g.e()), (std::vector<std::string>{"Right Swipe", "Up Swipe"}));
}

// Without a hub behind `plr` (none linked, or the hub gone) there is nobody to ask for a re-anchor:
// swipes keep working.
TEST(SwipeReanchor, EmptyOrVanishedHubLinkKeepsSwiping) {
    {
        // The scene links no hub at all.
        SwipeScene s("0 screen 1080 1920\n" + touch(1, "began", 540, 800) + touch(2, "moved", 540, 880) +
                     touch(3, "moved", 540, 700));
        ASSERT_TRUE(s.sw().plr.empty());
        s.run(3);
        EXPECT_EQ(s.sw().dir, KeypadDir::Up);
        s.run(1);
        EXPECT_EQ(s.sw().dir, KeypadDir::Down);
    }
    {
        // The hub removed mid-touch, with a re-anchor pending.
        CheckpointGame g(boxedPlayer());
        sf::InputScript script = sf::InputScript::parse(
            "0 screen 1080 1920\n1 touch began 540 800\n3 touch moved 560 800\n4 touch moved 400 800\n",
            "no hub");
        g.e().setInputSource(&script);
        g.run(2);
        g.hub().fp = true;
        g.e().destroy(g.e().find("Player"));
        g.run(1);
        ASSERT_EQ(g.e().find("Player"), nullptr);
        Sw& sw = swOf(g);
        EXPECT_TRUE(sw.plr.empty());
        g.run(1);   // moved: no re-anchor, just the swipe test (20 px: nothing)
        expectAt(sw.fp, v(540, 800), "fp");
        g.run(1);   // 140 px left of the origin
        EXPECT_EQ(sw.dir, KeypadDir::Left);
        expectAt(sw.fp, v(400, 800), "fp");
    }
}

// ---------------------------------------------------------------------------------------------
// The movers' question: is a direction asked for, by its held key or by the swipe?

TEST(DirectionInput, HeldKeyOrSwipe) {
    TestGame game;
    sf::Engine& e = game.e();
    Sw sw;
    const KeypadDir all[] = {KeypadDir::Down, KeypadDir::Left, KeypadDir::Right, KeypadDir::Up};
    const char* keys[] = {"s", "a", "d", "w"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_STREQ(keyOf(all[i]), keys[i]);
        for (KeypadDir d : all) {
            // the key alone
            e.input().keyPress(keys[i]);
            sw.dir = KeypadDir::None;
            EXPECT_EQ(directionInput(e, &sw, d), d == all[i]);
            EXPECT_EQ(directionInput(e, nullptr, d), d == all[i]);
            e.input().keyRelease(keys[i]);
            // the swipe alone
            sw.dir = all[i];
            EXPECT_EQ(directionInput(e, &sw, d), d == all[i]);
            EXPECT_FALSE(directionInput(e, nullptr, d));
        }
    }
    // No key and no swipe asks for nothing, and "none" is never a direction asked for.
    sw.dir = KeypadDir::None;
    for (KeypadDir d : all) EXPECT_FALSE(directionInput(e, &sw, d));
    EXPECT_FALSE(directionInput(e, &sw, KeypadDir::None));
    EXPECT_STREQ(keyOf(KeypadDir::None), "");
}
