/*
 * Checks how a hanging icicle notices the player, waits, drops and shatters, by running a small
 * level frame by frame and reading the board, the sprites and the log. The tests build their scene
 * with icicleLevel(), which puts the icicle and its picture in one cell, and then write codes
 * straight into the hub's array2D to set up what the icicle sees or meets. One frame has to run
 * after such a write before the icicle can react to it. The board is what counts: a Player code
 * without the player's object is enough to be seen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/icicles.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Frame counts below turn into time through this step: 14 frames are 0.7 s, 16 frames 0.8 s.
// Changing it shifts each check made around the icicle's delay.
constexpr float kDt = 0.05f;

int logLines(ScenetextGame& g, const std::string& text) {
    int n = 0;
    for (const auto& line : g.e().log().lines()) n += line == text;
    return n;
}

// A shaft (x = 2) under an icicle hanging at (2, 5), with a floor at y = 0; the player stands
// in the corridor at y = 1, four cells below it.
const std::vector<std::string> kShaft = {
    "#####",
    "##.##",   // y = 5: the icicle
    "##.##",
    "##.##",
    "##.##",
    "#.@.#",   // y = 1
    "#####",
};

// The picture's last row is y = 0, so iy has to name the row that holds the gap for the icicle: in
// the seven rows of kShaft the second row from the top is y = 5. A new picture with another height
// needs its own iy.
ScenetextLevel icicleLevel(const std::vector<std::string>& picture = kShaft, int iy = 5) {
    ScenetextLevel l;
    l.picture = picture;
    l.objects.push_back({{"name", "Icicle"},
                         {"position", {2, iy, -1}},
                         {"sprite", "icicleHidden"},
                         {"behaviours",
                          {{{"type", "LdinkaLetScript"},
                            {"fields", {{"brd", "Hub"}, {"sprLet", "icicle"}, {"loseMenuUI", "LosePanel"},
                                        {"LedUi", "CauseUI"}}}}}}});
    l.objects.push_back({{"name", "Picture"},
                         {"position", {2, iy, -1}},
                         {"sprite", "x"},
                         {"behaviours",
                          {{{"type", "LdinkaScript"},
                            {"fields", {{"brd", "Hub"}, {"sprPol", "icicleWhole"}, {"sprSln", "icicleBroken"}}}}}}});
    return l;
}

bool shown(ScenetextGame& g) { return g.game().obj("Icicle").sprite->enabled; }
bool gone(ScenetextGame& g) { return g.e().find("Icicle") == nullptr; }

TEST(Icicle, SeesThePlayerThroughAnythingButABox) {
    struct Case {
        int playerY;     // in the shaft below the icicle at y = 6
        int boxY;        // 0: no box
        ActCell between;   // written into y = 5 when no box is there
        bool sees;
    };
    // The reach is four cells: from y = 6 the player is seen at y = 2 but not at y = 1. A box
    // hides him only when it stands between the two, so the box at 3 under a player at 4 changes
    // nothing. Rock, stone and soil do not block the view.
    const std::vector<Case> cases = {
        {5, 0, ActCell::Empty, true},  {2, 0, ActCell::Empty, true},   {1, 0, ActCell::Empty, false},
        {3, 5, ActCell::Empty, false}, {2, 4, ActCell::Empty, false},  {4, 3, ActCell::Empty, true},
        {2, 0, ActCell::Rock, true},   {2, 0, ActCell::Stone, true},   {3, 0, ActCell::Soil, true},
    };
    for (const Case& c : cases) {
        // The player's code alone stands in the shaft, as where his step has taken him.
        ScenetextLevel l = icicleLevel({"#####", "##.##", "##.##", "##.##", "##.##", "##.##", "#...#", "#####"}, 6);
        ScenetextGame g(l);
        g.hub().array2D.set(2, c.playerY, ActCell::Player);
        if (c.boxY) g.hub().array2D.set(2, c.boxY, ActCell::Box);
        // The playerY test keeps this write from replacing the player's own code when he stands at
        // y = 5.
        if (!c.boxY && c.between != ActCell::Empty && c.playerY < 5) g.hub().array2D.set(2, 5, c.between);
        g.run(1, kDt);
        const std::string what = "player " + std::to_string(c.playerY) + " box " + std::to_string(c.boxY);
        EXPECT_EQ(shown(g), c.sees) << what;
        EXPECT_EQ(g.game().obj("Picture").sprite->sprite, c.sees ? "icicleBroken" : "icicleWhole") << what;
        EXPECT_EQ(g.at(2, 6), ActCell::Icicle) << what;
    }
}

// The icicle hangs at y = 3 with the player directly below at y = 2, so the first cell of its fall
// already strikes him.
TEST(Icicle, DropsAfterItsDelayAndKillsThePlayerStillBelow) {
    ScenetextGame g(icicleLevel({"#####", "##.##", "##@##", "##.##", "#####"}, 3));
    g.run(1, kDt);
    EXPECT_TRUE(shown(g));
    EXPECT_EQ(g.game().obj("Icicle").sprite->sprite, "icicle");
    g.run(13, kDt);   // 0.7 s
    EXPECT_EQ(g.at(2, 3), ActCell::Icicle);
    EXPECT_EQ(logLines(g, "player ubit"), 0);
    // The drop comes between frame 14 and frame 16; the exact frame is left open. The single log
    // line shows that he is struck once, and the icicle's moving code, Enemy, replaces his in the
    // cell.
    g.run(2, kDt);
    EXPECT_EQ(logLines(g, "player ubit"), 1);
    EXPECT_EQ(g.at(2, 2), ActCell::Enemy);
    EXPECT_EQ(g.at(2, 3), ActCell::Empty);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_TRUE(g.game().obj("CauseUI").activeSelf());
    // It falls through him to the floor and shatters there, its last cell keeping its code.
    g.run(80, kDt);
    EXPECT_TRUE(gone(g));
    EXPECT_EQ(g.at(2, 1), ActCell::Enemy);
    EXPECT_EQ(g.at(2, 2), ActCell::Empty);
}

// The player is seen in the first frame and then walks right for 1.5 s, out of the shaft before
// the delay ends. Having noticed him once is enough: the icicle still falls, from y = 5 to y = 1.
TEST(Icicle, FallsWhenThePlayerHasWalkedOnAndShattersOnTheFloor) {
    ScenetextGame g(icicleLevel());
    g.run(1, kDt);
    ASSERT_TRUE(shown(g));
    g.hold("d");
    g.run(30, kDt);
    g.release("d");
    g.run(120, kDt);
    EXPECT_EQ(logLines(g, "player ubit"), 0);
    EXPECT_TRUE(gone(g));
    EXPECT_EQ(g.at(2, 1), ActCell::Enemy);
    EXPECT_EQ(g.at(2, 5), ActCell::Empty);
}

TEST(Icicle, ShattersOnWhatItMeetsSettingOffAMineAndLeavingABoxAlone) {
    struct Case {
        ActCell below;     // what stands at (2, 2)
        ActCell after;     // what that cell holds once the icicle is gone
    };
    for (const Case& c : {Case{ActCell::Mine, ActCell::BlastMark}, Case{ActCell::Box, ActCell::Box}}) {
        ScenetextGame g(icicleLevel());
        g.hub().array2D.set(2, 2, c.below);
        // The player's code goes above the obstacle because a box between them would hide him. It
        // is taken away after one frame so that the icicle meets the obstacle and not him.
        g.hub().array2D.set(2, 4, ActCell::Player);   // seen above the box for one frame
        g.run(1, kDt);
        g.hub().array2D.set(2, 4, ActCell::Empty);
        ASSERT_TRUE(shown(g));
        g.run(150, kDt);
        EXPECT_TRUE(gone(g));
        EXPECT_EQ(g.at(2, 2), c.after);
        // It stops in the cell above the obstacle and leaves its code there. The blast mark stays
        // in the mine's cell because this level has no mine object to act on it.
        EXPECT_EQ(g.at(2, 3), ActCell::Enemy);
    }
}

// With a rock right under it the icicle has nowhere to fall. It outlives its delay by a little,
// still there after 15 frames and gone by 27, and its cell keeps the Icicle code because no fall
// ever began.
TEST(Icicle, SeenPastACellThatIsNotAirItShattersWhereItHangs) {
    ScenetextGame g(icicleLevel());
    g.hub().array2D.set(2, 4, ActCell::Rock);
    g.run(1, kDt);
    ASSERT_TRUE(shown(g));
    g.run(14, kDt);
    EXPECT_FALSE(gone(g));
    g.run(12, kDt);
    EXPECT_TRUE(gone(g));
    EXPECT_EQ(g.at(2, 5), ActCell::Icicle);
}

TEST(Icicle, ThePauseHoldsItsDelay) {
    ScenetextGame g(icicleLevel());
    g.run(1, kDt);
    g.e().setTimeScale(0);
    // These 100 frames would be 5 s of running time, far beyond the delay, yet with the time scale
    // at 0 none of it counts. The 16 frames after the pause then suffice.
    g.run(100, kDt);
    EXPECT_EQ(g.at(2, 5), ActCell::Icicle);
    g.e().setTimeScale(1);
    g.run(16, kDt);
    EXPECT_NE(g.at(2, 5), ActCell::Icicle);
}

}  // namespace
}  // namespace stonefall::testing
