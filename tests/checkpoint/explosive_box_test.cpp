#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/explosive_box.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// '!' shows a destroy mark in pictures; it is never loaded (a mark is no level token).
CheckpointLevel level(std::vector<std::string> picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"explosive_box"};
    l.hubFields = {{"boxTnt", "boxTnt"}};
    l.legend['!'] = "59";
    return l;
}

// The same, with real stones (the others are bare codes on the board).
CheckpointLevel withStones(std::vector<std::string> picture) {
    CheckpointLevel l = level(std::move(picture));
    l.include.push_back("falling");
    l.hubFields["stone"] = "stone";
    return l;
}

bool played(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return std::find(p.begin(), p.end(), what) != p.end();
}

int boxes(CheckpointGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += o->get<BoxTNTscript>() != nullptr && !o->removalPending();
    return n;
}

BoxTNTscript& box(CheckpointGame& g) { return *g.e().find("boxTnt")->get<BoxTNTscript>(); }

void light(CheckpointGame& g, int x, int y) { g.hub().array2D.set(x, y, PlrCell::DestroyMark); }

}  // namespace

// ---- The blast: four rays of three cells; only a wall stops one. ----

struct TntRayCase {
    const char* name;
    const char* before;   // the four cells of a ray, nearest first
    const char* after;
};

struct TntRayDir {
    const char* name;
    int dx, dy;
};

class TntBlastRay : public ::testing::TestWithParam<std::tuple<TntRayCase, TntRayDir>> {};

TEST_P(TntBlastRay, MarksWhatItReaches) {
    const auto& [c, dir] = GetParam();
    // An 11 x 11 room, the box in its middle; the fuse is lit before the box could fall.
    std::vector<std::string> pic(11, "#.........#");
    pic.front() = pic.back() = "###########";
    pic[9][1] = '@';
    auto put = [&](int x, int y, char ch) { pic[std::size_t(10 - y)][std::size_t(x)] = ch; };
    put(5, 5, 'X');
    for (int d = 1; d <= 4; ++d) put(5 + dir.dx * d, 5 + dir.dy * d, c.before[d - 1]);
    CheckpointGame g(level(pic));
    light(g, 5, 5);
    g.run(20);
    ASSERT_TRUE(played(g, "boxTnt minexplose"));
    std::string seen;
    for (int d = 1; d <= 4; ++d) seen += g.picture(5 + dir.dx * d, 5 + dir.dy * d, 1, 1)[0];
    EXPECT_EQ(seen, c.after);
    EXPECT_EQ(g.at(5, 5), PlrCell::DestroyMark) << "the mark that lit it stays until the box is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TntBlastRay,
    ::testing::Combine(
        ::testing::Values(TntRayCase{"reached_codes_within_three", "*O:x", "!!!x"},
                          TntRayCase{"blastable_wall_snake_and_empty", "wV.w", "!!.w"},
                          TntRayCase{"wall_beside_stops_all", "#O:*", "#O:*"},
                          TntRayCase{"wall_further_protects_beyond", "O#O.", "!#O."},
                          TntRayCase{"mine_and_breakable_wall_protect_nothing", "MWO.", "MW!."},
                          TntRayCase{"heavy_box_protects_nothing", "B.:O", "B.!O"},
                          TntRayCase{"enemies_cart_spike_untouched", "hGT<", "hGT<"}),
        ::testing::Values(TntRayDir{"down", 0, -1}, TntRayDir{"up", 0, 1}, TntRayDir{"right", 1, 0}, TntRayDir{"left", -1, 0})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

TEST(ExplosiveBox, FuseBurnsPointTwoSecondsOfGameTimeThenTheBoxGoes) {
    CheckpointGame g(level({
        "######",
        "#@.XO#",
        "######",
    }));
    light(g, 3, 1);
    g.run(1);
    EXPECT_FALSE(box(g).stnalmove) << "a lit box does nothing but wait";
    g.run(4);
    // Paused, the fuse waits.
    g.e().setTimeScale(0);
    g.run(60);
    EXPECT_EQ(g.at(4, 1), PlrCell::Stone);
    g.e().setTimeScale(1);
    g.run(6);   // 0.18 s of game time
    EXPECT_EQ(g.at(4, 1), PlrCell::Stone);
    g.run(4);
    EXPECT_EQ(g.at(4, 1), PlrCell::DestroyMark);
    EXPECT_EQ(g.at(3, 1), PlrCell::DestroyMark) << "the box keeps its cell while it explodes";
    EXPECT_EQ(boxes(g), 1);
    g.run(40);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    EXPECT_EQ(boxes(g), 0);
}

// ---- Landing: the fuse is lit as the last drop begins, unless a counted snake breaks the fall. ----

struct TntLandingCase {
    const char* name;
    std::vector<std::string> picture;   // the box falls in column 2
    bool explodes;
};

class TntLanding : public ::testing::TestWithParam<TntLandingCase> {};

TEST_P(TntLanding, LightsTheFuse) {
    CheckpointGame g(level(GetParam().picture));
    g.run(90);
    EXPECT_EQ(played(g, "boxTnt minexplose"), GetParam().explodes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TntLanding,
    ::testing::Values(TntLandingCase{"one_cell_onto_floor", {"#####", "#@X.#", "#...#", "#####"}, true},
                      TntLandingCase{"three_cells_onto_floor", {"#####", "#@X.#", "#...#", "#...#", "#...#", "#####"},
                                  true},
                      TntLandingCase{"onto_soil", {"#####", "#@X.#", "#...#", "#.:.#", "#####"}, true},
                      TntLandingCase{"onto_a_mine", {"#####", "#@X.#", "#...#", "#.M.#", "#####"}, true},
                      TntLandingCase{"onto_a_heavy_box", {"#####", "#@X.#", "#...#", "#.B.#", "#####"}, true},
                      TntLandingCase{"onto_a_stone", {"#####", "#@X.#", "#...#", "#.O.#", "#####"}, true},
                      TntLandingCase{"resting_from_the_start", {"#####", "#@X.#", "#####"}, false},
                      TntLandingCase{"onto_a_counted_snake", {"#####", "#@X.#", "#...#", "#.V.#", "#####"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a landing blast goes off: in the resting cell, as the box arrives there.
TEST(ExplosiveBox, LandingBlastComesFromTheRestingCell) {
    for (char under : {':', 'M', 'B'}) {
        SCOPED_TRACE(std::string("landing on ") + under);
        std::vector<std::string> pic = {"#####", "#@X.#", "#..:#", "#..:#", "#.?.#", "#####"};
        pic[4][2] = under;
        CheckpointGame g(level(pic));
        g.run(1);
        EXPECT_TRUE(box(g).stnalmove) << "the first drop of a longer fall lights nothing";
        g.run(60);
        ASSERT_TRUE(played(g, "boxTnt minexplose"));
        // Resting at (2, 2): its right ray marks (3, 2); (3, 3), beside where it came from, stays.
        EXPECT_EQ(g.at(3, 2), PlrCell::DestroyMark);
        EXPECT_EQ(g.at(3, 3), PlrCell::Soil);
        // Soil under it is blasted; the mine and the heavy box are passed over.
        EXPECT_EQ(g.picture(2, 1, 1, 1)[0][0], under == ':' ? '!' : under);
    }
}

TEST(ExplosiveBox, LastDropBeginsTheFuse) {
    // The box falls one cell; it is lit in the frame the drop begins and the blast meets it
    // in its resting cell at about the moment it arrives.
    CheckpointGame g(level({"######", "#@X..#", "#..:.#", "######"}));
    g.run(1);
    EXPECT_FALSE(box(g).stnalmove);
    EXPECT_EQ(g.at(2, 1), PlrCell::TntBox);
    g.run(14);
    EXPECT_EQ(g.at(3, 1), PlrCell::DestroyMark);
    EXPECT_EQ(g.at(2, 1), PlrCell::TntBox) << "its own blast leaves its cell alone";
    EXPECT_TRUE(box(g).atRest());
}

// A counted vertical snake breaks the fall without a blast; the fall count stays, so the box
// goes off as soon as it stands on anything else, also on a frame whose push a tool skips.
TEST(ExplosiveBox, HeldUpBySnakeGoesOffLater) {
    const std::vector<std::string> pic = {
        "#######",
        "#..X..#",
        "#.@...#",
        "#.#V#.#",
        "#######",
    };
    {
        SCOPED_TRACE("pushed off the snake onto the floor");
        CheckpointGame g(level(pic));
        g.run(30);
        ASSERT_EQ(g.at(3, 2), PlrCell::TntBox);
        ASSERT_TRUE(box(g).stnalmove);
        g.hold("d");
        g.run(1);
        g.release("d");
        // The push moved the box over a wall: lit in the push's own frame.
        EXPECT_EQ(g.at(4, 2), PlrCell::TntBox);
        EXPECT_FALSE(box(g).stnalmove);
        g.run(20);
        // The player followed into the box's old cell, in the left ray: the blast form hurts him.
        EXPECT_EQ(g.at(3, 2), PlrCell::DestroyMark);
        EXPECT_EQ(g.hub().life, 2);
        EXPECT_TRUE(g.hub().mig);
        EXPECT_FALSE(played(g, "Player plrHitStone"));
        EXPECT_TRUE(played(g, "Player New State 19"));
    }
    for (const char* tool : {"hammer", "cruck"}) {
        SCOPED_TRACE(std::string("the snake's cell changes under the box with the ") + tool + " on");
        CheckpointGame g(level(pic));
        g.run(30);
        (std::string(tool) == "hammer" ? g.hub().hammer : g.hub().cruck) = true;
        g.hold("d");
        g.run(5);
        EXPECT_EQ(g.at(3, 2), PlrCell::TntBox) << "no push with a tool on";
        EXPECT_TRUE(box(g).stnalmove);
        g.hub().array2D.set(3, 1, PlrCell::Soil);
        g.run(1);
        EXPECT_FALSE(box(g).stnalmove) << "the landing fuse still runs on a frame whose push was skipped";
    }
}

// ---- The player under a falling box. ----

TEST(ExplosiveBox, PlayerBelowAsTheLastDropBeginsIsBlasted) {
    CheckpointGame g(level({"####", "#X.#", "#..#", "#@.#", "####"}));
    g.run(30);
    EXPECT_EQ(g.hub().life, 2);
    EXPECT_EQ(g.at(1, 1), PlrCell::DestroyMark) << "the down ray marks the player's cell";
    EXPECT_FALSE(played(g, "Player plrHitStone")) << "the blast form plays no hit state";
}

TEST(ExplosiveBox, PlayerWhoStepsUnderDuringTheDropIsStruckLikeByAStone) {
    CheckpointGame g(level({"#####", "#.X.#", "#...#", "#@..#", "#####"}));
    g.run(1);   // the box begins its drop to (2, 2): nothing is under it yet
    g.hold("d");
    g.run(2);
    g.release("d");
    g.run(60);
    EXPECT_EQ(g.hub().life, 2);
    EXPECT_TRUE(played(g, "Player plrHitStone"));
    EXPECT_FALSE(played(g, "boxTnt minexplose"));
    EXPECT_EQ(g.at(2, 2), PlrCell::TntBox) << "it rests on his head";
    EXPECT_TRUE(box(g).stnalmove);
    g.run(60);
    EXPECT_EQ(g.hub().life, 2) << "resting on him does nothing more";
}

TEST(ExplosiveBox, LastLifeUnderTheDropCrushesWithoutABlast) {
    CheckpointGame g(level({"#####", "#.X.#", "#...#", "#@..#", "#####"}));
    g.hub().life = 1;
    g.run(1);
    g.hold("d");
    g.run(2);
    g.release("d");
    g.run(60);
    EXPECT_TRUE(played(g, "Player DieStone"));
    EXPECT_EQ(g.at(2, 1), PlrCell::TntBox);
    EXPECT_FALSE(box(g).stnalmove);
    EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
    g.run(60);
    EXPECT_FALSE(played(g, "boxTnt minexplose"));
}

// ---- The blast on the player: guarded by the blink; the mark stays in his cell in every case. ----

TEST(ExplosiveBox, BlastOnThePlayer) {
    struct Case {
        const char* name;
        int life;
        bool blinking;
        KeypadDir r;
        int lifeAfter;
        const char* death;   // nullptr: none
    };
    const Case cases[] = {
        {"unhurt", 3, false, KeypadDir::None, 2, nullptr},
        {"blinking", 3, true, KeypadDir::None, 3, nullptr},
        {"last life, facing right", 1, false, KeypadDir::None, 0, "Player DieEnemyRight"},
        {"last life, after a step left", 1, false, KeypadDir::Left, 0, "Player DieEnemyLeft"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level({"######", "#@.X.#", "######"}));
        g.run(1);
        g.hub().life = c.life;
        g.hub().r = c.r;
        if (c.blinking) {
            g.hub().mig = true;
            g.hub().pressedSpaceTime = g.e().time();
        }
        light(g, 3, 1);
        g.run(20);
        EXPECT_EQ(g.hub().life, c.lifeAfter);
        EXPECT_EQ(g.at(1, 1), PlrCell::DestroyMark);
        EXPECT_EQ(g.e().find("LosePanel")->activeSelf(), c.death != nullptr);
        if (c.death) {
            EXPECT_TRUE(played(g, c.death));
            EXPECT_FALSE(g.hub().almove);
        } else {
            // The end of the blink writes him back into his cell.
            g.run(150);
            EXPECT_EQ(g.at(1, 1), PlrCell::Player);
        }
    }
}

// ---- Chains, removal, carry and hook. ----

TEST(ExplosiveBox, NeighbourGoesOffAfterAndBothCellsEndEmpty) {
    CheckpointGame g(level({"########", "#@#.XX.#", "########"}));
    light(g, 4, 1);
    g.run(15);
    EXPECT_EQ(g.at(5, 1), PlrCell::DestroyMark);
    g.run(15);
    EXPECT_EQ(g.at(4, 1), PlrCell::DestroyMark) << "the second blast marks the first box's cell";
    g.run(60);
    EXPECT_EQ(g.at(4, 1), PlrCell::Empty);
    EXPECT_EQ(g.at(5, 1), PlrCell::Empty);
    EXPECT_EQ(boxes(g), 0);
}

TEST(ExplosiveBox, RemoveMarkTakesTheBoxWithoutABlast) {
    CheckpointGame g(level({"######", "#@.XO#", "######"}));
    g.run(1);
    g.hub().array2D.set(3, 1, PlrCell::RemoveMark);
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    g.run(60);
    EXPECT_EQ(boxes(g), 0);
    EXPECT_EQ(g.at(4, 1), PlrCell::Stone);
    EXPECT_FALSE(played(g, "boxTnt minexplose"));
}

TEST(ExplosiveBox, CarriedAloneAndHooked) {
    for (PlrCell mark : {PlrCell::CarryLeftMark, PlrCell::HookLeftMark}) {
        SCOPED_TRACE(int(mark));
        // A heavy box's code stands on the explosive box: a carry hands it nothing.
        CheckpointGame g(level({"#######", "#..B..#", "#@.X..#", "#######"}));
        g.run(1);
        g.hub().array2D.set(3, 1, mark);
        g.run(1);
        EXPECT_EQ(g.at(2, 1), PlrCell::TntBox);
        EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
        EXPECT_EQ(g.at(3, 2), PlrCell::HeavyBox);
        EXPECT_FLOAT_EQ(box(g).speed, 6);
        g.run(30);
        EXPECT_TRUE(box(g).stnalmove) << "a move along the floor lights nothing";
    }
    // The hook tool itself pulls it one cell closer.
    CheckpointGame g(level({"######", "#@.X.#", "######"}));
    g.hub().cruck = true;
    g.hold("d");
    g.run(30);
    EXPECT_EQ(g.at(2, 1), PlrCell::TntBox);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
}

TEST(ExplosiveBox, CarriedOffALedgeFallsAndGoesOff) {
    CheckpointGame g(level({"######", "#.@X.#", "#.#..#", "#.#:.#", "######"}));
    g.run(1);
    g.hub().array2D.set(3, 3, PlrCell::CarryRightMark);
    g.run(60);
    EXPECT_TRUE(played(g, "boxTnt minexplose"));
    EXPECT_EQ(g.at(3, 1), PlrCell::DestroyMark) << "blast from (4, 1), its left ray";
}

TEST(ExplosiveBox, PushCycleAndPushBlockedAhead) {
    CheckpointGame g(level({"#########", "#@X.....#", "#########"}));
    g.hold("d");
    g.run(60);
    g.release("d");
    // Pushed cell by cell along the floor: the right-push cycle, and no blast.
    EXPECT_EQ(g.at(7, 1), PlrCell::TntBox);
    EXPECT_EQ(g.at(6, 1), PlrCell::Player);
    EXPECT_TRUE(played(g, "Player New State 21"));
    EXPECT_TRUE(box(g).stnalmove);
    EXPECT_FALSE(played(g, "boxTnt minexplose"));
}

// ---- Order: a box riding a falling stone comes down with it and goes off only on landing. ----

class TntRidingColumn : public ::testing::TestWithParam<int> {};

TEST_P(TntRidingColumn, GoesOffOnLandingInAnyOrder) {
    CheckpointGame g(withStones({
        "#####",
        "#.X.#",
        "#.O:#",
        "#..:#",
        "#..:#",
        "#@.:#",
        "#####",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(150);
    // Stone down at (2, 1), the box on it at (2, 2): the blast came from there only.
    EXPECT_EQ(g.picture(2, 1, 2, 4), (std::vector<std::string>{
                                         ".:",
                                         ".:",
                                         ".!",
                                         ".:",
                                     }));
    EXPECT_EQ(boxes(g), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, TntRidingColumn, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

// ---- Scene data faults. ----

TEST(ExplosiveBox, WithoutAnAnimatorItStillGoesWithOneWarning) {
    CheckpointLevel l;
    l.picture = {"######", "#@.XO#", "######"};
    l.hubFields = {{"boxTnt", "boxTnt"}};
    l.templates = sf::Json::array(
        {{{"name", "boxTnt"},
          {"behaviours", {{{"type", "BoxTNTscript"}, {"fields", {{"brd", "Player"}, {"losepanel", "LosePanel"}}}}}}}});
    CheckpointGame g(l);
    light(g, 3, 1);
    g.run(30);
    EXPECT_EQ(g.at(4, 1), PlrCell::DestroyMark);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    EXPECT_EQ(boxes(g), 0);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("no animator") != std::string::npos; }),
              1);
}

TEST(ExplosiveBox, WithoutAHubLinkStaysStill) {
    CheckpointLevel l;
    l.picture = {"######", "#@...#", "######"};
    l.objects = sf::Json::array({{{"name", "loose box"},
                                  {"position", {3, 3, -2}},
                                  {"animator", "boxTnt"},
                                  {"behaviours", {{{"type", "BoxTNTscript"}}}}}});
    CheckpointGame g(l);
    g.run(30);
    EXPECT_EQ(g.e().find("loose box")->position().y, 3);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("loose box") != std::string::npos; }),
              1);
}
