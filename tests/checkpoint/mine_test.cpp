#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/mine.hpp"
#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// '!' and '%' show the blast's marks in board pictures; the level text never holds them.
CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"mine", "falling"};
    l.hubFields = {{"mine", "mine"}, {"stone", "stone"}, {"box2", "box2"}};
    l.legend['!'] = "19";
    l.legend['%'] = "25";
    return l;
}

std::vector<MineScript*> mines(CheckpointGame& g) {
    std::vector<MineScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* m = o->get<MineScript>()) out.push_back(m);
    return out;
}

MineScript* mineAt(CheckpointGame& g, int x, int y) {
    for (MineScript* m : mines(g))
        if (m->cx() == x && m->cy() == y) return m;
    return nullptr;
}

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

int plays(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return int(std::count(p.begin(), p.end(), what));
}

// Long enough for any explosion of the content's mine to end.
constexpr int kExplosionFrames = 60;

}  // namespace

// What a blast does to each kind of neighbour: soil and blastable walls get the hit mark,
// mines and boxes the blast mark; everything else is left alone.
TEST(MineBlast, NeighboursAndWhatTheyBecome) {
    CheckpointGame g(level({
        "#######",
        "#:w*..#",
        "#BMx..#",
        "#XOM.@#",
        "#######",
    }));
    g.hub().array2D.set(2, 2, PlrCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.picture(0, 1, 5, 3), (Picture{
                                         "#%%*.",
                                         "#B!!.",
                                         "#XO!.",
                                     }));
    EXPECT_EQ(plays(g, "mine minexplose"), 2) << "both mines went off in the first frame";
    EXPECT_EQ(g.hub().life, 3);

    g.run(kExplosionFrames);
    // Both mines are gone with their cells; the box mark waits for a box that is not there.
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(g.picture(0, 1, 5, 3), (Picture{
                                         "#%%*.",
                                         "#B.!.",
                                         "#XO..",
                                     }));
}

// The blast goes on every frame while the mark stays in the mine's cell, asking the animator
// for the playing state, so the explosion still ends.
TEST(MineBlast, RepeatsUntilTheExplosionEnds) {
    CheckpointGame g(level({"#####", "#.M@#", "#####"}));
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    int frames = 0;
    while (!mines(g).empty() && frames < 300) {
        g.run(1);
        ++frames;
    }
    EXPECT_LT(frames, 300);
    EXPECT_GT(plays(g, "mine minexplose"), 10);
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    EXPECT_EQ(g.hub().life, 2) << "struck once: the blink spares him afterwards";
}

struct MinePlayerCase {
    const char* name;
    bool blinking;
    int life;
    KeypadDir lastStep;
    int lifeAfter;
    PlrCell cellAfter;
    const char* death;   // nullptr: he lives
};

class BlastOnThePlayer : public ::testing::TestWithParam<MinePlayerCase> {};

TEST_P(BlastOnThePlayer, FirstFrame) {
    const MinePlayerCase& c = GetParam();
    CheckpointGame g(level({"#####", "#@M.#", "#####"}));
    g.hub().mig = c.blinking;
    g.hub().pressedSpaceTime = 0;
    g.hub().life = c.life;
    g.hub().r = c.lastStep;
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.hub().life, c.lifeAfter);
    EXPECT_TRUE(g.hub().mig);
    EXPECT_EQ(g.at(1, 1), c.cellAfter);
    EXPECT_EQ(plays(g, "Player plrHitStone"), 0) << "a blast plays no hit state";
    if (c.death) {
        EXPECT_TRUE(g.hub().dead);
        EXPECT_EQ(plays(g, std::string("Player ") + c.death), 1);
        EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
    } else {
        EXPECT_FALSE(g.hub().dead);
        EXPECT_FALSE(g.e().find("LosePanel")->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlastOnThePlayer,
    ::testing::Values(MinePlayerCase{"struck", false, 3, KeypadDir::None, 2, PlrCell::Player, nullptr},
                      MinePlayerCase{"blinking_cell_marked", true, 3, KeypadDir::None, 3, PlrCell::BlastMark, nullptr},
                      MinePlayerCase{"last_life_after_step_left", false, 1, KeypadDir::Left, 0, PlrCell::Player,
                                 "DieEnemyLeft"},
                      MinePlayerCase{"last_life_no_step_yet", false, 1, KeypadDir::None, 0, PlrCell::Player,
                                 "DieEnemyRight"}),
    [](const auto& info) { return std::string(info.param.name); });

// Beside an explosion the player is struck once, then his cell is marked and he cannot step
// until the blink ends and the hub writes him back.
TEST(MineBlast, BlinkingPlayersCellHoldsTheMarkUntilTheBlinkEnds) {
    CheckpointGame g(level({"######", "#..@M#", "######"}));
    g.hub().array2D.set(4, 1, PlrCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.hub().life, 2);
    EXPECT_EQ(g.at(3, 1), PlrCell::Player);
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::BlastMark);

    g.hold("a");
    g.run(30);
    EXPECT_EQ(g.hub().cellX(), 3) << "no step from a marked cell";
    g.release("a");
    g.run(kExplosionFrames);
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(g.at(3, 1), PlrCell::BlastMark) << "the mark outlives the explosion";

    g.run(100);   // past the 2 s blink
    EXPECT_FALSE(g.hub().mig);
    EXPECT_EQ(g.at(3, 1), PlrCell::Player);
    EXPECT_EQ(g.hub().life, 2);
    g.hold("a");
    g.run(20);
    EXPECT_LT(g.hub().cellX(), 3) << "he steps again";
}

// How far the mine falls decides what its landing does.
struct MineLandingCase {
    const char* name;
    Picture picture;   // the mine comes to rest in (2, 2), beside soil at (1, 2)
    bool explodes;
};

class MineLandingTable : public ::testing::TestWithParam<MineLandingCase> {};

TEST_P(MineLandingTable, ByFallDistance) {
    CheckpointGame g(level(GetParam().picture));
    g.run(90);
    EXPECT_EQ(plays(g, "mine minexplose") > 0, GetParam().explodes);
    // Soil beside the landing cell shows the blast.
    EXPECT_EQ(g.at(1, 2) == PlrCell::HitMark, GetParam().explodes);
    EXPECT_EQ(mines(g).empty(), GetParam().explodes);
    if (!GetParam().explodes) {
        EXPECT_EQ(mines(g)[0]->k, 0) << "the next frame at rest forgets the fall";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MineLandingTable,
    ::testing::Values(MineLandingCase{"one_cell_on_ground", {"####", "#.M#", "#:.#", "#.##", "####"}, false},
                      MineLandingCase{"two_cells_on_ground", {"####", "#.M#", "#..#", "#:.#", "#.##", "####"}, true},
                      // On a stone it explodes before it could roll off.
                      MineLandingCase{"two_cells_on_stone", {"#####", "#.M.#", "#...#", "#:..#", "#.O.#", "#####"}, true},
                      MineLandingCase{"two_cells_on_heavy_box", {"####", "#.M#", "#..#", "#:.#", "#.B#", "####"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MineLanding, OnThePlayerHitsAndDoesNotExplode) {
    CheckpointGame g(level({"###", "#M#", "#.#", "#.#", "#@#", "###"}));
    g.run(90);
    EXPECT_EQ(g.hub().life, 2);
    EXPECT_EQ(plays(g, "Player plrHitStone"), 1);
    EXPECT_EQ(plays(g, "mine minexplose"), 0);
    EXPECT_EQ(g.at(1, 2), PlrCell::Mine) << "it rests on his head";
    EXPECT_EQ(g.at(1, 1), PlrCell::Player);
}

TEST(MineLanding, OnTheLastLifeMovesIntoThePlayersCell) {
    CheckpointGame g(level({"###", "#M#", "#.#", "#@#", "###"}));
    g.hub().life = 1;
    g.run(90);
    EXPECT_TRUE(g.hub().dead);
    EXPECT_EQ(plays(g, "Player DieStone"), 1);
    EXPECT_EQ(g.at(1, 1), PlrCell::Mine);
    EXPECT_EQ(g.at(1, 2), PlrCell::Empty);
    ASSERT_EQ(mines(g).size(), 1u);
    EXPECT_FALSE(mines(g)[0]->stnalmove);
    EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
    EXPECT_EQ(plays(g, "mine minexplose"), 0);
}

// The stone sets a mine off only after a fall of two cells or more.
TEST(MineSetOff, ByAStoneAfterTwoCells) {
    for (int gap : {1, 2}) {
        Picture pic = {"#####", "#.O.#"};
        for (int i = 1; i < gap; ++i) pic.push_back("#...#");
        pic.push_back("#...#");
        pic.push_back("#:M:#");
        pic.push_back("#####");
        CheckpointGame g(level(pic));
        g.run(120);
        if (gap == 1) {
            EXPECT_EQ(plays(g, "mine minexplose"), 0) << "one cell is not enough";
            EXPECT_EQ(g.at(2, 1), PlrCell::Mine);
            EXPECT_EQ(g.at(2, 2), PlrCell::Stone);
            EXPECT_EQ(g.at(1, 1), PlrCell::Soil);
        } else {
            EXPECT_GT(plays(g, "mine minexplose"), 0);
            EXPECT_EQ(g.at(1, 1), PlrCell::HitMark);
            EXPECT_EQ(g.at(3, 1), PlrCell::HitMark);
            EXPECT_TRUE(mines(g).empty());
            EXPECT_EQ(g.at(2, 1), PlrCell::Stone) << "the stone falls into the cleared cell";
        }
    }
}

// A row of mines goes off one after another, whatever order the objects run in.
class MineChain : public ::testing::TestWithParam<int> {};

TEST_P(MineChain, EveryMineOfTheRowGoesOff) {
    CheckpointGame g(level({
        "#########",
        "#.......#",
        "#MMMM.@.#",
        "#::::::.#",
        "#########",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.hub().array2D.set(1, 2, PlrCell::BlastMark);
    g.run(4);
    EXPECT_GE(plays(g, "mine minexplose"), 4) << "each one goes off within a frame of its neighbour";
    g.run(kExplosionFrames);
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(count(g, PlrCell::Mine), 0);
    // The soil under the mines and one cell beyond the row got the hit mark; the rest did not.
    EXPECT_EQ(g.picture(1, 1, 7, 1)[0], "%%%%%:.");
    EXPECT_EQ(g.hub().life, 3) << "the player stands two cells from the last mine";
}

INSTANTIATE_TEST_SUITE_P(Orders, MineChain, ::testing::Values(0, 1, 2, 3, 4, 5));

// A roll counts as a fallen cell only over a gap.
TEST(MineRoll, OntoALedgeCountsNoFall) {
    // From rest, over a gap: the roll and the fall after it make two cells.
    CheckpointGame g(level({"#####", "#.M.#", "#.O.#", "#.#.#", "#####"}));
    // After a fall of one cell, onto a ledge: the roll adds nothing, the counter starts again.
    CheckpointGame ledge(level({"#####", "#.M.#", "#...#", "#.O.#", "#####"}));
    g.run(90);
    ledge.run(90);
    EXPECT_GT(plays(g, "mine minexplose"), 0) << "rolled over a gap and fell one cell more";
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(plays(ledge, "mine minexplose"), 0);
    EXPECT_EQ(ledge.at(3, 1), PlrCell::Mine);
    EXPECT_EQ(ledge.at(2, 2), PlrCell::Empty);
    EXPECT_EQ(ledge.at(2, 3), PlrCell::Empty);
}

// An exploding mine still rolls; at the end of the explosion the cell its code stands in is
// cleared, even when the explosion ends in the middle of the roll.
TEST(MineRoll, ExplosionEndingMidRollClearsTheRollsEndCell) {
    CheckpointGame g(level({"######", "#....#", "##M#.#", "#.O..#", "#.##.#", "######"}));
    // The wall at (3, 3) keeps the mine from rolling off the stone, for now.
    g.hub().array2D.set(2, 3, PlrCell::BlastMark);
    g.run(1);
    ASSERT_NE(mineAt(g, 2, 3), nullptr);
    g.run(28);   // most of the explosion: the mine is still there, blasting in place
    ASSERT_NE(mineAt(g, 2, 3), nullptr);
    EXPECT_EQ(g.at(2, 3), PlrCell::BlastMark);
    // The way opens: the mine rolls right, and the explosion ends before the arc does.
    g.hub().array2D.set(3, 3, PlrCell::Empty);
    g.run(kExplosionFrames);
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(count(g, PlrCell::Mine), 0) << "no code left behind without its mine";
    EXPECT_EQ(g.at(2, 3), PlrCell::Empty);
    EXPECT_EQ(g.at(3, 2), PlrCell::Empty);
}

// Pushed like the stone: one cell with the player, the push cycle, and a spin while it glides.
TEST(MinePush, MovesWithThePlayerAndSpins) {
    CheckpointGame g(level({"########", "#@M....#", "########"}));
    ASSERT_EQ(mines(g).size(), 1u);
    sf::SceneObject& body = mines(g)[0]->object();
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.picture(0, 1, 8, 1)[0], "#.@M...#");
    EXPECT_EQ(plays(g, "Player New State 19"), 1);
    EXPECT_EQ(g.hub().r1, KeypadDir::Right);
    g.run(3);
    EXPECT_LT(body.transform.rotation, 0) << "turns clockwise after a push to the right";
    g.run(30);
    const float rested = body.transform.rotation;
    g.run(10);
    EXPECT_FLOAT_EQ(body.transform.rotation, rested) << "the spin stops at rest";

    // Then to the left: the other way round, with the next pose of the same cycle. The
    // player is put on the mine's right by hand.
    plrScrpt& h = g.hub();
    h.array2D.set(2, 1, PlrCell::Empty);
    h.occupy(4, 1, PlrCell::Player, h.object());
    h.pospl = {4, 1, h.pospl.z};
    h.object().setPosition(h.pospl);
    g.hold("a");
    g.run(1);
    g.release("a");
    EXPECT_EQ(g.picture(0, 1, 8, 1)[0], "#.M@...#");
    EXPECT_EQ(plays(g, "Player New State 17"), 1);
    const float before = body.transform.rotation;
    g.run(3);
    EXPECT_GT(body.transform.rotation, before);
}

struct MinePushCase {
    const char* name;
    Picture picture;
    bool hammer, hook;
    bool moves;
};

class MinePushRefusal : public ::testing::TestWithParam<MinePushCase> {};

TEST_P(MinePushRefusal, Table) {
    const MinePushCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    g.hub().hammer = c.hammer;
    g.hub().cruck = c.hook;
    const std::string before = g.picture(0, 1, 6, 1)[0];
    g.hold("d");
    g.run(2);
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0] != before, c.moves) << g.picture(0, 1, 6, 1)[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinePushRefusal,
    ::testing::Values(MinePushCase{"free", {"######", "#@M..#", "######"}, false, false, true},
                      MinePushCase{"hammer_on", {"######", "#@M..#", "######"}, true, false, false},
                      MinePushCase{"no_space", {"######", "#@MO.#", "######"}, false, false, false},
                      MinePushCase{"hook_on", {"######", "#@M..#", "######"}, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A pushed mine that leaves a ledge falls; off a high ledge it goes off where it lands.
TEST(MinePush, OffALedgeFallsAndGoesOffAfterTwoCells) {
    CheckpointGame g(level({"######", "#@M..#", "###..#", "#:...#", "#.#..#", "######"}));
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(90);
    EXPECT_GT(plays(g, "mine minexplose"), 0);
    EXPECT_TRUE(mines(g).empty());
}

TEST(MineHook, PullsTheMineOneCellTowardThePlayer) {
    CheckpointGame g(level({"#######", "#@..M.#", "#######"}));
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.at(3, 1), PlrCell::Mine);
    EXPECT_EQ(g.at(4, 1), PlrCell::Empty);
    g.run(30);
    MineScript* m = mineAt(g, 3, 1);
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->object().position().x, 3);
}

// A hook mark that cannot be followed stays; the mine cannot be pushed then, but falls as
// usual, which takes the mark away.
TEST(MineHook, BlockedMarkStaysUntilTheMineFalls) {
    CheckpointGame g(level({"######", "#@M..#", "##.###", "######"}));
    g.hub().array2D.set(2, 1, PlrCell::Wall);   // a floor under the mine, for now
    g.hub().array2D.set(2, 2, PlrCell::HookLeftMark);   // the player stands in the way
    g.hold("d");
    g.run(3);
    g.release("d");
    EXPECT_EQ(g.at(2, 2), PlrCell::HookLeftMark);
    EXPECT_EQ(g.at(3, 2), PlrCell::Empty) << "not pushed: its cell holds the mark, not the mine";
    g.hub().array2D.set(2, 1, PlrCell::Empty);
    g.run(1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Mine);
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
}

// The mine is never carried and no destroy mark touches it: such marks stay in its cell.
TEST(MineMarks, CarryAndDestroyMarksAreIgnored) {
    for (PlrCell mark : {PlrCell::CarryLeftMark, PlrCell::CarryRightMark, PlrCell::DestroyMark}) {
        CheckpointGame g(level({"#####", "#.M.#", "#####", "#@..#", "#####"}));
        g.hub().array2D.set(2, 3, mark);
        g.run(10);
        EXPECT_EQ(g.at(2, 3), mark) << int(mark);
        EXPECT_NE(mineAt(g, 2, 3), nullptr) << int(mark);
        EXPECT_EQ(plays(g, "mine minexplose"), 0);
    }
}

TEST(MineCarry, HeavyBoxMovesAwayAndTheMineFalls) {
    CheckpointGame g(level({"######", "#.M..#", "#.B..#", "#.#..#", "#@...#", "######"}));
    g.hub().array2D.set(2, 3, PlrCell::CarryRightMark);
    g.run(1);
    EXPECT_EQ(g.at(3, 3), PlrCell::HeavyBox);
    EXPECT_EQ(g.at(3, 4), PlrCell::Empty) << "the mine got no carry mark";
    g.run(30);
    EXPECT_EQ(g.at(2, 3), PlrCell::Mine) << "it fell one cell into the box's old cell";
    EXPECT_EQ(g.at(2, 4), PlrCell::Empty);
    EXPECT_EQ(plays(g, "mine minexplose"), 0);
}

// A mine template without an animator: one warning, and the explosion ends at once.
TEST(MineData, WithoutAnimatorExplodesOnceAndWarns) {
    CheckpointLevel l = level({"######", "#.M:@#", "######"});
    l.templates = sf::Json::array({{{"name", "bareMine"},
                                    {"sprite", "mine"},
                                    {"behaviours",
                                     {{{"type", "MineScript"},
                                       {"fields", {{"brd", "Player"}, {"sw", "Sw"}, {"losepanel", "LosePanel"}}}}}}}});
    l.hubFields["mine"] = "bareMine";
    CheckpointGame g(l);
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    g.run(3);
    EXPECT_TRUE(mines(g).empty());
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    EXPECT_EQ(g.at(3, 1), PlrCell::HitMark);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("animator") != std::string::npos; }),
              1);
}
