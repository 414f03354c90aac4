// Stones, diamonds and soil that found nothing to do rest until a cell near them changes: each
// case changes the board as another rule would, and the object must then do what it does when
// it takes every step.
#include <gtest/gtest.h>

#include <functional>

#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

CheckpointLevel level(std::vector<std::string> picture) {
    return {.picture = std::move(picture),
            .hubFields = {{"stone", "stone"}, {"grass", "grass"}, {"diamPurple", "diamPurple"}},
            .include = {"falling", "diamond", "soil_walls"}};
}

const sf::Behaviour& behaviourAt(CheckpointGame& g, int x, int y) {
    for (const auto& o : g.e().objects())
        if (!o->behaviours().empty() && int(o->position().x) == x && int(o->position().y) == y && o->name != "Player")
            return *o->behaviours().front();
    throw std::runtime_error("no object there");
}

struct Change {
    const char* what;
    int x, y;                                           // the object that rests there
    std::function<void(CheckpointGame&)> change;        // what another rule does to the board
};

// The board: a stone on soil, a diamond on a stone between walls, soil, and the player far off.
const std::vector<std::string> kBoard = {
    "##########",
    "#........#",
    "#.O..#*#.#",
    "#.:..#O#.#",
    "#.:...:.:#",
    "#@.......#",
    "##########",
};

}  // namespace

class RestingObjects : public ::testing::TestWithParam<Change> {};

TEST_P(RestingObjects, WakeWhenACellNearThemChangesAndPlayAsIfTheyNeverRested) {
    std::vector<std::vector<std::string>> pictures;
    for (bool rest : {false, true}) {
        CheckpointGame g(level(kBoard));
        g.e().setRestAllowed(rest);
        g.run(30);
        EXPECT_EQ(behaviourAt(g, GetParam().x, GetParam().y).resting(), rest);
        GetParam().change(g);
        g.run(60);
        pictures.push_back(g.picture(0, 0, 10, 7));
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_NE(pictures[1], kBoard) << "the change had an effect";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingObjects,
    ::testing::Values(
        Change{"SoilUnderTheStoneGoes", 2, 4, [](CheckpointGame& g) { g.hub().array2D.set(2, 3, PlrCell::Empty); }},
        Change{"CellTwoBelowAStackOpens", 2, 4,
               [](CheckpointGame& g) {
                   g.hub().array2D.set(2, 3, PlrCell::Stone);
                   g.hub().array2D.set(2, 2, PlrCell::Empty);
               }},
        Change{"TheStoneUnderTheDiamondRollsAway", 6, 4,
               [](CheckpointGame& g) { g.hub().array2D.set(6, 3, PlrCell::Empty); }},
        Change{"ASideOpensBesideAStoneOnAStone", 6, 3,
               [](CheckpointGame& g) {
                   g.hub().array2D.set(6, 2, PlrCell::Stone);
                   g.hub().array2D.set(7, 3, PlrCell::Empty);
               }},
        Change{"AHookMarkInTheStonesCell", 2, 4, [](CheckpointGame& g) { g.hub().array2D.set(2, 4, PlrCell::HookRightMark); }},
        Change{"ADestroyMarkUnderTheDiamond", 6, 4, [](CheckpointGame& g) { g.hub().array2D.set(6, 4, PlrCell::DestroyMark); }},
        Change{"AHitMarkOnTheSoil", 8, 2, [](CheckpointGame& g) { g.hub().array2D.set(8, 2, PlrCell::HitMark); }}),
    [](const auto& info) { return std::string(info.param.what); });

// A push waits only on the player's input: beside him a stone never rests.
TEST(RestingObjectsBesideThePlayer, AStoneHeLeansOnIsPushedWhenHeMoves) {
    CheckpointGame g(level({
        "#######",
        "#.....#",
        "#@O...#",
        "#######",
    }));
    g.run(120);
    EXPECT_FALSE(behaviourAt(g, 2, 1).resting());
    g.hold("d");
    g.run(40);
    g.release("d");
    g.run(60);
    EXPECT_GT(g.picture(0, 0, 7, 4)[2].find('O'), 2u) << "pushed right";
}
