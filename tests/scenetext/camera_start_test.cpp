/*
 * Checks what happens around the start of a level: where the camera aims, that sound is off, how
 * the walk-in hands control to the player, and what the coin text shows. The camera has a target
 * in the hub's poscamera, which is right after one frame, and an object that travels there over
 * time, so the two are checked separately. During the walk-in a separate figure moves while the
 * hub's almove is off and the player's sprite hidden; both come back at its end, except that a
 * dead player stays without control.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <string>

#include "scenetext/level_start.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// The player's start cell and the camera target it should give. The x of the target is kept
// between 9 and 40 and its y at 5 or more, so (3, 2) gives (9, 5) and (45, 30) gives (40, 30).
struct CameraCase {
    int x, y;
    float camX, camY;
};

class Camera : public ::testing::TestWithParam<CameraCase> {};

TEST_P(Camera, FollowsThePlayersTargetWithinItsLimits) {
    const CameraCase& c = GetParam();
    ScenetextLevel level;
    // A one-letter picture: x0 and y0 then are the player's own cell.
    level.picture = {"@"};
    level.x0 = c.x;
    level.y0 = c.y;
    ScenetextGame g(level);
    EXPECT_EQ(g.e().find("Main Camera")->position().x, 9);   // the start places it at 9
    g.run(1);
    EXPECT_FLOAT_EQ(g.hub().poscamera.x, c.camX);
    EXPECT_FLOAT_EQ(g.hub().poscamera.y, c.camY);
    EXPECT_FLOAT_EQ(g.hub().poscamera.z, -12);
    // One minute at 60 frames a second, ample for the camera object to reach its target from the
    // starting x of 9.
    g.run(60 * 60);
    EXPECT_TRUE(sf::sameSpot(g.e().find("Main Camera")->position(), {c.camX, c.camY, -12}));
}

// Besides points outside and inside the limits, the last two cases sit exactly on them: 9 and 5,
// then 40.
INSTANTIATE_TEST_SUITE_P(Limits, Camera,
                         ::testing::Values(CameraCase{3, 2, 9, 5}, CameraCase{45, 30, 40, 30}, CameraCase{20, 6, 20, 6},
                                           CameraCase{9, 5, 9, 5}, CameraCase{40, 12, 40, 12}), test_support::CaseName());

// The player starts at x = 20 + 1 = 21 and his first half step aims at 21.5. A camera target
// worked out before the step would still be 21.
TEST(Camera, SeesAStepStartedInTheSameFrame) {
    ScenetextLevel level;
    level.picture = {"x@.", "xxx"};
    level.x0 = 20;
    level.y0 = 9;
    ScenetextGame g(level);
    g.hold("d");
    g.run(1);
    EXPECT_FLOAT_EQ(g.hub().poscamera.x, 21.5f);
}

TEST(LevelStart, SoundIsSilencedForGood) {
    ScenetextLevel level;
    level.picture = {"@"};
    ScenetextGame g(level);
    g.run(1);
    EXPECT_TRUE(g.e().sound().paused);
    EXPECT_EQ(g.e().sound().volume, 0.0f);
}

// Builds a corridor whose bottom row is y = 10, so the player and Figure both start at (1, 11).
// The order of the objects matters: another test reaches the WalkIn object as objects[2].
ScenetextLevel walkIn() {
    ScenetextLevel level;
    level.picture = {"xxxxxxxxxx",
                     "x@.......x",
                     "xxxxxxxxxx"};
    level.y0 = 10;
    level.objects.push_back({{"name", "Figure"}, {"position", {1, 11, -1}}, {"sprite", "player"}});
    level.objects.push_back({{"name", "Door"}, {"position", {4, 13, -1}}, {"sprite", "door"}});
    level.objects.push_back({{"name", "WalkIn"},
                             {"behaviours",
                              {{{"type", "BeginText2csd1"},
                                {"fields", {{"brd", "Hub"}, {"playerBeg", "Figure"}, {"dver", "Door"}}}}}}});
    return level;
}

TEST(LevelStart, WalkInTakesFiveCellsThenGivesThePlayerControl) {
    ScenetextGame g(walkIn());
    ASSERT_TRUE(g.hub().almove);   // the scene data set it; the walk-in takes it away
    g.run(1);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_FALSE(g.player().sprite->enabled);
    EXPECT_EQ(g.at(4, 12), ActCell::EntranceDoor);
    // Keys held during the walk-in do nothing.
    g.hold("d");
    // Starts at 1 for the frame already run above. The limit of 1000 ends the loop if control is
    // never given back.
    int frames = 1;
    while (!g.hub().almove && frames < 1000) {
        g.run(1);
        ++frames;
    }
    // Released before another frame runs; with almove on again, the key would now start a real
    // step and move pospl.x off 1.
    g.release("d");
    // Five cells at one cell per second, plus at most a frame per cell.
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 307);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 1);
    EXPECT_TRUE(g.player().sprite->enabled);
    EXPECT_FALSE(g.e().find("Figure")->sprite->enabled);
    // Figure has walked from x = 1 to 6 and is then hidden, while Door has come down one cell from
    // y = 13 to the 12 that the board already showed in the first frame.
    EXPECT_TRUE(sf::sameSpot(g.e().find("Figure")->position(), {6, 11, -1}));
    EXPECT_TRUE(sf::sameSpot(g.e().find("Door")->position(), {4, 12, -1}));
}

TEST(LevelStart, WalkInStandsStillWhilePausedAndNeverRevivesTheDead) {
    ScenetextGame g(walkIn());
    g.run(1);
    const sf::Vec3 before = g.e().find("Figure")->position();
    // With a time scale of 0 frames still run but no time passes, so a walk that counted frames
    // would move on here.
    g.e().setTimeScale(0);
    g.run(100);
    EXPECT_TRUE(sf::sameSpot(g.e().find("Figure")->position(), before));
    g.e().setTimeScale(1);
    g.hub().dead = true;
    // More than the 300 or so frames of the walk, so it does come to its end: the sprite returns,
    // but control is withheld because of `dead`.
    g.run(400);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_TRUE(g.player().sprite->enabled);
}

// With no figure there is nobody to wait for, so control must not be taken away at all; the
// missing link is reported once.
TEST(LevelStart, WithoutAFigureThePlayerStartsAtOnce) {
    ScenetextLevel level = walkIn();
    level.objects[2]["behaviours"][0]["fields"].erase("playerBeg");
    ScenetextGame g(level);
    g.run(1);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

// The text comes from the hub's two counters and replaces the empty one given in the scene. It
// follows a change of the counters within one frame.
TEST(CoinCounter, ShowsTakenOutOfAll) {
    ScenetextLevel level;
    level.picture = {"@"};
    level.objects.push_back({{"name", "Coins"},
                             {"ui", true},
                             {"text", ""},
                             {"behaviours", {{{"type", "TextCoinCounter"}, {"fields", {{"brd", "Hub"}}}}}}});
    ScenetextGame g(level);
    g.run(1);
    EXPECT_EQ(g.e().find("Coins")->text->text, "0/0");
    g.hub().coinAmount = 3;
    g.hub().vsegoCoint = 12;
    g.run(1);
    EXPECT_EQ(g.e().find("Coins")->text->text, "3/12");
}

}  // namespace
}  // namespace stonefall::testing
