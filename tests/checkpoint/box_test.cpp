/*
 * Drives a box on small text-drawn boards and checks how it is pushed, carried, hooked and
 * destroyed, and what that does to the player and the camera offsets. A test builds a game from a
 * picture, sets a key, a hub field or a cell code, runs a counted number of frames and then reads
 * the board, the hub, the box or the animation log. Input has to be in place before the frame that
 * should see it. Pictures list the top row first while y counts upward from 0, so the second line
 * of a five-row board is y = 3.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/box.hpp"
#include "checkpoint/falling_stone.hpp"
#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// The hub links name the templates for the box and the stone, and the includes bring in their
// definitions. A board with no stone in it still gets both.
CheckpointLevel level(std::vector<std::string> picture) {
    return {.picture = std::move(picture),
            .hubFields = {{"box", "box"}, {"stone", "stone"}},
            .include = {"box", "falling"}};
}

std::vector<BoxScript*> boxes(CheckpointGame& g) {
    // These pointers belong to the game's objects and die with them, so call this again after any
    // frame that may remove a box instead of keeping the result.
    std::vector<BoxScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* b = o->get<BoxScript>()) out.push_back(b);
    return out;
}

BoxScript& theBox(CheckpointGame& g) {
    auto all = boxes(g);
    // Zero boxes is as much an error as two: a test that lost its box fails here with the count
    // rather than reading through a null pointer.
    if (all.size() != 1) throw std::runtime_error("expected one box, found " + std::to_string(all.size()));
    return *all.front();
}

// The push poses the player was given, in order.
std::vector<std::string> pushPoses(CheckpointGame& g) {
    std::vector<std::string> out;
    // The outer loop runs over the log, so the result keeps the order of play and its repeats. Box
    // animations and other player states match none of the eight names and drop out. The log
    // reaches back over earlier runs of the same game.
    for (const auto& p : g.e().events().texts("anim.play"))
        for (const char* s : {"New State 22", "New State 23", "New State 24", "New State 25", "New State 26",
                              "New State 27", "New State 16", "New State 19"})
            if (p == std::string("Player ") + s) out.push_back(s);
    return out;
}

// Needs the whole entry, object name, space and state, as in "box boxdestroy"; a state name alone
// finds nothing.
bool played(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return std::find(p.begin(), p.end(), what) != p.end();
}

}  // namespace

// One push in each direction: the three cells, the player's target, the camera offset (left to
// the hub's dead zone), the facing and the one pose of the push.
namespace {
struct BoxPushCase {
    const char* name;
    const char* key;
    std::vector<std::string> before, after;   // 5 x 5 boards
    int kx, ky;                               // camera offsets just after the push
    // Expected facing after the push. Both vertical cases expect Right, since climbing up or down
    // does not turn the player.
    KeypadDir r1;
    const char* pose;
};
}  // namespace

class BoxPush : public ::testing::TestWithParam<BoxPushCase> {};

TEST_P(BoxPush, OneCellInItsDirection) {
    const BoxPushCase& c = GetParam();
    CheckpointGame g(level(c.before));
    // Taken before the key goes down: the later checks compare against these two values, so they
    // must not be read after the first frame.
    const sf::Vec3 pospl = g.hub().pospl;
    const sf::Vec3 cam = g.hub().poscamera;
    // One frame of input gives one push. Held longer, the key could start another as soon as both
    // are at rest.
    g.hold(c.key);
    g.run(1);
    g.release(c.key);
    EXPECT_EQ(g.picture(0, 0, 5, 5), c.after);
    EXPECT_EQ(g.hub().kxcamera, c.kx);
    EXPECT_EQ(g.hub().kycamera, c.ky);
    EXPECT_EQ(g.hub().r1, c.r1);
    EXPECT_EQ(pushPoses(g), std::vector<std::string>{c.pose});
    // The target jumps a whole cell in the frame of the push, while the drawn figure is still on
    // its way. For the push up the difference is (0, 1), so the sum is exactly 1; a diagonal step
    // would give 2.
    const sf::Vec3 d = g.hub().pospl - pospl;
    EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1.0f) << "the player moves one cell with the box";
    EXPECT_EQ(g.hub().poscamera, cam) << "the box never moves the camera target itself";
    EXPECT_EQ(theBox(g).speed, 6);
    // Both arrive together, and the box stays where it was pushed, also in the air.
    g.run(120);
    EXPECT_TRUE(g.hub().atRest());
    EXPECT_TRUE(theBox(g).atRest());
    EXPECT_EQ(g.picture(0, 0, 5, 5), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, BoxPush,
    ::testing::Values(
        BoxPushCase{"up", "w", {"#####", "#...#", "#.x.#", "#.@.#", "#####"},
                 {"#####", "#.x.#", "#.@.#", "#...#", "#####"}, 0, 1, KeypadDir::Right, "New State 26"},
        BoxPushCase{"down", "s", {"#####", "#.@.#", "#.x.#", "#...#", "#####"},
                 {"#####", "#...#", "#.@.#", "#.x.#", "#####"}, 0, -1, KeypadDir::Right, "New State 27"},
        BoxPushCase{"right_into_the_air", "d", {"#####", "#...#", "#@x.#", "###.#", "#####"},
                 {"#####", "#...#", "#.@x#", "###.#", "#####"}, 1, 0, KeypadDir::Right, "New State 25"},
        BoxPushCase{"left", "a", {"#####", "#...#", "#.x@#", "#####", "#####"},
                 {"#####", "#...#", "#x@.#", "#####", "#####"}, -1, 0, KeypadDir::Left, "New State 24"}),
    [](const auto& info) { return std::string(info.param.name); });

// The box leaves the offsets as they come; the hub's dead zone moves the camera a frame later
// (the hub runs before the boxes it creates).
TEST(BoxPush, CameraFollowsThroughTheHubsDeadZone) {
    struct Case {
        const char* key;
        std::vector<std::string> picture;
        int sx, sy;
        sf::Vec3 camStep;
    };
    // Each case starts with the offset already one cell towards the push. For "d" it goes from 1
    // to 2 in the first frame with the camera still; in the second the hub moves the camera by (1,
    // 0, 0) and takes the offset back to 1.
    for (const Case& c : {Case{"w", {"###", "#.#", "#x#", "#@#", "###"}, 0, 1, {0, 1, 0}},
                          Case{"s", {"###", "#@#", "#x#", "#.#", "###"}, 0, -1, {0, -1, 0}},
                          Case{"d", {"#####", "#@x.#", "#####"}, 1, 0, {1, 0, 0}},
                          Case{"a", {"#####", "#.x@#", "#####"}, -1, 0, {-1, 0, 0}}}) {
        CheckpointGame g(level(c.picture));
        g.hub().kxcamera = c.sx;
        g.hub().kycamera = c.sy;
        const sf::Vec3 cam = g.hub().poscamera;
        g.hold(c.key);
        g.run(1);
        EXPECT_EQ(g.hub().kxcamera, 2 * c.sx) << c.key;
        EXPECT_EQ(g.hub().kycamera, 2 * c.sy) << c.key;
        EXPECT_EQ(g.hub().poscamera, cam) << c.key;
        // Released before the second frame so that no further push can add to the offset while the
        // hub is taking one cell off it.
        g.release(c.key);
        g.run(1);
        EXPECT_EQ(g.hub().kxcamera, c.sx) << c.key;
        EXPECT_EQ(g.hub().kycamera, c.sy) << c.key;
        EXPECT_EQ(g.hub().poscamera, cam + c.camStep) << c.key;
    }
}

// Pushes the cells or the moment refuse; each leaves the board as it was.
namespace {
struct BoxRefusedCase {
    const char* name;
    const char* key;
    std::vector<std::string> picture;
};
}  // namespace

class BoxPushRefused : public ::testing::TestWithParam<BoxRefusedCase> {};

TEST_P(BoxPushRefused, NothingMoves) {
    CheckpointGame g(level(GetParam().picture));
    const auto before = g.picture(0, 0, 5, 5);
    g.hold(GetParam().key);
    // Three frames with the key down, so a push that is merely delayed by a frame or two would
    // show as well.
    g.run(3);
    EXPECT_EQ(g.picture(0, 0, 5, 5), before);
    EXPECT_TRUE(pushPoses(g).empty());
}

// In each board the cell next to the player in the key's direction is a box or a wall. He
// therefore cannot walk either, and any change in the picture would have to come from a push.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxPushRefused,
    ::testing::Values(BoxRefusedCase{"wall_above", "w", {"#####", "#.#.#", "#.x.#", "#.@.#", "#####"}},
                      BoxRefusedCase{"no_pushing_in_a_row", "d", {"#####", "#...#", "#@xx#", "#...#", "#####"}},
                      BoxRefusedCase{"stone_beyond", "s", {"#####", "#.@.#", "#.x.#", "#.O.#", "#####"}},
                      BoxRefusedCase{"player_beside_not_below", "w", {"#####", "##..#", "#@x.#", "#####", "#####"}}),
    [](const auto& info) { return std::string(info.param.name); });

// `k` counts the vertical pushes in a row; its parity picks the climbing pose.
TEST(BoxPushCount, VerticalPosesAlternateUntilARestFrameWithoutAPush) {
    CheckpointGame g(level({"#####", "#...#", "#...#", "#...#", "#...#", "#.x.#", "#.@.#", "#####"}));
    g.hold("w");
    // The box starts at y = 2 and the wall is at y = 7, so four pushes fit and it ends at y = 6.
    // The count before them is 0, 1, 2, 3, which gives the poses 26, 22, 26, 22.
    g.run(200);
    EXPECT_EQ(pushPoses(g), (std::vector<std::string>{"New State 26", "New State 22", "New State 26", "New State 22"}));
    EXPECT_EQ(g.picture(2, 1, 1, 6), (std::vector<std::string>{"x", "@", ".", ".", ".", "."}));
    // Against the wall no push applies: the count starts again.
    EXPECT_EQ(theBox(g).k, 0);

    // A frame at rest without input resets it too; the next climb starts with the first pose.
    CheckpointGame g2(level({"#####", "#...#", "#...#", "#.x.#", "#.@.#", "#####"}));
    g2.hold("w");
    // Five frames are too few for the box to arrive, so exactly one push has been counted and a
    // second has not begun.
    g2.run(5);
    EXPECT_EQ(theBox(g2).k, 1);
    g2.release("w");
    // Long enough for the box to finish its cell and then spend a frame at rest without input,
    // which is what clears the count.
    g2.run(20);
    EXPECT_EQ(theBox(g2).k, 0);
    g2.hold("w");
    g2.run(5);
    // Had the count stayed at 1, the second pose would be New State 22.
    EXPECT_EQ(pushPoses(g2), (std::vector<std::string>{"New State 26", "New State 26"}));
}

TEST(BoxPushCount, HorizontalPushesAndToolsLeaveItAlone) {
    {
        CheckpointGame g(level({"######", "#@x..#", "######"}));
        // Planted by hand: from 0, a count that was wrongly reset could not be told from one left
        // alone.
        theBox(g).k = 1;
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.at(3, 1), PlrCell::Box);
        EXPECT_EQ(theBox(g).k, 1) << "a horizontal push does not count";
    }
    {
        // Mid-climb the parity carries on from the count.
        CheckpointGame g(level({"###", "#.#", "#x#", "#@#", "###"}));
        // An odd count before the push picks the second climbing pose, and the push then raises it
        // to 2.
        theBox(g).k = 1;
        g.hold("w");
        g.run(1);
        EXPECT_EQ(pushPoses(g), std::vector<std::string>{"New State 22"});
        EXPECT_EQ(theBox(g).k, 2);
    }
    // Exactly one tool is on in each round, so either of them must block the push by itself.
    for (bool hammer : {true, false}) {
        CheckpointGame g(level({"###", "#.#", "#x#", "#@#", "###"}));
        theBox(g).k = 3;
        g.hub().hammer = hammer;
        g.hub().cruck = !hammer;
        g.hold("w");
        g.run(5);
        EXPECT_EQ(g.at(1, 2), PlrCell::Box) << "no push with a tool on";
        EXPECT_EQ(theBox(g).k, 3) << "and the count is kept";
    }
}

TEST(BoxPush, SwipeDirectionPushes) {
    CheckpointGame g(level({"###", "#@#", "#x#", "#.#", "###"}));
    // Writes the direction straight into the swipe object, with no key held, so the push can come
    // from nothing but the swipe.
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Down;
    g.run(1);
    EXPECT_EQ(g.picture(1, 1, 1, 3), (std::vector<std::string>{".", "@", "x"}));
}

// A mark the box cannot act on yet does not stop a push: its cell need not hold its code.
TEST(BoxPush, OverAMarkItCannotCarryOut) {
    CheckpointGame g(level({"######", "#@x..#", "######"}));
    // This replaces the box's own code in its cell. The pull to the left needs (1, 1), where the
    // player stands, so the mark stays pending while the push to the right goes ahead.
    g.hub().array2D.set(2, 1, PlrCell::HookLeftMark);   // its side cell holds the player
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0], "#.@x.#");
}

TEST(BoxMarks, BlastMarkBreaksItUpAfterTheAnimation) {
    CheckpointGame g(level({"######", "#@x..#", "######"}));
    g.run(1);
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    // The key stays down through the whole break-up, so every one of these frames is a chance for
    // a wrong push.
    g.hold("d");
    g.run(10);
    EXPECT_TRUE(played(g, "box boxdestroy"));
    EXPECT_FALSE(theBox(g).ff);
    EXPECT_EQ(g.at(2, 1), PlrCell::BlastMark) << "the mark stays until the animation ends";
    EXPECT_TRUE(pushPoses(g).empty()) << "a breaking box is not pushed";
    g.run(60);
    EXPECT_TRUE(boxes(g).empty()) << "asked again every frame, the animation still ends";
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    g.release("d");
}

TEST(BoxMarks, DestroyMarkRemovesItAtOnceEvenWhenPushed) {
    CheckpointGame g(level({"######", "#@x..#", "######"}));
    g.run(1);
    g.hub().array2D.set(2, 1, PlrCell::DestroyMark);
    g.hold("d");
    // A single frame must do it all: the box goes, its cell is emptied, and the player has not yet
    // stepped into it although his key is down.
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0], "#@...#");
    EXPECT_TRUE(boxes(g).empty());
    EXPECT_TRUE(pushPoses(g).empty());
    EXPECT_EQ(g.e().find("box"), nullptr);
}

TEST(BoxMarks, DestroyMarkAlsoEndsABreakingBox) {
    CheckpointGame g(level({"######", "#@x..#", "######"}));
    g.run(1);
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    g.run(3);
    // Without this the rest would prove nothing, since the box might already have gone through its
    // animation.
    ASSERT_EQ(boxes(g).size(), 1u);
    g.hub().array2D.set(2, 1, PlrCell::DestroyMark);
    g.run(1);
    EXPECT_TRUE(boxes(g).empty());
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
}

TEST(BoxMarks, WithoutAnAnimatorABlastRemovesItWithOneWarning) {
    CheckpointLevel l = level({"######", "#@x..#", "######"});
    // A template with the box behaviour and its two links but no animator entry; the hub's box
    // link is then pointed at it, so the board's x creates this one.
    l.templates = sf::Json::array({{{"name", "plainbox"},
                                    {"behaviours",
                                     {{{"type", "BoxScript"},
                                       {"fields", {{"brd", "Player"}, {"sw", "Sw"}}}}}}}});
    l.hubFields["box"] = "plainbox";
    CheckpointGame g(l);
    g.run(1);
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    // With no animation to wait for, three frames are enough, while an animated box is still there
    // after ten. The single warning shows that the missing animator is not reported every frame.
    g.run(3);
    EXPECT_TRUE(boxes(g).empty());
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("animator") != std::string::npos; }),
              1);
}

TEST(BoxMoves, NeverFalls) {
    // The box hangs at y = 4 with three empty cells below it. Both its board code and its own
    // target must still be there after 120 frames.
    CheckpointGame g(level({"#####", "#.x.#", "#...#", "#...#", "#@..#", "#####"}));
    g.run(120);
    EXPECT_EQ(g.at(2, 4), PlrCell::Box);
    EXPECT_EQ(theBox(g).pos.y, 4);
}

TEST(BoxMoves, CarryMarkMovesItAndPassesNothingUp) {
    // A stone stands on the box; carried right, the box leaves it behind to fall.
    CheckpointGame g(level({"######", "#.O..#", "#.x..#", "#.#..#", "#@...#", "######"}));
    g.run(1);
    g.hub().array2D.set(2, 3, PlrCell::CarryRightMark);
    g.run(1);
    EXPECT_EQ(g.at(3, 3), PlrCell::Box);
    // Searches the whole board, because a mark handed on to the stone at (2, 4) would turn up in a
    // cell other than the box's.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) EXPECT_NE(g.at(x, y), PlrCell::CarryRightMark) << x << "," << y;
    EXPECT_EQ(theBox(g).speed, 6);
    g.run(60);
    // The stone has dropped from y = 4 to y = 3, where the wall at (2, 2) holds it, and the box
    // stays beside it in the air.
    EXPECT_EQ(g.picture(1, 3, 3, 2), (std::vector<std::string>{"...", ".Ox"}));
}

TEST(BoxMoves, CarryMarkWaitsForItsSideCell) {
    CheckpointGame g(level({"#####", "#.x##", "#@..#", "#####"}));
    g.run(1);
    // The side cell (3, 2) is wall, so the mark has to survive in the box's cell until that wall
    // is cleared below; the box then moves within one frame.
    g.hub().array2D.set(2, 2, PlrCell::CarryRightMark);
    g.run(5);
    EXPECT_EQ(g.at(2, 2), PlrCell::CarryRightMark);
    g.hub().array2D.set(3, 2, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(3, 2), PlrCell::Box);
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
}

TEST(BoxMoves, HookPullsItTowardThePlayer) {
    CheckpointGame g(level({"#######", "#@..x.#", "#######"}));
    // With this tool on, the same key pulls the box instead of walking the player: the box goes
    // from x = 4 to x = 3 and he stays at x = 1.
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::Box);
    g.release("d");
    g.run(30);
    EXPECT_EQ(theBox(g).pos.x, 3);
    EXPECT_TRUE(theBox(g).atRest());
    EXPECT_EQ(g.picture(0, 1, 7, 1)[0], "#@.x..#");
}

// A tour of pushes in all four directions, with steps between them, ends the same whatever
// order the objects run in; the board holds one player and one box throughout.
class BoxOrders : public ::testing::TestWithParam<int> {};

TEST_P(BoxOrders, SameTourInAnyOrder) {
    CheckpointGame g(level({
        "#######",
        "#.....#",
        "#.....#",
        "#.....#",
        "#..x..#",
        "#..@..#",
        "#.....#",
        "#######",
    }));
    // Parameter 0 keeps the default order; any other value is the seed of a shuffle, so a failing
    // order can be run again from the seed in the message.
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    auto count = [&](PlrCell c) {
        int n = 0;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 8; ++y) n += g.at(x, y) == c;
        return n;
    };
    // Push up, walk round to push down, then left, then walk round to push right.
    for (const char* key : {"w", "a", "w", "w", "d", "s", "d", "s", "a", "s", "a", "a", "w", "d"}) {
        g.hold(key);
        g.run(1);
        g.release(key);
        // Twenty frames let both come to rest before the next key and clear the push count.
        // Counting after each of them catches a code that is doubled or missing for just one
        // frame.
        for (int f = 0; f < 20; ++f) {
            g.run(1);
            ASSERT_EQ(count(PlrCell::Player), 1) << "seed " << GetParam() << " key " << key;
            ASSERT_EQ(count(PlrCell::Box), 1) << "seed " << GetParam() << " key " << key;
        }
    }
    EXPECT_EQ(g.picture(1, 1, 5, 6), (std::vector<std::string>{
                                         ".....",
                                         ".....",
                                         ".....",
                                         ".@x..",
                                         ".....",
                                         ".....",
                                     }));
    EXPECT_EQ(pushPoses(g), (std::vector<std::string>{"New State 26", "New State 27", "New State 24", "New State 25"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, BoxOrders, ::testing::Values(0, 1, 2, 3, 4, 5));
