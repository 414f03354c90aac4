/*
 * Drives small drawn levels frame by frame and checks how a purple diamond is collected, falls,
 * rolls, is carried and is destroyed. A picture lists its rows from top to bottom while y counts
 * upwards, so the last string is y = 0 and the first character of a row is x = 0. Tests change the
 * game through held keys or by writing a mark into the board, advance it with run, then compare
 * the board codes, the diamond's script fields and the coin counter. The board changes at once
 * while the drawn object glides after it, so some checks follow one frame and others wait for the
 * glide to end.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/purple_diamond.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// Maps the four object kinds these pictures need to hub fields of the same name and includes two
// shared sets, so a test supplies only its picture.
CheckpointLevel level(std::vector<std::string> picture) {
    return {.picture = std::move(picture),
            .hubFields = {{"stone", "stone"}, {"box2", "box2"}, {"telega", "telega"}, {"diamPurple", "diamPurple"}},
            .include = {"falling", "diamond"}};
}

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    // Scans x and y from 0 to 31, so a code outside that square would not be counted. The pictures
    // here are far smaller.
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

// Looks for an exact "object animation" text among the recorded anim.play events, at whatever
// frame it was played.
bool played(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return std::find(p.begin(), p.end(), what) != p.end();
}

// Finds diamonds by their script and not by board code, so one that has left the board but still
// plays its collection is included.
std::vector<diamScript*> diamonds(CheckpointGame& g) {
    std::vector<diamScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* d = o->get<diamScript>()) out.push_back(d);
    return out;
}

// Throws on none or several, which fails the test with the number found. The reference is to a
// script held by a game object, so use it only while that diamond exists.
diamScript& onlyDiamond(CheckpointGame& g) {
    auto all = diamonds(g);
    if (all.size() != 1) throw std::runtime_error("expected one diamond, found " + std::to_string(all.size()));
    return *all[0];
}

}  // namespace

TEST(PurpleDiamond, SteppedIntoIsCountedOnceAndEndsWithItsAnimation) {
    CheckpointGame g(level({"#####", "#@*.#", "#####"}));
    // The key is down for a single frame, so the player takes one step, from (1, 1) into the
    // diamond at (2, 1).
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_TRUE(played(g, "diamPurple diamAnimation"));
    EXPECT_EQ(g.at(2, 1), PlrCell::Player) << "the player's code stays in the cell";
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty) << "a diamond is never pushed";
    EXPECT_FALSE(onlyDiamond(g).fff);

    // Still there while the collection plays, gone once it has reached "New State 0".
    g.run(10);
    // Twelve frames have run by now and fifty-two at the next check, so the object must disappear
    // somewhere between the two.
    EXPECT_EQ(diamonds(g).size(), 1u);
    g.run(40);
    EXPECT_TRUE(diamonds(g).empty());
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
}

TEST(PurpleDiamond, FallingOnThePlayerIsCaughtUnhurt) {
    CheckpointGame g(level({"###", "#*#", "#.#", "#.#", "#@#", "###"}));
    // With a single life left, any harm from the catch would show in the life, mig or dead checks
    // below.
    g.hub().life = 1;
    int caughtAt = -1;
    // The diamond starts at (1, 4) and has two empty cells to fall through before the player at
    // (1, 1). The loop stops on the frame of the catch, so the board is read at that moment;
    // caughtAt stays -1 if 120 frames pass without one.
    for (int f = 0; f < 120 && caughtAt < 0; ++f) {
        g.run(1);
        if (plrScrpt::fiolCoinAmount == 1) caughtAt = f;
    }
    ASSERT_GE(caughtAt, 0);
    EXPECT_EQ(g.at(1, 2), PlrCell::Empty) << "the diamond leaves the board at once";
    EXPECT_EQ(g.at(1, 1), PlrCell::Player);
    g.run(60);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(g.hub().life, 1);
    EXPECT_FALSE(g.hub().mig);
    EXPECT_FALSE(g.hub().dead);
    EXPECT_FALSE(played(g, "Player plrHitStone"));
    EXPECT_TRUE(diamonds(g).empty());
}

TEST(PurpleDiamond, RestingOnTheHeadIsNotCollected) {
    // Above him from the start, and after he walks in under one.
    for (auto picture : {std::vector<std::string>{"###", "#*#", "#@#", "###"},
                         std::vector<std::string>{"####", "#.*#", "#@.#", "####"}}) {
        CheckpointGame g(level(picture));
        // In the first picture a wall blocks the step and he stays under the diamond. In the
        // second he walks from (1, 1) to (2, 1), below the diamond at (2, 2). In neither does the
        // diamond fall a cell first, which is what separates this from a catch.
        g.hold("d");
        g.run(1);
        g.release("d");
        g.run(90);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
        EXPECT_EQ(count(g, PlrCell::Diamond), 1);
        EXPECT_TRUE(onlyDiamond(g).fff);
    }
}

// Whatever it lands on, a diamond hurts nothing and sets nothing off.
namespace {
struct DiamondLandingCase {
    // Becomes the suffix of the generated test name, so it must be unique in its suite and use
    // only letters, digits and underscores.
    const char* name;
    std::vector<std::string> picture;
    PlrCell below;   // what (2, 1) holds afterwards
};
}  // namespace

class DiamondLanding : public ::testing::TestWithParam<DiamondLandingCase> {};

TEST_P(DiamondLanding, SetsNothingOff) {
    CheckpointGame g(level(GetParam().picture));
    // The longer fall is two cells, or 24 frames at 12 frames a cell, so most of the run is left
    // for a delayed blast to show itself.
    g.run(150);
    EXPECT_EQ(g.at(2, 1), GetParam().below);
    EXPECT_EQ(g.at(2, 2), PlrCell::Diamond) << "it rests where it landed: a mine is not round for it";
    EXPECT_EQ(g.hub().life, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiamondLanding,
    ::testing::Values(DiamondLandingCase{"mine_after_two_cells", {"#####", "#.*.#", "#...#", "#...#", "#.M.#", "#@###"},
                                  PlrCell::Mine},
                      DiamondLandingCase{"tnt_after_one_cell", {"#####", "#.*.#", "#...#", "#.X.#", "#@###"},
                                  PlrCell::TntBox}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PurpleDiamond, FallsAtItsOwnSpeed) {
    CheckpointGame g(level({"#@#", "###", "#*#", "#.#", "#.#", "#.#", "#.#", "###"}));
    // The first frame already starts the fall and sets k to 1. Each cell takes 12 frames, so k is
    // still 1 after frame 12 and becomes 2 on frame 13, when the second cell begins.
    g.run(1);
    diamScript& d = onlyDiamond(g);
    EXPECT_EQ(d.speed, 5);
    EXPECT_EQ(d.k, 1);
    // One cell at 5 cells per second takes 12 frames.
    g.run(11);
    EXPECT_EQ(d.k, 1);
    g.run(1);
    EXPECT_EQ(d.k, 2);
    // The whole drop from y = 5 to y = 1 is four cells, about 48 frames, so the diamond has long
    // landed here.
    g.run(120);
    EXPECT_EQ(d.k, 0) << "landing resets the fall counter";
    EXPECT_EQ(g.at(1, 1), PlrCell::Diamond);
}

// A mark moves the diamond one cell, and the rest of the rules then run on the new cell in the
// same frame: over a hole it falls at once.
namespace {
struct DiamondMarkCase {
    const char* name;
    PlrCell mark;
    // Added to the starting column 2: -1 ends in column 1, 1 in column 3.
    int side;
};
}  // namespace

class DiamondMark : public ::testing::TestWithParam<DiamondMarkCase> {};

TEST_P(DiamondMark, MovesThenFallsInTheSameFrame) {
    CheckpointGame g(level({"@####", "#####", "#.*.#", "#.#.#", "#####"}));
    // The mark overwrites the diamond's code in its own cell. The object is still there, finds the
    // mark and writes its code back in the cell it moves to.
    g.hub().array2D.set(2, 2, GetParam().mark);
    g.run(1);
    const int x = 2 + GetParam().side;
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    EXPECT_EQ(g.at(x, 2), PlrCell::Empty);
    EXPECT_EQ(g.at(x, 1), PlrCell::Diamond);
    diamScript& d = onlyDiamond(g);
    // pos is the target cell and jumps at once, while the object's position reaches it only after
    // the glide, so that is compared after 60 more frames.
    EXPECT_EQ(d.pos.x, float(x));
    EXPECT_EQ(d.pos.y, 1.0f);
    EXPECT_EQ(d.speed, 6) << "a mark move sets the glide speed, a fall keeps it";
    EXPECT_EQ(d.k, 1);
    g.run(60);
    EXPECT_FLOAT_EQ(d.object().position().x, float(x));
    EXPECT_FLOAT_EQ(d.object().position().y, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiamondMark,
                         ::testing::Values(DiamondMarkCase{"carry_left", PlrCell::CarryLeftMark, -1},
                                           DiamondMarkCase{"carry_right", PlrCell::CarryRightMark, 1},
                                           DiamondMarkCase{"hook_left", PlrCell::HookLeftMark, -1},
                                           DiamondMarkCase{"hook_right", PlrCell::HookRightMark, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A carried diamond passes the carry to a heavy box or cart on top, not to a stone; a hook
// passes nothing. What is not carried falls into the cell the diamond left.
namespace {
struct DiamondRideCase {
    const char* name;
    char top;
    PlrCell mark;
    int topX, topY;   // where the object on top ends
};
}  // namespace

class DiamondRide : public ::testing::TestWithParam<DiamondRideCase> {};

TEST_P(DiamondRide, OnlyHeavyBoxesAndCartsRideAlong) {
    std::string row3 = "#.?#";
    // Replaces the placeholder at x = 2, which puts the tested object at (2, 2), directly on the
    // diamond at (2, 1).
    row3[2] = GetParam().top;
    CheckpointGame g(level({"@###", "####", row3, "#.*#", "####"}));
    g.hub().array2D.set(2, 1, GetParam().mark);
    g.run(90);
    EXPECT_EQ(g.at(1, 1), PlrCell::Diamond);
    // Any letter other than B or T is taken as a stone, so a case with another kind on top needs
    // its own branch here.
    const PlrCell topCode = GetParam().top == 'B' ? PlrCell::HeavyBox : GetParam().top == 'T' ? PlrCell::Cart
                                                                                            : PlrCell::Stone;
    EXPECT_EQ(g.at(GetParam().topX, GetParam().topY), topCode);
    EXPECT_EQ(count(g, topCode), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiamondRide,
                         ::testing::Values(DiamondRideCase{"heavy_box_carried", 'B', PlrCell::CarryLeftMark, 1, 2},
                                           DiamondRideCase{"cart_carried", 'T', PlrCell::CarryLeftMark, 1, 2},
                                           DiamondRideCase{"stone_left_behind", 'O', PlrCell::CarryLeftMark, 2, 1},
                                           DiamondRideCase{"hook_passes_nothing", 'B', PlrCell::HookLeftMark, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PurpleDiamond, RidesACarriedHeavyBoxInAnyOrder) {
    for (int seed : {0, 1, 2, 3}) {
        CheckpointGame g(level({"@####", "#####", "#.*.#", "#.B.#", "#####"}));
        // Seed 0 keeps the default frame order. The others shuffle it, so the diamond may run
        // before or after the box that carries it.
        if (seed > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(seed));
        g.hub().array2D.set(2, 1, PlrCell::CarryRightMark);
        g.run(60);
        // Reads three columns and two rows starting at (1, 1), upper row first: the box has gone
        // from (2, 1) to (3, 1) and the diamond is still on top of it at (3, 2).
        EXPECT_EQ(g.picture(1, 1, 3, 2), (std::vector<std::string>{"..*", "..B"})) << "seed " << seed;
    }
}

TEST(PurpleDiamond, HookToolPullsItOneCell) {
    CheckpointGame g(level({"######", "#@.*.#", "######"}));
    // With this set, holding the key towards the diamond two cells away pulls it into the gap at
    // (2, 1) instead of walking the player there.
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Diamond);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    g.release("d");
    g.run(30);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0) << "pulled beside the player, not into him";
    EXPECT_EQ(g.at(2, 1), PlrCell::Diamond);
}

TEST(PurpleDiamond, FallsThenRollsInTheSameFrame) {
    CheckpointGame g(level({"@####", "#####", "#.*.#", "#...#", "#.O.#", "#####"}));
    // One frame covers two moves: down from (2, 3) to (2, 2), then diagonally off the stone to (3,
    // 1). ff stays false until the glide is over.
    g.run(1);
    EXPECT_EQ(g.at(2, 3), PlrCell::Empty);
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty) << "it fell into (2, 2) and rolled off the stone at once";
    EXPECT_EQ(g.at(3, 1), PlrCell::Diamond);
    diamScript& d = onlyDiamond(g);
    EXPECT_FALSE(d.ff);
    EXPECT_EQ(d.k, 1) << "a roll does not count as a fall";
    g.run(60);
    EXPECT_TRUE(d.ff);
    EXPECT_FLOAT_EQ(d.object().position().x, 3);
    EXPECT_FLOAT_EQ(d.object().position().y, 1);
    EXPECT_FLOAT_EQ(d.object().transform.rotation, 0) << "a diamond does not turn as it rolls";
}

namespace {
struct DiamondRollCase {
    const char* name;
    std::vector<std::string> picture;   // the diamond starts at (2, 2) on what stands at (2, 1)
    int endX, endY;
};
}  // namespace

class DiamondRoll : public ::testing::TestWithParam<DiamondRollCase> {};

// With both sides free it rolls right, and a wall at (3, 2) sends it left. In
// round_above_both_targets the stone at (1, 3) and the diamond at (3, 3) hang over the side cells,
// so the middle one stays put.
TEST_P(DiamondRoll, ChoosesItsSide) {
    CheckpointGame g(level(GetParam().picture));
    g.run(150);
    EXPECT_EQ(g.at(GetParam().endX, GetParam().endY), PlrCell::Diamond);
    // The cases that end in column 2 never leave (2, 2), so the old cell can only be empty in the
    // others.
    if (GetParam().endX != 2) {
        EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DiamondRoll,
    ::testing::Values(DiamondRollCase{"on_stone_rolls_right", {"@####", "#####", "#...#", "#.*.#", "#.O.#", "#####"}, 3, 1},
                      DiamondRollCase{"on_diamond_rolls_right", {"@####", "#####", "#...#", "#.*.#", "#.*.#", "#####"}, 3, 1},
                      DiamondRollCase{"left_only", {"@####", "#####", "#...#", "#.*##", "#.O.#", "#####"}, 1, 1},
                      DiamondRollCase{"round_above_both_targets", {"@####", "#####", "#O.*#", "#.*.#", "#.O.#", "#####"}, 2,
                               2},
                      DiamondRollCase{"on_mine_stays", {"@####", "#####", "#...#", "#.*.#", "#.M.#", "#####"}, 2, 2},
                      DiamondRollCase{"on_heavy_box_stays", {"@####", "#####", "#...#", "#.*.#", "#.B.#", "#####"}, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PurpleDiamond, DestroyMarkRemovesItUncounted) {
    CheckpointGame g(level({"#####", "#@.*#", "#####"}));
    g.hub().array2D.set(3, 1, PlrCell::DestroyMark);
    g.run(2);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    EXPECT_TRUE(diamonds(g).empty());
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
}

TEST(PurpleDiamond, CollectedDiamondLeavesMarksToWhoeverMovedIn) {
    CheckpointGame g(level({"###", "#*#", "#.#", "#@#", "###"}));
    for (int f = 0; f < 120 && plrScrpt::fiolCoinAmount == 0; ++f) g.run(1);
    ASSERT_EQ(plrScrpt::fiolCoinAmount, 1);
    ASSERT_EQ(diamonds(g).size(), 1u) << "still playing its collection";
    // Something else now stands in the diamond's old cell and is hooked; the spent diamond
    // must not answer the mark and leave a code of its own on the board.
    g.hub().array2D.set(1, 2, PlrCell::HookLeftMark);
    // This cell was wall. Clearing it gives the hook a free target, so the mark cannot stay
    // unanswered merely because the way was blocked.
    g.hub().array2D.set(0, 2, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(1, 2), PlrCell::HookLeftMark);
    EXPECT_EQ(g.at(0, 2), PlrCell::Empty);
}

// A falling column with diamonds in it keeps one code per member on every frame, whichever
// member runs first.
class DiamondColumn : public ::testing::TestWithParam<int> {};

TEST_P(DiamondColumn, KeepsItsCodesInAnyOrder) {
    CheckpointGame g(level({"#####", "#.*.#", "#.O.#", "#.*.#", "#...#", "#...#", "#...#", "#...#", "#####", "@####"}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    // Counting after each frame catches a code that is lost or doubled only briefly while the
    // column moves; the final picture alone would not show it.
    for (int f = 0; f < 200; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Diamond), 2) << "frame " << f;
        ASSERT_EQ(count(g, PlrCell::Stone), 1) << "frame " << f;
    }
    EXPECT_EQ(diamonds(g).size(), 2u);
}

// Two diamonds falling down an open shaft stay one column: the upper one does not roll off the
// lower one while that is still falling, whichever runs first.
TEST_P(DiamondColumn, PairFallsWholeAndLandsAlikeInAnyOrder) {
    CheckpointGame g(level({"#####", "#.*.#", "#.*.#", "#...#", "#...#", "#...#", "#...#", "#####", "@####"}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    for (int f = 0; f < 200; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Diamond), 2) << "frame " << f;
        // Three of the four cells of fall take 36 frames; until then both stay in the middle
        // of the shaft.
        for (int y = 2; f < 36 && y <= 7; ++y) {
            ASSERT_EQ(g.at(1, y), PlrCell::Empty) << "frame " << f << " y " << y;
            ASSERT_EQ(g.at(3, y), PlrCell::Empty) << "frame " << f << " y " << y;
        }
    }
    // The lower diamond lands at (2, 2). The upper one, stopped on it at (2, 3), then rolls right
    // and down to (3, 2), so both lie side by side.
    EXPECT_EQ(g.picture(0, 1, 5, 7),
              (std::vector<std::string>{"#...#", "#...#", "#...#", "#...#", "#...#", "#.**#", "#####"}));
}

// The values run both column tests: 0 in the default order, 1 to 7 as shuffle seeds.
INSTANTIATE_TEST_SUITE_P(Orders, DiamondColumn, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

TEST(PurpleDiamond, WithoutAnAnimatorItGoesAtOnce) {
    CheckpointLevel l;
    l.picture = {"#####", "#@*.#", "#####"};
    // Builds the template by hand with only the script on it, so there is no animator to play the
    // collection and no animation end to wait for.
    l.templates = sf::Json::array(
        {{{"name", "diamPurple"}, {"behaviours", {{{"type", "diamScript"}, {"fields", {{"brd", "Player"}}}}}}}});
    l.hubFields = {{"diamPurple", "diamPurple"}};
    CheckpointGame g(l);
    g.hold("d");
    g.run(2);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_TRUE(diamonds(g).empty());
    int warnings = 0;
    // Adds one for each warning that names the animation. Exactly one is expected, so the failed
    // play must be neither silent nor repeated.
    for (const auto& w : g.e().log().warnings()) warnings += w.find("diamAnimation") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}
