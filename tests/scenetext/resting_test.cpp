// Stones, diamonds and covers of a scene-text board rest once they find nothing to do; each case
// changes the board as another rule would, and they must then do what they do when they take
// every step.
#include <gtest/gtest.h>

#include <functional>

#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

constexpr float kDt = 0.25f;

sf::Json object(const std::string& name, const std::string& type, int x, int y, sf::Json fields) {
    return {{"name", name}, {"position", {x, y, -1}}, {"behaviours", {{{"type", type}, {"fields", fields}}}}};
}

ScenetextLevel board() {
    ScenetextLevel l;
    l.picture = {
        "#########",
        "#.......#",
        "#.S..d.g#",
        "#.x..x..#",
        "#@......#",
        "#########",
    };
    l.objects.push_back(object("Stone", "StoneObj", 2, 3, {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}}));
    l.objects.push_back(object("Diamond", "DiamondScript", 5, 3, {{"brd", "Hub"}}));
    l.objects.push_back(object("Cover", "GrasScript", 7, 3, {{"brd", "Hub"}, {"sw", "Sw"}}));
    return l;
}

struct Change {
    const char* what;
    const char* object;                              // the one that rests until the change
    std::function<void(ScenetextGame&)> change;      // what another rule does to the board
};

class RestingObjects : public ::testing::TestWithParam<Change> {};

TEST_P(RestingObjects, WakeWhenACellNearThemChangesAndPlayAsIfTheyNeverRested) {
    std::vector<std::vector<std::string>> pictures;
    for (bool rest : {false, true}) {
        ScenetextGame g(board());
        g.e().setRestAllowed(rest);
        g.run(12, kDt);
        EXPECT_EQ(g.game().obj(GetParam().object).behaviours().front()->resting(), rest);
        GetParam().change(g);
        g.run(16, kDt);
        pictures.push_back(g.picture(0, 0, 9, 6));
    }
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_NE(pictures[1], board().picture) << "the change had an effect";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingObjects,
    ::testing::Values(
        Change{"TheRockUnderTheStoneGoes", "Stone", [](ScenetextGame& g) { g.hub().array2D.set(2, 2, ActCell::Empty); }},
        Change{"AStoneTurnsUpUnderTheStone", "Stone", [](ScenetextGame& g) { g.hub().array2D.set(2, 2, ActCell::Stone); }},
        Change{"TheRockUnderTheDiamondGoes", "Diamond",
               [](ScenetextGame& g) { g.hub().array2D.set(5, 2, ActCell::Empty); }},
        Change{"ThePlayerStepsOntoTheCover", "Cover", [](ScenetextGame& g) { g.hub().array2D.set(7, 3, ActCell::Player); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace stonefall::testing
