#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <string>
#include <vector>

#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"
#include "support/pause_flag.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// A pocket around the start cell (3, 2); the row under the targets is what a case chooses.
ScenetextLevel pocket(char belowLeft, char belowRight, char left = '.', char right = '.', char up = '.',
                      char down = 'x') {
    ScenetextLevel level;
    level.picture = {
        "#######",
        std::string("###") + up + "###",
        std::string("##") + left + "@" + right + "##",
        std::string("##") + belowLeft + down + belowRight + "##",
        "#######",
    };
    return level;
}

// One step from the start cell: the first-half and second-half parameters and the flag used.
struct StepCase {
    const char* what;
    char below;          // under the target (horizontal steps)
    const char* key;
    const char* first;
    const char* second;
    bool Act1LevManager::*flag;
    int dx, dy;
};

class HalfStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(HalfStep, TwoHalvesWithTheirParametersAndFlag) {
    const StepCase& c = GetParam();
    ScenetextGame g(pocket(c.below, c.below));
    g.hold(c.key);
    g.run(1);
    g.release(c.key);
    EXPECT_EQ(g.trueParam(), c.first) << c.what;
    EXPECT_FALSE(g.hub().*c.flag) << c.what;
    int cleared = !g.hub().fg + !g.hub().fgf + !g.hub().fgm;
    EXPECT_EQ(cleared, 1) << c.what;
    // The board shows the player in the target from the first half on.
    EXPECT_EQ(g.at(3 + c.dx, 2 + c.dy), ActCell::Player);
    EXPECT_EQ(g.at(3, 2), ActCell::Empty);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 3 + 0.5f * float(c.dx));
    EXPECT_FLOAT_EQ(g.hub().pospl.y, 2 + 0.5f * float(c.dy));
    // Half a cell at one cell per second: 30 frames, then the arrival starts the second half.
    g.run(31);
    EXPECT_EQ(g.trueParam(), c.second) << c.what;
    EXPECT_TRUE(g.hub().fg && g.hub().fgf && g.hub().fgm);
    g.settle();
    const sf::Vec3 p = g.player().position();
    EXPECT_TRUE(sf::sameSpot(p, {float(3 + c.dx), float(2 + c.dy), -2})) << p.x << " " << p.y << " " << p.z;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HalfStep,
    ::testing::Values(StepCase{"right onto rock", 'x', "d", "rz1", "rz2", &Act1LevManager::fgf, 1, 0},
                      StepCase{"right onto soil", 'g', "d", "rz1", "rz2", &Act1LevManager::fgf, 1, 0},
                      StepCase{"right onto a snake", 'e', "d", "rz1", "rz2", &Act1LevManager::fgf, 1, 0},
                      StepCase{"right over air", '.', "d", "right1", "right2", &Act1LevManager::fg, 1, 0},
                      StepCase{"right over a beam", '|', "d", "right1", "right2", &Act1LevManager::fg, 1, 0},
                      StepCase{"right over wind", 'w', "d", "right1", "right2", &Act1LevManager::fg, 1, 0},
                      StepCase{"left onto rock", 'x', "a", "lz1", "lz2", &Act1LevManager::fgf, -1, 0},
                      StepCase{"left over air", '.', "a", "left1", "left2", &Act1LevManager::fg, -1, 0},
                      StepCase{"up", 'x', "w", "top1", "topn", &Act1LevManager::fg, 0, 1}), test_support::CaseName());

TEST(Walk, EnterableCodesOnly) {
    const std::string enter = ".dcepgw|-=";
    const std::string refuse = "#xBSM><vET*";
    for (char ch : enter + refuse) {
        ScenetextGame g(pocket('x', 'x', '.', ch));
        g.hold("d");
        g.run(1);
        const bool moved = g.hub().pospl.x != 3.0f;
        EXPECT_EQ(moved, enter.find(ch) != std::string::npos) << "target '" << ch << "'";
    }
}

TEST(Walk, FirstInputInOrderRightLeftUpDownWins) {
    {
        ScenetextGame g(pocket('x', 'x'));
        g.hold("w");
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.hub().n, KeypadDir::Right);
    }
    {
        // Right is walled: up goes in the same frame.
        ScenetextGame g(pocket('x', 'x', '.', 'x'));
        g.hold("w");
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.hub().n, KeypadDir::Up);
    }
    {
        // A key for up and a swipe to the left: left comes first.
        ScenetextGame g(pocket('x', 'x'));
        g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Left;
        g.hold("w");
        g.run(1);
        EXPECT_EQ(g.hub().n, KeypadDir::Left);
    }
}

TEST(Walk, VerticalStepsAlternateClimbingPoses) {
    ScenetextLevel level;
    level.picture = {"###", "#.#", "#.#", "#.#", "#@#", "###"};
    ScenetextGame g(level);
    std::vector<std::string> poses;
    g.hold("w");
    for (int i = 0; i < 3; ++i) {
        g.settle();
        g.run(1);
        poses.push_back(g.trueParam());
    }
    EXPECT_EQ(poses, (std::vector<std::string>{"top1", "top2", "top1"}));
    EXPECT_EQ(g.hub().k, 3);
    g.release("w");
    g.settle();
    g.hold("s");
    g.run(1);
    EXPECT_EQ(g.trueParam(), "bot2");   // k is odd
}

TEST(Walk, IdlePoseFacesTheLastHorizontalMove) {
    ScenetextGame g(pocket('x', 'x'));
    g.hold("a");
    g.run(1);
    g.release("a");
    g.settle();
    g.run(1);
    EXPECT_EQ(g.trueParam(), "panimleft");
    // No idle pose while a swipe is held, even with the player at rest and blocked.
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Down;
    g.hub().setMoveParams("lz2");
    g.run(1);
    EXPECT_EQ(g.trueParam(), "lz2");
}

TEST(Walk, NoIdlePoseOverAir) {
    ScenetextGame g(pocket('x', 'x', '.', '.', '.', '.'));
    g.hub().setMoveParams("kr2");
    g.run(3);
    EXPECT_EQ(g.trueParam(), "kr2");
    EXPECT_TRUE(g.hub().playerAtRest());   // and he does not fall
}

TEST(Walk, PauseHoldsAMoveAndStartsNone) {
    ScenetextGame g(pocket('x', 'x'));
    g.hold("d");
    g.run(1);
    g.release("d");
    const sf::Vec3 before = g.player().position();
    pauseFlag(g) = true;
    g.e().setTimeScale(0);
    g.run(100);
    EXPECT_TRUE(g.player().position() == before);
    pauseFlag(g) = false;
    g.e().setTimeScale(1);
    g.settle();
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {4, 2, -2}));
    // Paused at rest: input is not taken.
    pauseFlag(g) = true;
    g.hold("a");
    g.run(5);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 4);
    pauseFlag(g) = false;
}

TEST(Walk, NoInputWithoutAlmoveButTheSecondHalfStillComes) {
    ScenetextGame g(pocket('x', 'x'));
    g.hold("d");
    g.run(1);
    g.release("d");
    g.hub().almove = false;
    g.settle();
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {4, 2, -2}));
    g.hold("a");
    g.run(10);
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 4);
}

TEST(Walk, SteppingAwayKeepsWhatLandedInThePlayersCell) {
    ScenetextGame g(pocket('x', 'x'));
    g.hub().array2D.set(3, 2, ActCell::Stone);   // a stone fell on him this frame
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.at(3, 2), ActCell::Stone);
    EXPECT_EQ(g.at(4, 2), ActCell::Player);
}

}  // namespace
}  // namespace stonefall::testing
