#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/crusher.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

constexpr float kDt = 0.25f;   // a cell every second frame at the crusher's 2 cells a second

int logLines(ScenetextGame& g, const std::string& text) {
    int n = 0;
    for (const auto& line : g.e().log().lines()) n += line == text;
    return n;
}

// A crusher in column x = 2, at (2, 3) unless told otherwise.
ScenetextLevel crusherLevel(const std::vector<std::string>& picture, int cy = 3, bool up = false) {
    ScenetextLevel l;
    l.picture = picture;
    l.objects.push_back({{"name", "Crusher"},
                         {"position", {2, cy, -1}},
                         {"sprite", "crusher"},
                         {"behaviours",
                          {{{"type", "LepeshkaScript"},
                            {"fields", {{"brd", "Hub"}, {"player", "Player"}, {"loseMenuUI", "LosePanel"},
                                        {"LepeshkaUI", "CauseUI"}, {"ff", up}}}}}}});
    return l;
}

const std::vector<std::string> kColumn = {"#####", "##.##", "##.##", "##.##", "##.##", "##.##", "#@..#", "#####"};

float crusherY(ScenetextGame& g) { return g.game().obj("Crusher").position().y; }

TEST(Crusher, BouncesBetweenTheFirstCellsThatStopItHalfASecondACell) {
    // The column y = 1..6 with the floor under it: down to 1, up to 6, down again.
    for (bool up : {false, true}) {
        ScenetextGame g(crusherLevel({"#####", "##.##", "##.##", "##.##", "##.##", "##.##", "#x.x#", "#####"}, 3, up));
        std::vector<int> ends;
        float last = 3;
        int dir = 0;
        for (int i = 0; i < 40; ++i) {
            g.run(1, kDt);
            const float y = crusherY(g);
            const int d = y > last ? 1 : y < last ? -1 : dir;
            if (dir != 0 && d != dir) ends.push_back(int(last));
            dir = d;
            last = y;
        }
        const std::vector<int> want = up ? std::vector<int>{6, 1, 6} : std::vector<int>{1, 6, 1};
        ASSERT_GE(ends.size(), 3u) << up;
        EXPECT_EQ(std::vector<int>(ends.begin(), ends.begin() + 3), want) << up;
        // It writes nothing: the column holds air all along.
        for (int y = 1; y <= 6; ++y) EXPECT_EQ(g.at(2, y), ActCell::Empty) << y;
    }
    // Two cells in 0.5 s each, at 2 cells a second.
    ScenetextGame g(crusherLevel(kColumn));
    g.run(2, kDt);
    EXPECT_FLOAT_EQ(crusherY(g), 2);
}

TEST(Crusher, KillsThePlayerAtRestInItsCellOrTheTwoAboveOnEveryFrame) {
    struct Case {
        int dy;   // the player's cell, from the crusher's
        bool dies;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}, Case{-1, true}}) {
        // A crusher walled in at (2, 3) except where the player stands.
        std::vector<std::string> pic = {"#####", "##x##", "##x##", "##x##", "##x##", "##x##", "##x##", "#####"};
        const int py = 3 + c.dy;
        pic[std::size_t(7 - py)][2] = '@';
        pic[std::size_t(7 - 3)][2] = c.dy == 0 ? '@' : '.';
        ScenetextGame g(crusherLevel(pic));
        g.run(4, kDt);
        EXPECT_EQ(logLines(g, "Tbl YMEP") > 0, c.dies) << c.dy;
        EXPECT_EQ(!g.hub().almove, c.dies) << c.dy;
        if (c.dies && c.dy >= 0) {
            EXPECT_EQ(logLines(g, "Tbl YMEP"), 4) << c.dy;   // once a frame
            EXPECT_TRUE(g.game().obj("CauseUI").activeSelf());
        }
    }
}

TEST(Crusher, APlayerSteppingInAboveItDiesOnlyOnceAtRest) {
    // The crusher at (2, 2) is boxed in by the floor and, once he steps in, by the player.
    ScenetextGame g(crusherLevel({"#####", "##x##", "#@.x#", "#x.x#", "#xxx#", "#####"}, 2, false));
    g.run(1, kDt);
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    ASSERT_EQ(g.at(2, 3), ActCell::Player);
    EXPECT_EQ(logLines(g, "Tbl YMEP"), 0);   // his code is there, he is still on his way
    g.settle();
    g.run(1, kDt);
    EXPECT_GE(logLines(g, "Tbl YMEP"), 1);
    EXPECT_FALSE(g.hub().almove);
}

TEST(Crusher, ThingsThatEnterTheCellItLeavesKeepTheirCodes) {
    // A stone lands in the crusher's cell and the player walks into it; the crusher moves on
    // and both codes stay.
    ScenetextGame g(crusherLevel(kColumn, 5, false));
    g.run(1, kDt);   // leaving (2, 5) downward
    g.hub().array2D.set(2, 5, ActCell::Stone);
    g.run(20, kDt);
    EXPECT_EQ(g.at(2, 5), ActCell::Stone);
    // Moving up under the stone it turns back without touching it.
    EXPECT_LT(crusherY(g), 5.0f);
    EXPECT_EQ(g.at(1, 1), ActCell::Player);
}

TEST(Crusher, MovingDownOntoThePlayerKillsHimAndGoesOnThroughHisCell) {
    ScenetextGame g(crusherLevel({"#####", "##.##", "##.##", "##.##", "##@##", "##.##", "##.##", "#####"}, 4));
    g.run(1, kDt);
    EXPECT_EQ(logLines(g, "Tbl YMEP"), 1);
    g.run(20, kDt);
    EXPECT_EQ(g.at(2, 3), ActCell::Player);   // his code is never erased
    EXPECT_LT(crusherY(g), 3.0f + 0.01f);
}

}  // namespace
}  // namespace stonefall::testing
