#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/animated_stone.hpp"
#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// The level's stone template carries the animated stone. '*' is a diamond code with no
// object behind it, so the stones have something round to roll off that stays put.
CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"animated_stone"};
    l.hubFields = {{"stone", "stoneAnim"}};
    return l;
}

std::vector<StoneAnimScript*> stones(CheckpointGame& g) {
    std::vector<StoneAnimScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* s = o->get<StoneAnimScript>()) out.push_back(s);
    return out;
}

StoneAnimScript& theStone(CheckpointGame& g) {
    auto all = stones(g);
    if (all.size() != 1) throw std::runtime_error("expected exactly one animated stone");
    return *all.front();
}

sf::Animator& animOf(StoneAnimScript& s) { return *s.object().animator; }

// Puts the stone's animator into `state` (it becomes current at this frame's update).
void setState(CheckpointGame& g, const std::string& state) {
    animOf(theStone(g)).play(state);
    g.run(1);
    ASSERT_EQ(animOf(theStone(g)).currentStateName(), state);
}

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

// The states the stone asked its animator for (the last request of each frame).
std::vector<std::string> stoneRequests(CheckpointGame& g) {
    std::vector<std::string> out;
    const std::string prefix = "stoneAnim ";
    for (const auto& t : g.e().events().texts("anim.play"))
        if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
    return out;
}

bool requested(CheckpointGame& g, const std::string& state) {
    auto r = stoneRequests(g);
    return std::find(r.begin(), r.end(), state) != r.end();
}

bool anyTurn(CheckpointGame& g) {
    for (const auto& s : stoneRequests(g))
        if (s.rfind("right ", 0) == 0 || s.rfind("left ", 0) == 0) return true;
    return false;
}

// Frames until the stone's drawn position is its target.
void settleStone(CheckpointGame& g, int limit = 120) {
    for (int i = 0; i < limit && !theStone(g).atRest(); ++i) g.run(1);
}

}  // namespace

// Falls at its one speed, keeps no fall counter and lands on nothing with an effect.
namespace {
struct LandingCase {
    const char* name;
    Picture picture;   // the stone starts at (2, 4) and falls onto (2, 1)
    PlrCell under;     // what (2, 1) still holds afterwards
};
}  // namespace

class AnimatedStoneLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(AnimatedStoneLanding, LeavesWhatItLandsOnAlone) {
    const LandingCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    g.run(1);
    EXPECT_EQ(g.at(2, 3), PlrCell::Stone) << "it falls on its first frame";
    EXPECT_FLOAT_EQ(theStone(g).speed, 6);
    g.run(120);
    EXPECT_EQ(g.at(2, 2), PlrCell::Stone);
    EXPECT_EQ(g.at(2, 1), c.under);
    EXPECT_FLOAT_EQ(theStone(g).speed, 6) << "a fall never changes the speed";
    EXPECT_EQ(g.hub().life, 3);
    EXPECT_FALSE(g.hub().mig);
    EXPECT_EQ(count(g, PlrCell::Stone), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedStoneLanding,
    ::testing::Values(LandingCase{"on_a_mine", {"#####", "#.O.#", "#...#", "#...#", "#@M##", "#####"}, PlrCell::Mine},
                      LandingCase{"on_an_explosive_box",
                                  {"#####", "#.O.#", "#...#", "#...#", "#@X##", "#####"},
                                  PlrCell::TntBox},
                      LandingCase{"on_the_player", {"#####", "#.O.#", "#...#", "#...#", "##@##", "#####"},
                                  PlrCell::Player}),
    [](const auto& info) { return std::string(info.param.name); });

// What it rolls off, and which way.
namespace {
struct RollCase {
    const char* name;
    Picture picture;   // the stone starts at (3, 2)
    int endX, endY;
};
}  // namespace

class AnimatedStoneRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(AnimatedStoneRoll, ChoosesItsSide) {
    const RollCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    g.run(90);
    StoneAnimScript& s = theStone(g);
    EXPECT_EQ(g.at(c.endX, c.endY), PlrCell::Stone);
    EXPECT_EQ(s.cx(), c.endX);
    EXPECT_EQ(s.cy(), c.endY);
    EXPECT_TRUE(s.atRest());
    EXPECT_TRUE(s.ff);
    EXPECT_EQ(count(g, PlrCell::Stone), 1);
    EXPECT_FLOAT_EQ(s.object().transform.rotation, 0) << "the animator shows the turning, not the sprite";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedStoneRoll,
    ::testing::Values(RollCase{"on_a_diamond_rolls_right", {"#######", "#.....#", "#..O..#", "#@.*..#", "#######"}, 4, 1},
                      RollCase{"left_when_right_is_closed",
                               {"#######", "#.....#", "#..O#.#", "#@.*..#", "#######"},
                               2,
                               1},
                      // Unlike the plain stone it does not look above the cell it rolls into.
                      RollCase{"round_above_the_target_does_not_stop_it",
                               {"#######", "#...*.#", "#..O..#", "#@.*..#", "#######"},
                               4,
                               1},
                      RollCase{"on_a_mine_stays", {"#######", "#.....#", "#..O..#", "#@.M..#", "#######"}, 3, 2},
                      RollCase{"on_a_box_stays", {"#######", "#.....#", "#..O..#", "#@.x..#", "#######"}, 3, 2},
                      RollCase{"on_a_heavy_box_stays",
                               {"#######", "#.....#", "#..O..#", "#@.B..#", "#######"},
                               3,
                               2},
                      RollCase{"on_an_explosive_box_stays",
                               {"#######", "#.....#", "#..O..#", "#@.X..#", "#######"},
                               3,
                               2}),
    [](const auto& info) { return std::string(info.param.name); });

// The roll's turning clip follows the ready state it starts from; a roll straight from rest
// plays none. After the arc, firm ground settles the animator in the new orientation.
namespace {
struct RollClipCase {
    const char* name;
    const char* from;       // the animator's state before the roll
    int side;               // the side opened for the roll
    const char* clip;       // the turning clip asked for, or nullptr
    const char* settled;    // the animator's state at rest afterwards
};
}  // namespace

class AnimatedStoneRollClip : public ::testing::TestWithParam<RollClipCase> {};

TEST_P(AnimatedStoneRollClip, ByOrientation) {
    const RollClipCase& c = GetParam();
    // Both sides closed: the stone on the diamond cannot move, and the open cells below its
    // sides keep it off firm ground, so a ready state stays.
    CheckpointGame g(level({"#######", "#.....#", "#.#O#.#", "#@.*..#", "#######"}));
    setState(g, c.from);
    g.run(5);
    ASSERT_EQ(animOf(theStone(g)).currentStateName(), c.from) << "nothing moves or shakes while both sides are shut";
    g.e().events().clear();
    g.hub().array2D.set(3 + c.side, 2, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(3 + c.side, 1), PlrCell::Stone) << "the roll starts at once";
    if (c.clip) {
        EXPECT_EQ(stoneRequests(g), std::vector<std::string>{c.clip});
    } else {
        EXPECT_FALSE(anyTurn(g));
    }
    g.run(60);
    EXPECT_EQ(animOf(theStone(g)).currentStateName(), c.settled);
    EXPECT_TRUE(theStone(g).staticc);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedStoneRollClip,
    ::testing::Values(RollClipCase{"ready_0_right", "Out Shake 0", 1, "right 0-90", "State 90"},
                      RollClipCase{"ready_180_right", "Out Shake 180", 1, "right 180-270", "State 270"},
                      RollClipCase{"ready_270_right", "Out Shake 270", 1, "right 270-0", "State 0"},
                      RollClipCase{"ready_0_left", "Out Shake 0", -1, "left 0-90", "State 270"},
                      // The roll's left clips go by orientation like its right clips.
                      RollClipCase{"ready_90_left", "Out Shake 90", -1, "left 90-180", "State 180"},
                      RollClipCase{"ready_270_left", "Out Shake 270", -1, "left 270-0", "State 0"},
                      // From rest, off firm ground: it shakes and rolls in the same frame, unturned.
                      RollClipCase{"resting_90_right", "State 90", 1, nullptr, "State 90"}),
    [](const auto& info) { return std::string(info.param.name); });

// Off firm ground a stone shakes once before moving on from rest; on firm ground it never does.
TEST(AnimatedStone, ShakesOnceThenWaitsForTheReadyState) {
    CheckpointGame g(level({
        "#######",
        "#.....#",
        "#..O..#",   // y = 4: the stone
        "#.###.#",   // y = 3: a floor that will open under it
        "#.....#",
        "#@....#",
        "#######",
    }));
    g.run(10);
    EXPECT_EQ(g.at(3, 4), PlrCell::Stone);
    EXPECT_TRUE(theStone(g).staticc);
    EXPECT_TRUE(stoneRequests(g).empty()) << "no shake on firm ground";

    // The floor opens: the firm ground of the last frame still holds, so it falls unshaken.
    g.hub().array2D.set(3, 3, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(3, 3), PlrCell::Stone);
    EXPECT_FALSE(requested(g, "shake 0"));
    EXPECT_FALSE(theStone(g).staticc);

    // At rest off firm ground: it asks for the shake and falls on in the same frame.
    settleStone(g);
    g.run(1);
    EXPECT_EQ(g.at(3, 2), PlrCell::Stone);
    EXPECT_EQ(stoneRequests(g), std::vector<std::string>{"shake 0"});

    // At rest again, it waits until the shake has given way to the ready state.
    settleStone(g);
    ASSERT_EQ(animOf(theStone(g)).currentStateName(), "shake 0");
    int waited = 0;
    while (animOf(theStone(g)).currentStateName() == "shake 0" && waited < 120) {
        EXPECT_EQ(g.at(3, 2), PlrCell::Stone) << "no move while shaking";
        g.run(1);
        ++waited;
    }
    EXPECT_GT(waited, 5);
    EXPECT_EQ(animOf(theStone(g)).currentStateName(), "Out Shake 0");
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone) << "moves on once ready";

    // Down on the floor: firm ground puts the animator back to rest.
    g.run(30);
    EXPECT_EQ(animOf(theStone(g)).currentStateName(), "State 0");
    EXPECT_TRUE(theStone(g).staticc);
    const auto requests = stoneRequests(g);
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "shake 0"), 1);
}

// Whether a stone off firm ground starts a shake depends on whether it could move at all.
namespace {
struct ShakeCase {
    const char* name;
    Picture picture;        // the stone at (3, 2)
    const char* expected;   // the shake asked for, or nullptr
};
}  // namespace

class AnimatedStoneShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(AnimatedStoneShake, OnlyWhenItCouldMove) {
    const ShakeCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    setState(g, "State 90");
    g.e().events().clear();
    g.run(5);
    if (c.expected) {
        EXPECT_TRUE(requested(g, c.expected));
    } else {
        EXPECT_TRUE(stoneRequests(g).empty());
    }
    EXPECT_EQ(g.at(3, 2), PlrCell::Stone);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedStoneShake,
    ::testing::Values(
        // Sides shut, an open cell below one of them: not firm ground, yet no way to move.
        ShakeCase{"sides_blocked", {"#######", "#.....#", "#.#O#.#", "#@.M..#", "#######"}, nullptr},
        // A free side over a free cell counts as a way to move, even on a mine it cannot roll off.
        ShakeCase{"side_free_on_a_mine", {"#######", "#.....#", "#.#O..#", "#@#M..#", "#######"}, "shake 90"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each push asks for the turning clip that starts from the animator's state; the left push
// walks the clips the other way round from the roll.
namespace {
struct PushClipCase {
    const char* name;
    const char* from;
    bool right;
    const char* clip;
};
}  // namespace

class AnimatedStonePushClip : public ::testing::TestWithParam<PushClipCase> {};

TEST_P(AnimatedStonePushClip, ByState) {
    const PushClipCase& c = GetParam();
    // Firm ground under the stone, none at the cell it is pushed into, so a ready state is
    // not put back to rest in the frame of the push.
    CheckpointGame g(level(c.right ? Picture{"#######", "#.....#", "#@O...#", "####..#", "#######"}
                                   : Picture{"#######", "#.....#", "#..O@.#", "#.#####", "#######"}));
    setState(g, c.from);
    g.e().events().clear();
    theStone(g).speed = 4;
    g.hold(c.right ? "d" : "a");
    g.run(1);
    EXPECT_EQ(g.picture(1, 2, 5, 1)[0], c.right ? ".@O.." : ".O@..");
    EXPECT_EQ(stoneRequests(g), std::vector<std::string>{c.clip});
    const auto plays = g.e().events().texts("anim.play");
    EXPECT_NE(std::find(plays.begin(), plays.end(), c.right ? "Player New State 19" : "Player New State 16"),
              plays.end())
        << "the player's push cycle plays besides the turning";
    EXPECT_FLOAT_EQ(theStone(g).speed, 4) << "a push keeps the stone's own speed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatedStonePushClip,
    ::testing::Values(PushClipCase{"right_from_0", "State 0", true, "right 0-90"},
                      PushClipCase{"right_from_90", "State 90", true, "right 90-180"},
                      PushClipCase{"right_from_ready_180", "Out Shake 180", true, "right 180-270"},
                      PushClipCase{"right_from_270", "State 270", true, "right 270-0"},
                      PushClipCase{"left_from_0", "State 0", false, "left 0-90"},
                      PushClipCase{"left_from_90", "State 90", false, "left 270-0"},
                      PushClipCase{"left_from_ready_90", "Out Shake 90", false, "left 270-0"},
                      PushClipCase{"left_from_ready_180", "Out Shake 180", false, "left 180-270"},
                      PushClipCase{"left_from_270", "State 270", false, "left 90-180"}),
    [](const auto& info) { return std::string(info.param.name); });

// Its push tests neither a tool nor its own cell: a mark there does not stop it.
namespace {
struct PushAnywayCase {
    const char* name;
    bool hammer, hook;
    PlrCell inItsCell;
};
}  // namespace

class AnimatedStonePushAnyway : public ::testing::TestWithParam<PushAnywayCase> {};

TEST_P(AnimatedStonePushAnyway, Moves) {
    const PushAnywayCase& c = GetParam();
    CheckpointGame g(level({"#######", "#@O...#", "#######"}));
    g.hub().hammer = c.hammer;
    g.hub().cruck = c.hook;
    g.hub().array2D.set(2, 1, c.inItsCell);
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 7, 1)[0], "#.@O..#");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatedStonePushAnyway,
                         ::testing::Values(PushAnywayCase{"hammer_on", true, false, PlrCell::Stone},
                                           PushAnywayCase{"hook_on", false, true, PlrCell::Stone},
                                           PushAnywayCase{"destroy_mark", false, false, PlrCell::DestroyMark},
                                           PushAnywayCase{"carry_mark", false, false, PlrCell::CarryLeftMark}),
                         [](const auto& info) { return std::string(info.param.name); });

// A push to the right that the cells refuse still lets the push to the left be tried in the
// same frame, so the direction that fits wins whatever else is asked for.
namespace {
struct BothWaysCase {
    const char* name;
    std::vector<std::string> keys;
    KeypadDir swipe;
};
}  // namespace

class AnimatedStoneBothWays : public ::testing::TestWithParam<BothWaysCase> {};

TEST_P(AnimatedStoneBothWays, LeftAfterARefusedRight) {
    const BothWaysCase& c = GetParam();
    CheckpointGame g(level({"######", "#..O@#", "######"}));
    g.e().find("Sw")->get<Sw>()->dir = c.swipe;
    for (const auto& k : c.keys) g.hold(k);
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0], "#.O@.#");
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatedStoneBothWays,
                         ::testing::Values(BothWaysCase{"both_keys", {"d", "a"}, KeypadDir::None},
                                           BothWaysCase{"key_right_swipe_left", {"d"}, KeypadDir::Left}),
                         [](const auto& info) { return std::string(info.param.name); });

// The push is tried on the cell the stone has after its move of the same frame: a stone that
// falls beside the player is pushed on at once. (The hammer holds the player still, so the
// hub takes no step into the gap first.)
TEST(AnimatedStone, FallsAndIsPushedInOneFrame) {
    CheckpointGame g(level({"######", "#.O..#", "#@...#", "######"}));
    g.hub().hammer = true;
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 6, 2), (Picture{"#....#", "#.@O.#"}));
    EXPECT_EQ(count(g, PlrCell::Stone), 1);
}

// A stone that starts a roll is no longer pushed in that frame, though the player stands
// behind it and the cell ahead is free.
TEST(AnimatedStone, RollingStoneIsNotPushed) {
    CheckpointGame g(level({"######", "#@O..#", "##*..#", "######"}));
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 6, 2), (Picture{"#@...#", "##*O.#"}));
    EXPECT_EQ(g.hub().pospl.x, 1);
}

// Pushed along a corridor: the stone and the player move together, the stone turning a
// quarter per push, and the board is the same in any frame order.
class AnimatedStonePushRun : public ::testing::TestWithParam<int> {};

TEST_P(AnimatedStonePushRun, SameInAnyOrder) {
    CheckpointGame g(level({"##########", "#@O......#", "##########"}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.hold("d");
    for (int f = 0; f < 200; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Stone), 1) << "frame " << f;
        ASSERT_EQ(count(g, PlrCell::Player), 1) << "frame " << f;
    }
    g.release("d");
    g.run(30);
    EXPECT_EQ(g.picture(0, 1, 10, 1)[0], "#......@O#");
    // Six pushes, each a quarter turn to the right.
    const std::vector<std::string> turns = {"right 0-90", "right 90-180", "right 180-270",
                                            "right 270-0", "right 0-90", "right 90-180"};
    EXPECT_EQ(stoneRequests(g), turns);
    EXPECT_EQ(animOf(theStone(g)).currentStateName(), "State 180");
}

INSTANTIATE_TEST_SUITE_P(Orders, AnimatedStonePushRun, ::testing::Values(0, 1, 2, 3, 4, 5));

// Marks written into its cell do nothing to it; they stay until it moves away.
TEST(AnimatedStone, IgnoresMarks) {
    for (PlrCell mark : {PlrCell::DestroyMark, PlrCell::CarryRightMark, PlrCell::HookLeftMark}) {
        SCOPED_TRACE(int(mark));
        CheckpointGame g(level({"######", "#.O..#", "#.#..#", "#@...#", "######"}));
        g.hub().array2D.set(2, 3, mark);
        g.run(30);
        EXPECT_EQ(stones(g).size(), 1u);
        EXPECT_EQ(theStone(g).cx(), 2);
        EXPECT_EQ(theStone(g).cy(), 3);
        EXPECT_EQ(g.at(2, 3), mark);
        // The floor opens: it falls away, and its old cell is cleared with the mark.
        g.hub().array2D.set(2, 2, PlrCell::Empty);
        g.run(60);
        EXPECT_EQ(g.at(2, 3), PlrCell::Empty);
        EXPECT_EQ(g.at(2, 1), PlrCell::Stone);
    }
}

// A stone drawn at the arc's own depth falls back onto its old cell for a frame while it
// rolls; it must not start anything from there, since the board already has it in the cell it
// rolls into.
TEST(AnimatedStone, NothingStartsFromTheOldCellMidRoll) {
    CheckpointLevel l = level({"#######", "#.....#", "#.....#", "#@.*..#", "#######"});
    l.objects.push_back({{"name", "stoneAnim"}, {"from", "stoneAnim"}, {"position", {3, 2, -2}}});
    CheckpointGame g(l);
    g.hub().array2D.set(3, 2, PlrCell::Stone);
    for (int f = 0; f < 60; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Stone), 1) << "frame " << f;
    }
    EXPECT_EQ(g.at(4, 1), PlrCell::Stone);
    EXPECT_EQ(theStone(g).cx(), 4);
    EXPECT_EQ(theStone(g).cy(), 1);
}

// Without an animator it still falls, rolls and is pushed, and says once what is missing.
TEST(AnimatedStone, WithoutAnAnimator) {
    CheckpointLevel l = level({"#######", "#.O...#", "#.....#", "#@....#", "#######"});
    l.templates.push_back({{"name", "bareStone"},
                           {"sprite", "stone"},
                           {"behaviours", {{{"type", "StoneAnimScript"}, {"fields", {{"brd", "Player"}, {"sw", "Sw"}}}}}}});
    l.hubFields["stone"] = "bareStone";
    CheckpointGame g(l);
    g.run(60);
    EXPECT_EQ(g.at(2, 1), PlrCell::Stone);
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
    int warnings = 0;
    for (const auto& w : g.e().events().texts("warn")) warnings += w.find("no animator") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}
