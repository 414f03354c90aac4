#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/cart.hpp"
#include "checkpoint/falling_stone.hpp"
#include "checkpoint/heavy_box.hpp"
#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

CheckpointLevel level(std::vector<std::string> picture) {
    return {.picture = std::move(picture),
            .hubFields = {{"stone", "stone"}, {"box2", "box2"}, {"telega", "telega"}},
            .include = {"falling"}};
}

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

std::vector<std::string> plays(CheckpointGame& g) { return g.e().events().texts("anim.play"); }

bool played(CheckpointGame& g, const std::string& what) {
    auto p = plays(g);
    return std::find(p.begin(), p.end(), what) != p.end();
}

}  // namespace

// A column over an empty cell falls as a whole and keeps one code per member on every frame,
// whatever order the members run in.
class FallingColumn : public ::testing::TestWithParam<int> {};

TEST_P(FallingColumn, KeepsItsCodesInAnyOrder) {
    CheckpointGame g(level({
        "#####",
        "#.O.#",
        "#.O.#",
        "#.O.#",
        "#...#",
        "#...#",
        "#...#",
        "#@..#",
        "#####",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    for (int f = 0; f < 120; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Stone), 3) << "frame " << f;
    }
    // Once down, the top stone rolls off the two under it.
    EXPECT_EQ(g.picture(0, 0, 5, 9), (std::vector<std::string>{
                                          "#####",
                                          "#...#",
                                          "#...#",
                                          "#...#",
                                          "#...#",
                                          "#...#",
                                          "#.O.#",
                                          "#@OO#",
                                          "#####",
                                      }));
}

INSTANTIATE_TEST_SUITE_P(Orders, FallingColumn, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

TEST(FallingStone, ColumnStartsTogether) {
    CheckpointGame g(level({
        "#####",
        "#.O.#",
        "#.O.#",
        "#...#",
        "#...#",
        "#@..#",
        "#####",
    }));
    g.run(1);
    // Both stones decided their first fall in the same frame: the gap is under the column.
    EXPECT_EQ(g.picture(1, 1, 3, 5), (std::vector<std::string>{
                                          "...",
                                          ".O.",
                                          ".O.",
                                          "...",
                                          "@..",
                                      }));
}

// The fall distance decides what a landing does.
namespace {
struct LandingCase {
    const char* name;
    std::vector<std::string> picture;
    PlrCell expected;   // the landed-on cell afterwards
};
}  // namespace

class Landing : public ::testing::TestWithParam<LandingCase> {};

TEST_P(Landing, ByFallDistance) {
    CheckpointGame g(level(GetParam().picture));
    g.run(120);
    EXPECT_EQ(g.at(2, 1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Landing,
    ::testing::Values(LandingCase{"mine_one_cell", {"####", "#.O#", "#..#", "#@M#", "####"}, PlrCell::Mine},
                      LandingCase{"mine_two_cells", {"####", "#.O#", "#..#", "#..#", "#@M#", "####"},
                                  PlrCell::BlastMark},
                      LandingCase{"mine_three_cells", {"####", "#.O#", "#..#", "#..#", "#..#", "#@M#", "####"},
                                  PlrCell::BlastMark},
                      LandingCase{"tnt_one_cell", {"####", "#.O#", "#@.#", "#.X#", "####"}, PlrCell::DestroyMark}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallingStone, MineAfterTwoCellsIsSetOff) {
    // y: mine at 1, stone at 4 -> falls 2 cells to rest at 2 on the mine.
    CheckpointGame g(level({"#####", "#..O#", "#...#", "#...#", "#@.M#", "#####"}));
    g.run(120);
    EXPECT_EQ(g.at(3, 1), PlrCell::BlastMark);
}

TEST(FallingStone, HitsThePlayerAndKillsOnTheLastLife) {
    CheckpointGame g(level({"###", "#O#", "#.#", "#@#", "###"}));
    g.hub().life = 2;
    g.run(60);
    EXPECT_EQ(g.hub().life, 1);
    EXPECT_TRUE(g.hub().mig);
    EXPECT_TRUE(played(g, "Player plrHitStone"));
    EXPECT_EQ(g.at(1, 2), PlrCell::Stone) << "a stone that leaves lives rests on the player's head";
    EXPECT_EQ(g.at(1, 1), PlrCell::Player);

    // Resting on his head without a new fall does nothing more.
    g.run(60);
    EXPECT_EQ(g.hub().life, 1);
}

TEST(FallingStone, SecondHitWhileBlinking) {
    CheckpointGame g(level({"###", "#O#", "#O#", "#.#", "#.#", "#@#", "###"}));
    g.run(240);
    // The lower stone hits and rests on his head; the upper one lands on it, not on him.
    EXPECT_EQ(g.hub().life, 2);
    CheckpointGame g2(level({"####", "#O.#", "#..#", "#..#", "#@.#", "####"}));
    g2.run(30);
    EXPECT_EQ(g2.hub().life, 2);
    // A second fall onto the blinking player: lift the stone away by hand and drop another.
    g2.hub().array2D.set(1, 2, PlrCell::Empty);
    g2.e().find("stone")->setPosition({1, 4, -1});
    g2.e().find("stone")->get<stoneRotate>()->pos = {1, 4, -1};
    g2.hub().array2D.set(1, 4, PlrCell::Stone);
    ASSERT_TRUE(g2.hub().mig);
    g2.run(40);
    EXPECT_EQ(g2.hub().life, 1) << "the falling form has no guard on the blink";
}

TEST(FallingStone, DeathMovesTheStoneIntoThePlayersCell) {
    CheckpointGame g(level({"###", "#O#", "#.#", "#@#", "###"}));
    g.hub().life = 1;
    g.run(120);
    EXPECT_EQ(g.at(1, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(1, 2), PlrCell::Empty);
    EXPECT_FALSE(g.e().find("stone")->get<stoneRotate>()->stnalmove);
    EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
}

namespace {
struct RollCase {
    const char* name;
    std::vector<std::string> picture;
    int endX, endY;   // where the stone starting at (2, 2) comes to rest
};
}  // namespace

class Roll : public ::testing::TestWithParam<RollCase> {};

TEST_P(Roll, ChoosesItsSide) {
    CheckpointGame g(level(GetParam().picture));
    g.run(200);
    EXPECT_EQ(g.at(GetParam().endX, GetParam().endY), PlrCell::Stone);
    if (GetParam().endX != 2) {
        EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Roll,
    ::testing::Values(
        // The stone at (2, 2) stands on a stone at (2, 1).
        RollCase{"both_sides_free_rolls_right", {"#####", "#...#", "#.O.#", "#.O.#", "#####"}, 3, 1},
        RollCase{"left_only", {"#####", "#...#", "#.O##", "#.O.#", "#####"}, 1, 1},
        RollCase{"round_above_target_blocks", {"#####", "#O.O#", "#.O.#", "#.O.#", "#####"}, 2, 2},
        RollCase{"on_heavy_box_stays", {"#####", "#...#", "#.O.#", "#.B.#", "#####"}, 2, 2},
        RollCase{"on_mine_rolls", {"#####", "#...#", "#.O.#", "#.M.#", "#####"}, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FallingStone, RollArcEndsOnTheDiagonalEvenAfterOneLongFrame) {
    for (float dt : {1.0f / 60.0f, 0.5f}) {
        CheckpointGame g(level({"#####", "#...#", "#.O.#", "#.O.#", "#####"}));
        g.run(1, dt);
        EXPECT_EQ(g.at(3, 1), PlrCell::Stone) << "the roll rule writes the diagonal cell at once";
        for (int f = 0; f < 40; ++f) g.run(1, dt);
        sf::SceneObject* rolled = nullptr;
        for (const auto& o : g.e().objects())
            if (auto* s = o->get<stoneRotate>(); s && s->pos.x == 3) rolled = o.get();
        ASSERT_NE(rolled, nullptr) << "dt " << dt;
        EXPECT_FLOAT_EQ(rolled->position().x, 3);
        EXPECT_FLOAT_EQ(rolled->position().y, 1);
    }
}

TEST(Push, StoneMovesWithThePlayerAndCyclesThePoses) {
    CheckpointGame g(level({"##########", "#@O......#", "##########"}));
    g.hold("d");
    for (int f = 0; f < 200; ++f) g.run(1);
    // Pushed until the wall: five pushes (the stone ends at (8, 1)).
    EXPECT_EQ(g.picture(0, 1, 10, 1)[0], "#......@O#");
    std::vector<std::string> pushes;
    for (const auto& p : plays(g))
        if (p.rfind("Player New State 19", 0) == 0 || p.rfind("Player New State 2", 0) == 0) pushes.push_back(p);
    ASSERT_GE(pushes.size(), 5u);
    EXPECT_EQ(pushes[0], "Player New State 19");
    EXPECT_EQ(pushes[1], "Player New State 20");
    EXPECT_EQ(pushes[2], "Player New State 21");
    EXPECT_EQ(pushes[3], "Player New State 20");
    EXPECT_EQ(pushes[4], "Player New State 19");
    EXPECT_EQ(g.hub().r1, KeypadDir::Right);
}

TEST(Push, RightBeforeLeft) {
    CheckpointGame g(level({"#######", "#.O@O.#", "#######"}));
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Left;
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 7, 1)[0], "#.O.@O#");
}

TEST(Push, CameraDeadZone) {
    CheckpointGame g(level({"##########", "#@O......#", "##########"}));
    g.hub().kxcamera = 1;
    const sf::Vec3 cam = g.hub().poscamera;
    g.hold("d");
    g.run(1);
    EXPECT_EQ(g.hub().kxcamera, 1);
    EXPECT_EQ(g.hub().poscamera.x, cam.x + 1);
}

namespace {
struct RefusalCase {
    const char* name;
    std::vector<std::string> picture;
    bool hammer;
    bool moves;
};
}  // namespace

class PushRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PushRefusal, Table) {
    CheckpointGame g(level(GetParam().picture));
    g.hub().hammer = GetParam().hammer;
    const auto before = g.picture(0, 1, 6, 1)[0];
    g.hold("d");
    g.run(2);
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0] != before, GetParam().moves) << g.picture(0, 1, 6, 1)[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, PushRefusal,
                         ::testing::Values(RefusalCase{"stone_free", {"######", "#@O..#", "######"}, false, true},
                                           RefusalCase{"stone_tool_on", {"######", "#@O..#", "######"}, true, false},
                                           RefusalCase{"stone_no_space", {"######", "#@OO.#", "######"}, false, false},
                                           RefusalCase{"heavy_box_tool_on", {"######", "#@B..#", "######"}, true, false},
                                           RefusalCase{"heavy_box_free", {"######", "#@B..#", "######"}, false, true},
                                           RefusalCase{"cart_tool_on", {"######", "#@T..#", "######"}, true, true},
                                           RefusalCase{"cart_no_space", {"######", "#@T#.#", "######"}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Push, NotWhileThePlayerGlides) {
    CheckpointGame g(level({"#######", "#@.O..#", "#######"}));
    g.hold("d");
    g.run(1);   // the player steps to (2, 1) and glides
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone) << "no push before the player is at rest";
    g.run(30);
    EXPECT_NE(g.at(3, 1), PlrCell::Stone);
}

TEST(Carry, CartCarriesAStoneCarryingAHeavyBox) {
    CheckpointGame g(level({"#######", "#.B...#", "#.O...#", "#@T...#", "#######"}));
    g.hold("d");
    g.run(2);
    g.release("d");
    g.run(60);
    EXPECT_EQ(g.picture(0, 1, 7, 3), (std::vector<std::string>{
                                          "#..B..#",
                                          "#..O..#",
                                          "#.@T..#",
                                      }));
}

TEST(Carry, PushedCartLeavesADiamondBehind) {
    CheckpointGame g(level({"######", "#.*..#", "#@T..#", "######"}));
    g.hold("d");
    g.run(1);
    g.release("d");
    // The diamond has no object here: its code simply stays above the player's new cell.
    EXPECT_EQ(g.at(2, 2), PlrCell::Diamond);
    EXPECT_EQ(g.at(3, 1), PlrCell::Cart);
}

TEST(Carry, StoneDoesNotPassACarryToADiamond) {
    CheckpointGame g(level({"######", "#.*..#", "#.O..#", "#.#..#", "######"}));
    g.hub().array2D.set(2, 2, PlrCell::CarryRightMark);
    g.run(1);
    EXPECT_EQ(g.at(3, 2), PlrCell::Stone);
    EXPECT_EQ(g.at(2, 3), PlrCell::Diamond);
}

TEST(Carry, MarkWaitsForItsSideCell) {
    CheckpointGame g(level({"######", "#.O..#", "#.B#.#", "######"}));
    // The heavy box at (2, 1) under a stone; its right is a wall: the mark must wait.
    g.hub().array2D.set(2, 1, PlrCell::CarryRightMark);
    g.run(5);
    EXPECT_EQ(g.at(2, 1), PlrCell::CarryRightMark);
    g.hub().array2D.set(3, 1, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::HeavyBox);
    // The stone on top got the carry in turn and, running later in the frame, rode along.
    EXPECT_EQ(g.at(3, 2), PlrCell::Stone);
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
}

TEST(Hook, MovesTheStoneOneCellTowardThePlayer) {
    CheckpointGame g(level({"#######", "#@..O.#", "#######"}));
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    // The stone runs after the hub: it finds the mark in the same frame and moves at once.
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(4, 1), PlrCell::Empty);
    // Still held, the hook reaches the stone again at two cells; it moves once it is at rest.
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::HookLeftMark);
    g.release("d");
    g.run(30);
    EXPECT_EQ(g.at(2, 1), PlrCell::Stone);
}

TEST(Destroy, MarkRemovesTheStoneAndClearsItsCell) {
    CheckpointGame g(level({"#####", "#@.O#", "#####"}));
    g.hub().array2D.set(3, 1, PlrCell::DestroyMark);
    g.run(2);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    EXPECT_EQ(g.e().find("stone"), nullptr);
}

TEST(HeavyBox, IgnoresDestroyMarksAndNeverRolls) {
    // On a resting stone with both sides and the cells below them free, where a stone would
    // roll off, the heavy box stays put.
    CheckpointGame g(level({"#####", "#@..#", "#.B.#", "#.O.#", "#####"}));
    g.run(120);
    EXPECT_EQ(g.picture(0, 1, 5, 3), (std::vector<std::string>{"#@..#", "#.B.#", "#.O.#"}));
    EXPECT_EQ(count(g, PlrCell::HeavyBox), 1);
    sf::SceneObject* hb = nullptr;
    for (const auto& o : g.e().objects())
        if (o->get<Box2Script>()) hb = o.get();
    ASSERT_NE(hb, nullptr);
    const int x = int(hb->get<Box2Script>()->pos.x), y = int(hb->get<Box2Script>()->pos.y);
    g.hub().array2D.set(x, y, PlrCell::DestroyMark);
    g.run(10);
    EXPECT_NE(g.e().find("box2"), nullptr) << "nothing destroys a heavy box";
}

TEST(Cart, NoHarmWithoutAFall) {
    CheckpointGame g(level({"###", "#T#", "#@#", "###"}));
    g.run(60);
    EXPECT_EQ(g.hub().life, 3);
}

TEST(Cart, FallingCartHitsAndKills) {
    CheckpointGame g(level({"###", "#T#", "#.#", "#@#", "###"}));
    g.hub().life = 1;
    g.run(60);
    EXPECT_EQ(g.at(1, 1), PlrCell::Cart);
    EXPECT_TRUE(g.hub().dead);
    EXPECT_TRUE(played(g, "Player DieStone"));
}
