/*
 * Checks a trap that lights up to three flames in a row: dark, one, two, three, half a second
 * each, then dark again after 2 s. A flame is shown by moving it to a negative z, while the grid
 * keeps its cell's code, so the player can walk in. The trap kills when it finds the Player code
 * in a lit cell, and each such frame logs "player ubit", which the tests count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/flame_trap.hpp"
#include "shell/pause_menu.hpp"
#include "support/pause_flag.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Ten frames of 0.05 s make one half-second stage, and forty make a full cycle.
constexpr float kDt = 0.05f;

int logLines(ScenetextGame& g, const std::string& text) {
    int n = 0;
    // The comparison binds tighter than +=, so each line that matches the text exactly adds one.
    for (const auto& line : g.e().log().lines()) n += line == text;
    return n;
}

// The nozzle at (1, 1), its flames at (2, 1), (3, 1) and (4, 1).
ScenetextLevel flameLevel(const std::string& row = "#.......#", bool allFlames = true) {
    ScenetextLevel l;
    l.picture = {"#########", row, "#########"};
    sf::Json f = {{"brd", "Hub"}, {"loseMenuUI", "LosePanel"}, {"Flameui", "CauseUI"},
                  {"bf1", "Flame1"}, {"bf2", "Flame2"}, {"bf3", allFlames ? sf::Json("Flame3") : sf::Json(nullptr)}};
    l.objects.push_back({{"name", "Nozzle"},
                         {"position", {1, 1, -1}},
                         {"sprite", "nozzle"},
                         {"behaviours", {{{"type", "BokFlameScript"}, {"fields", f}}}}});
    // All three flame objects exist even when bf3 is null, so shownFlames can still look each of
    // them up.
    for (int i = 1; i <= 3; ++i)
        l.objects.push_back({{"name", "Flame" + std::to_string(i)}, {"position", {1 + i, 1, 1}}, {"sprite", "flame"}});
    return l;
}

int shownFlames(ScenetextGame& g) {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += g.game().obj("Flame" + std::to_string(i)).position().z < 0;
    return n;
}

BokFlameScript& trapOf(ScenetextGame& g) { return *g.game().obj("Nozzle").get<BokFlameScript>(); }

TEST(FlameTrap, CyclesDarkThenOneTwoThreeFlamesEveryHalfSecond) {
    ScenetextGame g(flameLevel());
    // Sampled in the middle of each quarter of two cycles.
    const std::vector<int> want = {0, 1, 2, 3, 0, 1, 2, 3};
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Five frames reach 0.25 s and each further ten add half a second, so samples fall
        // mid-stage, where a frame of rounding cannot change the count.
        g.run(i == 0 ? 5 : 10, kDt);
        EXPECT_EQ(shownFlames(g), want[i]) << "quarter " << i;
        EXPECT_EQ(trapOf(g).lit(), want[i]) << "quarter " << i;
    }
    EXPECT_EQ(g.at(1, 1), ActCell::FlameNozzle);
    for (int x = 2; x <= 4; ++x) EXPECT_EQ(g.at(x, 1), ActCell::Empty);
}

TEST(FlameTrap, KillsThePlayerInALitFlameOnEveryFrame) {
    struct Case {
        int x;          // the player's cell
        float diesAt;   // seconds into the level; 0: never in the first cycle
    };
    // x = 5 lies one cell past the last flame.
    for (const Case& c : {Case{2, 0.5f}, Case{3, 1.0f}, Case{4, 1.5f}, Case{5, 0}}) {
        std::string row = "#.......#";
        row[std::size_t(c.x)] = '@';
        ScenetextGame g(flameLevel(row));
        g.hub().almove = false;   // he stands still
        float diedAt = 0;
        // 38 frames are 1.9 s, which ends the run just before the flames go dark.
        for (int i = 0; i < 38; ++i) {
            g.run(1, kDt);
            if (diedAt == 0 && logLines(g, "player ubit") > 0) diedAt = g.e().time();
        }
        if (c.diesAt == 0) {
            EXPECT_EQ(logLines(g, "player ubit"), 0) << c.x;
            continue;
        }
        EXPECT_NEAR(diedAt, c.diesAt, kDt + 0.001f) << c.x;
        EXPECT_TRUE(g.game().obj("CauseUI").activeSelf()) << c.x;
        // Once a frame while his flame burns, up to the dark at 2 s.
        EXPECT_GE(logLines(g, "player ubit"), int((1.9f - c.diesAt) / kDt) - 1) << c.x;
    }
}

TEST(FlameTrap, ThePlayerPassingInTheDarkIsUnharmedAndTheCycleGoesOnAfterAKill) {
    ScenetextGame g(flameLevel("#@......#"));
    // Two frames and the four below make 0.3 s, inside the dark stage.
    g.run(2, kDt);
    g.hold("d");
    g.run(4, kDt);   // into flame 1's cell and on, inside the first dark half-second
    g.release("d");
    EXPECT_EQ(logLines(g, "player ubit"), 0);
    g.run(200, kDt);
    EXPECT_EQ(shownFlames(g), trapOf(g).lit());
}

TEST(FlameTrap, APauseHoldsTheStageAndItsKillTestGoesOn) {
    ScenetextGame g(flameLevel("#...@...#"));
    g.hub().almove = false;
    // He stands in flame 3's cell, which is still dark.
    g.run(25, kDt);   // 1.25 s: two flames
    ASSERT_EQ(trapOf(g).lit(), 2);
    pauseFlag(g) = true;
    g.e().setTimeScale(0);
    g.run(100, kDt);
    EXPECT_EQ(trapOf(g).lit(), 2);
    EXPECT_EQ(logLines(g, "player ubit"), 0);
    g.hub().array2D.set(3, 1, ActCell::Player);   // his code in flame 2's cell
    g.run(3, kDt);
    // Three frames, three kills: the test does not depend on time passing.
    EXPECT_EQ(logLines(g, "player ubit"), 3);
    g.e().setTimeScale(1);
    pauseFlag(g) = false;
    // 1.25 s plus 0.3 s is 1.55 s, the third flame's stage, so the paused frames added nothing.
    g.run(6, kDt);
    EXPECT_EQ(trapOf(g).lit(), 3);
}

TEST(FlameTrap, AMissingFlameWarnsOnceAndKeepsTheTrapDark) {
    ScenetextGame g(flameLevel("#.@.....#", false));
    g.hub().almove = false;
    // Two full cycles with the player in flame 1's cell: one absent link disables the flames that
    // are there too.
    g.run(80, kDt);
    EXPECT_EQ(shownFlames(g), 0);
    EXPECT_EQ(logLines(g, "player ubit"), 0);
    int warnings = 0;
    for (const auto& w : g.e().log().warnings()) warnings += w.find("BokFlameScript") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace stonefall::testing
