#include <gtest/gtest.h>

#include <algorithm>

#include "checkpoint/coloured_diamond.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

struct Colour {
    const char* name;
    const char* templ;
    PlrCell code;
    char glyph;
};
void PrintTo(const Colour& c, std::ostream* os) { *os << c.name; }

const Colour kGreen{"green", "diamGreen", PlrCell::GreenDiamond, 'g'};
const Colour kOrange{"orange", "diamOrange", PlrCell::OrangeDiamond, 'o'};
const Colour kRed{"red", "diamRed", PlrCell::RedDiamond, 'e'};

// Coloured diamonds are placed by hand, so the picture shows only what the level text holds;
// `gems` places diamonds of one colour on top.
CheckpointLevel level(std::vector<std::string> picture, const Colour& c, std::vector<std::pair<int, int>> gems) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.legend['g'] = "13";
    l.legend['o'] = "14";
    l.legend['e'] = "12";
    l.include = {"falling", "coloured_diamonds"};
    l.hubFields = {{"stone", "stone"}, {"box2", "box2"}};
    int n = 0;
    for (auto [x, y] : gems)
        l.objects.push_back({{"name", "Gem" + std::to_string(n++)}, {"from", c.templ}, {"position", {x, y, -2}}});
    return l;
}

CheckpointLevel level(std::vector<std::string> picture, std::vector<std::pair<int, int>> gems) {
    return level(std::move(picture), kGreen, std::move(gems));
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

// The behaviour of a placed diamond, whatever its colour.
template <class F>
auto withGem(CheckpointGame& g, const std::string& name, F f) {
    sf::SceneObject& o = g.game().obj(name);
    if (auto* d = o.get<DiamScriptGreen>()) return f(*d);
    if (auto* d = o.get<DiamScriptOrange>()) return f(*d);
    if (auto* d = o.get<DiamScriptRed>()) return f(*d);
    throw std::runtime_error("no coloured diamond on " + name);
}

bool exists(CheckpointGame& g, const std::string& name) { return g.e().find(name) != nullptr; }

sf::Vec3 drawnAt(CheckpointGame& g, const std::string& name) { return g.game().obj(name).position(); }

std::string stateOf(CheckpointGame& g, const std::string& name) {
    return g.game().obj(name).animator->currentStateName();
}

}  // namespace

class ColouredDiamondColour : public ::testing::TestWithParam<Colour> {};

TEST_P(ColouredDiamondColour, WritesNothingUntilItMovesThenItsOwnCode) {
    const Colour& c = GetParam();
    CheckpointGame g(level({"#@###", "#####", "#...#", "#...#", "#####"}, c, {{2, 1}}));
    g.run(30);
    // Resting on a floor it cannot leave: its cell holds what the level text put there.
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    EXPECT_EQ(count(g, c.code), 0);
    withGem(g, "Gem0", [](auto& d) { EXPECT_EQ(d.speed, 6); });

    CheckpointGame f(level({"#@###", "#####", "#...#", "#...#", "#...#", "#####"}, c, {{2, 3}}));
    f.run(1);
    EXPECT_EQ(f.picture(1, 1, 3, 3), (std::vector<std::string>{"...", std::string(".") + c.glyph + ".", "..."}));
    // Six cells a second: one cell in ten frames.
    f.run(8);
    EXPECT_NEAR(drawnAt(f, "Gem0").y, 2.1f, 1e-4f);
    f.run(1);
    EXPECT_FLOAT_EQ(drawnAt(f, "Gem0").y, 2.0f);
    f.run(60);
    EXPECT_EQ(f.picture(1, 1, 3, 3), (std::vector<std::string>{"...", "...", std::string(".") + c.glyph + "."}));
    EXPECT_EQ(count(f, c.code), 1);
}

TEST_P(ColouredDiamondColour, SteppedIntoIsCountedAndEndsWithItsAnimation) {
    const Colour& c = GetParam();
    CheckpointGame g(level({"#####", "#@..#", "#####"}, c, {{2, 1}}));
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 0) << "a hand-placed diamond is not part of the level's total";
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(plrScrpt::colouredTaken, 1) << "kept apart for the all-diamonds star";
    EXPECT_EQ(plays(g, "Gem0 diamAnimation"), 1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    withGem(g, "Gem0", [](auto& d) { EXPECT_FALSE(d.fff); });
    g.run(10);
    EXPECT_TRUE(exists(g, "Gem0")) << "still there while the collection plays";
    g.run(40);
    EXPECT_FALSE(exists(g, "Gem0"));
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
}

INSTANTIATE_TEST_SUITE_P(Colours, ColouredDiamondColour, ::testing::Values(kGreen, kOrange, kRed),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColouredDiamond, EachColourIsItsOwnType) {
    CheckpointLevel l = level({"#@###", "#####"}, {});
    for (const Colour* c : {&kGreen, &kOrange, &kRed})
        l.objects.push_back({{"name", c->name}, {"from", c->templ}, {"position", {2, 5, -2}}});
    CheckpointGame g(l);
    EXPECT_NE(g.game().obj("green").get<DiamScriptGreen>(), nullptr);
    EXPECT_NE(g.game().obj("orange").get<DiamScriptOrange>(), nullptr);
    EXPECT_NE(g.game().obj("red").get<DiamScriptRed>(), nullptr);
    EXPECT_EQ(g.game().obj("green").get<DiamScriptRed>(), nullptr);
}

TEST(ColouredDiamond, FallingOnThePlayerStopsOnHisHeadUntilHeStepsIn) {
    CheckpointGame g(level({"###", "#.#", "#.#", "#.#", "#@#", "###"}, {{1, 4}}));
    g.run(120);
    EXPECT_EQ(g.at(1, 2), PlrCell::GreenDiamond);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    EXPECT_EQ(g.hub().life, 3);
    EXPECT_FALSE(g.hub().mig);
    EXPECT_EQ(plays(g, "Player plrHitStone"), 0);
    g.hold("w");
    g.run(1);
    g.release("w");
    g.run(2);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_EQ(g.at(1, 2), PlrCell::Player);
}

// The shake: asked for in the frame the diamond sets off, so that first move goes at once; the
// next one waits for the shake to play out, the ones after it follow as soon as it is at rest.
TEST(ColouredDiamond, ShakesBeforeItSetsOffThenKeepsMoving) {
    CheckpointGame g(level({"#@#", "###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}, {{1, 6}}));
    std::vector<int> moves;   // frames on which a new cell was written
    int y = 6;
    for (int f = 1; f <= 80; ++f) {
        g.run(1);
        if (y > 1 && g.at(1, y - 1) == PlrCell::GreenDiamond) {
            moves.push_back(f);
            --y;
        }
    }
    EXPECT_EQ(plays(g, "Gem0 shake 0"), 1);
    ASSERT_EQ(moves.size(), 5u);
    EXPECT_EQ(moves[0], 1);
    // At rest after ten frames, still shaking for a quarter of a second.
    EXPECT_GE(moves[1], 16);
    EXPECT_LE(moves[1], 18);
    for (std::size_t i = 2; i < moves.size(); ++i) EXPECT_EQ(moves[i] - moves[i - 1], 10) << "move " << i;
    // Firm ground at the bottom takes the controller back to its resting state.
    g.run(5);
    EXPECT_EQ(stateOf(g, "Gem0"), "New State");
    withGem(g, "Gem0", [](auto& d) { EXPECT_TRUE(d.staticc); });
}

// Where a resting diamond stands decides whether it may shake and whether it moves.
namespace {
struct GroundCase {
    const char* name;
    std::vector<std::string> picture;   // the diamond is placed at (2, 2)
    bool staticc;   // at the end: a diamond that rolled onto the floor stands on firm ground
    bool shakes;
    int endX, endY;   // where it ends; its code is written there only if it moved
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class ColouredDiamondGround : public ::testing::TestWithParam<GroundCase> {};

TEST_P(ColouredDiamondGround, RestsShakesOrRolls) {
    const GroundCase& c = GetParam();
    CheckpointGame g(level(c.picture, {{2, 2}}));
    bool sawOneCode = true;
    for (int f = 0; f < 150; ++f) {
        g.run(1);
        const int n = count(g, PlrCell::GreenDiamond);
        sawOneCode = sawOneCode && n <= 1;
    }
    EXPECT_TRUE(sawOneCode) << "one diamond, at most one code on the board";
    withGem(g, "Gem0", [&](auto& d) {
        EXPECT_EQ(d.staticc, c.staticc);
        EXPECT_FLOAT_EQ(d.pos.x, float(c.endX));
        EXPECT_FLOAT_EQ(d.pos.y, float(c.endY));
    });
    EXPECT_EQ(plays(g, "Gem0 shake 0") > 0, c.shakes);
    const bool moved = c.endX != 2 || c.endY != 2;
    EXPECT_EQ(g.at(c.endX, c.endY), moved ? PlrCell::GreenDiamond : PlrCell::Empty);
    if (moved) {
        EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").x, float(c.endX));
        EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").y, float(c.endY));
        EXPECT_FLOAT_EQ(g.game().obj("Gem0").transform.rotation, 0) << "it does not turn as it rolls";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColouredDiamondGround,
    ::testing::Values(
        GroundCase{"on_soil", {"@####", "#####", "#...#", "#.:.#", "#####"}, true, false, 2, 2},
        GroundCase{"on_wall", {"@####", "#####", "#...#", "#.#.#", "#####"}, true, false, 2, 2},
        GroundCase{"on_three_taken_cells", {"@####", "#####", "#...#", "#xBx#", "#####"}, true, false, 2, 2},
        GroundCase{"on_stone_both_sides_free_rolls_right", {"@####", "#####", "#...#", "#.O.#", "#####"}, true, true,
                   3, 1},
        GroundCase{"on_diamond_rolls_right", {"@####", "#####", "#...#", "#.*.#", "#####"}, true, true, 3, 1},
        GroundCase{"left_only", {"@####", "#####", "#..##", "#.O.#", "#####"}, true, true, 1, 1},
        GroundCase{"round_above_the_target_does_not_stop_it", {"@####", "#####", "#..*#", "#...#", "#.O.#", "#####"},
                   true, true, 3, 1},
        GroundCase{"on_stone_boxed_in_keeps_its_permission", {"@####", "#####", "##.##", "#.O.#", "#####"}, false,
                   false, 2, 2},
        GroundCase{"on_mine_shakes_but_stays", {"@####", "#####", "#...#", "#.M.#", "#####"}, false, true, 2, 2},
        GroundCase{"on_heavy_box_stays", {"@####", "#####", "#...#", "#.B.#", "#####"}, false, true, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColouredDiamond, RollEndsOnTheDiagonalCellAndMovesOnFromThere) {
    CheckpointGame g(level({"@#####", "######", "#....#", "#.O..#", "#.#..#", "######"}, {{2, 3}}));
    g.run(1);
    EXPECT_EQ(g.at(3, 2), PlrCell::GreenDiamond) << "the board shows the roll's end at once";
    withGem(g, "Gem0", [](auto& d) { EXPECT_FALSE(d.ff); });
    g.run(17);
    withGem(g, "Gem0", [](auto& d) { EXPECT_FALSE(d.ff) << "the arc takes about 0.31 s"; });
    g.run(2);
    withGem(g, "Gem0", [](auto& d) {
        EXPECT_TRUE(d.ff);
        EXPECT_FALSE(d.staticc);
        EXPECT_FLOAT_EQ(d.pos.x, 3);
        EXPECT_FLOAT_EQ(d.pos.y, 2);
    });
    EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").x, 3);
    EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").y, 2);
    g.run(100);
    EXPECT_EQ(g.picture(1, 1, 4, 3), (std::vector<std::string>{"....", ".O..", ".#g."}));
}

// A diamond that has shaken once rolls as soon as it comes to rest. While it rolls its drawn
// position touches its start cell again after one frame; it must not take that for rest and
// roll the other way as well.
TEST(ColouredDiamond, RollsOnlyOnceAfterAFall) {
    CheckpointGame g(level({"@#####", "######", "#....#", "#....#", "#.O..#", "######"}, {{2, 3}}));
    for (int f = 0; f < 120; ++f) {
        g.run(1);
        ASSERT_LE(count(g, PlrCell::GreenDiamond), 1) << "frame " << f;
    }
    EXPECT_EQ(g.picture(1, 1, 4, 3), (std::vector<std::string>{"....", "....", ".Og."}));
    EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").x, 3);
    EXPECT_FLOAT_EQ(drawnAt(g, "Gem0").y, 1);
}

// Before its first move a diamond's cell reads empty, so a stone may come to rest in it; the
// diamond leaves the stone's code alone when it moves on, whichever of the two runs first.
class ColouredDiamondShared : public ::testing::TestWithParam<int> {};

TEST_P(ColouredDiamondShared, LeavesAnotherObjectsCodeInItsCell) {
    CheckpointGame g(level({"@####", "#####", "##O##", "##.##", "##.##", "##:##", "##.##", "#####"}, {{2, 3}}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(60);
    EXPECT_EQ(g.at(2, 3), PlrCell::Stone) << "the stone fell into the diamond's cell";
    EXPECT_EQ(count(g, PlrCell::GreenDiamond), 0);
    // The soil under both goes.
    g.hub().array2D.set(2, 2, PlrCell::Empty);
    for (int f = 0; f < 60; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::Stone), 1) << "frame " << f;
    }
    EXPECT_EQ(count(g, PlrCell::GreenDiamond) + count(g, PlrCell::Stone), 2);
    EXPECT_EQ(g.at(2, 3), PlrCell::Empty);
}

// A pile of coloured diamonds never falls as one: each waits for an empty cell. Whatever order
// they run in, every one keeps exactly one code and they end stacked at the bottom.
TEST_P(ColouredDiamondShared, APileKeepsItsCodesInAnyOrder) {
    CheckpointGame g(level({"@##", "###", "#.#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}, {{1, 6}, {1, 5}, {1, 4}}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(1);
    for (int f = 0; f < 200; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, PlrCell::GreenDiamond), 3) << "frame " << f;
    }
    EXPECT_EQ(g.picture(1, 1, 1, 6), (std::vector<std::string>{".", ".", ".", "g", "g", "g"}));
}

INSTANTIATE_TEST_SUITE_P(Orders, ColouredDiamondShared, ::testing::Values(0, 1, 2, 3, 4, 5));

TEST(ColouredDiamond, WithoutAnAnimatorItStillFallsAndGoesAtOnceWhenCollected) {
    CheckpointLevel l = level({"#####", "##.##", "#@..#", "#####"}, {});
    l.objects.push_back({{"name", "Bare"},
                         {"position", {2, 2, -2}},
                         {"behaviours", {{{"type", "DiamScriptRed"}, {"fields", {{"brd", "Player"}}}}}}});
    CheckpointGame g(l);
    g.run(30);
    EXPECT_EQ(g.at(2, 1), PlrCell::RedDiamond);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(2);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_FALSE(exists(g, "Bare"));
    int warnings = 0;
    for (const auto& w : g.e().log().warnings()) warnings += w.find("diamAnimation") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}
