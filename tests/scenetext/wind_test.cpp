#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/wind.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

constexpr float kDt = 0.25f;

const sf::Json kWindTemplate = {
    {"name", "wind"}, {"sprite", "wind"}, {"behaviours", {{{"type", "WeterokScript"}, {"fields", {{"brd", "Hub"}}}}}}};

sf::Json machine(int x, int y, const std::string& name = "Machine") {
    return {{"name", name},
            {"position", {x, y, -1}},
            {"sprite", "windmachine"},
            {"behaviours",
             {{{"type", "WdweterScript"},
               {"fields", {{"brd", "Hub"}, {"prefwetr", "wind"}, {"player", "Player"}, {"sw", "Sw"}}}}}}};
}

ScenetextLevel windLevel(const std::vector<std::string>& picture, std::vector<sf::Json> objects) {
    ScenetextLevel l;
    l.picture = picture;
    l.templates.push_back(kWindTemplate);
    for (auto& o : objects) l.objects.push_back(std::move(o));
    return l;
}

int windCells(ScenetextGame& g, int x) {
    int n = 0;
    for (int y = 0; y < 51; ++y) n += g.at(x, y) == ActCell::Wind;
    return n;
}

int windObjects(ScenetextGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += !o->removalPending() && o->get<WeterokScript>() != nullptr;
    return n;
}

// A shaft of five free cells over the machine at (2, 1).
const std::vector<std::string> kShaft = {"#####", "##x##", "##.##", "##.##", "##.##", "##.##", "##.##", "#.@.#",
                                         "#####"};

TEST(Wind, TheColumnGrowsOneCellAFrameUpToTheFirstCellThatIsNotAir) {
    for (std::uint32_t seed : {0u, 3u, 8u}) {
        ScenetextLevel l = windLevel({"#####", "##x##", "##.##", "##.##", "##.##", "##.##", "##.##", "#.@.#", "#####"},
                                     {machine(2, 1)});
        l.picture[7] = "#.v.#";   // the machine's own cell, written by its start
        ScenetextGame g(l);
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        for (int frame = 1; frame <= 8; ++frame) {
            g.run(1, kDt);
            // A cell made in one frame writes its code before the next frame's steps.
            EXPECT_EQ(windCells(g, 2), std::min(frame - 1, 5)) << "seed " << seed << " frame " << frame;
        }
        EXPECT_EQ(windObjects(g), 5);
        EXPECT_EQ(g.at(2, 7), ActCell::Rock);
    }
}

TEST(Wind, ThePlayerWalkingInCutsTheColumnAndItGrowsBackBehindHim) {
    ScenetextGame g(windLevel(kShaft, {machine(2, 1)}));
    g.run(8, kDt);
    ASSERT_EQ(windCells(g, 2), 5);   // (2, 2) to (2, 6)
    // The player's code enters the middle cell: it goes, keeping his code, and the cells
    // above lose their support.
    g.hub().array2D.set(2, 4, ActCell::Player);
    g.run(3, kDt);
    EXPECT_EQ(g.at(2, 4), ActCell::Player);
    EXPECT_EQ(windCells(g, 2), 2);
    EXPECT_EQ(windObjects(g), 2);
    // He walks on: the column grows again from below, one cell a frame.
    g.hub().array2D.set(2, 4, ActCell::Empty);
    g.run(2, kDt);
    EXPECT_EQ(windCells(g, 2), 3);
    g.run(3, kDt);
    EXPECT_EQ(windCells(g, 2), 5);
    EXPECT_EQ(windObjects(g), 5);
}

TEST(Wind, PushedAwayTheMachineLeavesItsColumnToCollapseFromTheBottom) {
    // The machine at (2, 1) with the player left of it; a room above both.
    ScenetextGame g(windLevel({"########", "#......#", "#......#", "#......#", "#@.....#", "########"}, {machine(2, 1)}));
    g.run(6, kDt);
    ASSERT_EQ(windCells(g, 2), 3);
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    EXPECT_EQ(g.at(2, 1), ActCell::Player);
    EXPECT_EQ(g.at(3, 1), ActCell::WindMachine);
    EXPECT_FALSE(g.hub().fgm);
    EXPECT_EQ(g.trueParam(), "kr1");
    // It collapses from the bottom, at most one frame a cell.
    g.run(4, kDt);
    EXPECT_EQ(windCells(g, 2), 0);
    g.settle();
    g.run(8, kDt);
    EXPECT_EQ(windCells(g, 3), 3);
    EXPECT_EQ(windObjects(g), 3);
}

TEST(Wind, TheMachineFallsRollsOffAStoneAndAfterAKillIsNoLongerPushed) {
    ScenetextGame g(windLevel({"######", "#.v..#", "#.S..#", "#.x..#", "#@...#", "######"}, {machine(2, 4)}));
    g.run(30, kDt);
    // It rolled right off the stone, then fell to the floor.
    EXPECT_EQ(g.at(3, 1), ActCell::WindMachine);
    EXPECT_EQ(g.at(2, 4), ActCell::Empty);
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Machine").position(), {3, 1, -1}));
    // The player beside it, input off: no push; it still blows.
    g.hub().array2D.set(1, 1, ActCell::Empty);
    g.hub().almove = false;
    g.hub().array2D.set(2, 1, ActCell::Player);
    g.hub().pospl = {2, 1, -2};
    g.player().setPosition({2, 1, -2});
    g.hold("d");
    g.run(4, kDt);
    EXPECT_EQ(g.at(3, 1), ActCell::WindMachine);
    EXPECT_GT(windCells(g, 3), 0);
}

TEST(Wind, ABoxOrAShutGateInAWindCellTakesItAndEverythingAbove) {
    for (ActCell intruder : {ActCell::Box, ActCell::ShutGate, ActCell::Stone, ActCell::Diamond}) {
        ScenetextGame g(windLevel(kShaft, {machine(2, 1)}));
        g.run(8, kDt);
        ASSERT_EQ(windCells(g, 2), 5);
        g.hub().array2D.set(2, 3, intruder);
        g.run(6, kDt);
        EXPECT_EQ(g.at(2, 3), intruder);
        EXPECT_EQ(windCells(g, 2), 1) << int(intruder);
        EXPECT_EQ(windObjects(g), 1) << int(intruder);
    }
}

TEST(Wind, ACellThatLosesItsSupportClearsOnlyItsOwnCode) {
    ScenetextGame g(windLevel(kShaft, {machine(2, 1)}));
    g.run(8, kDt);
    // In one frame the cell under (2, 4) goes and the player's code comes into (2, 4).
    g.hub().array2D.set(2, 3, ActCell::Empty);
    g.hub().array2D.set(2, 4, ActCell::Player);
    g.run(1, kDt);
    EXPECT_EQ(g.at(2, 4), ActCell::Player);
}

TEST(Wind, ADownFiringGunHoldsAColumnUpAsAMachineDoes) {
    ScenetextLevel l = windLevel({"#####", "##x##", "##.##", "##.##", "##v##", "#.@.#", "#####"}, {});
    l.objects.push_back({{"name", "Wind1"}, {"position", {2, 3, -1}}, {"from", "wind"}});
    ScenetextGame g(l);
    g.run(4, kDt);
    EXPECT_EQ(windCells(g, 2), 2);
    EXPECT_EQ(windObjects(g), 2);
}

TEST(Wind, WhatRidesItUpAndWhatItCarries) {
    // A mine and a wind-riding stone over the machine rise to the top of the shaft.
    ScenetextLevel l = windLevel(kShaft, {machine(2, 1)});
    l.objects.push_back({{"name", "Stone"},
                         {"position", {2, 2, -1}},
                         {"behaviours",
                          {{{"type", "StoneDlyaMinuXoloda"},
                            {"fields", {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"},
                                        {"loseMenuUI", "LosePanel"}, {"StoneUI", "CauseUI"}}}}}}});
    ScenetextGame g(l);
    g.run(80, kDt);
    EXPECT_EQ(g.at(2, 6), ActCell::Stone);
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Stone").position(), {2, 6, -1}));
}

TEST(Wind, AMachineThatCanBlowNoWindIsALoadErrorNamingIt) {
    struct Case {
        const char* what;
        sf::Json templ;
    };
    const std::vector<Case> cases = {
        {"no template", nullptr},
        {"a template with no wind cell", sf::Json{{"name", "wind"}, {"sprite", "wind"}}},
        {"a wind cell with no hub",
         sf::Json{{"name", "wind"}, {"behaviours", {{{"type", "WeterokScript"}}}}}},
    };
    for (const Case& c : cases) {
        ScenetextLevel l;
        l.picture = {"#####", "#.@.#", "#####"};
        if (!c.templ.is_null()) l.templates.push_back(c.templ);
        sf::Json m = machine(1, 1, "BlowerNine");
        if (c.templ.is_null()) m["behaviours"][0]["fields"].erase("prefwetr");
        l.objects.push_back(m);
        try {
            ScenetextGame g(l);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const sf::SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find("BlowerNine"), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace stonefall::testing
