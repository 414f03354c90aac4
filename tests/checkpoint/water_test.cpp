// Water on a checkpoint board: still pools, the drain that runs through a body of water once a
// cell to its right empties, the outflow, the fall of at most two cells and the spread along
// the floor with its end mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checkpoint/water.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// A water level: the hub makes water objects from its `mine` link. Water codes print as
// '=' flowing, '|' falling, '%' draining, ')' spreading right, '(' spreading left, 'E' end mark.
CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"water", "falling", "soil_walls", "box"};
    l.hubFields = {{"mine", "water"}, {"stone", "stone"}, {"grass", "grass"}, {"box", "box"}};
    l.legend['='] = "12";
    l.legend['|'] = "13";
    l.legend['%'] = "19";
    l.legend[')'] = "96";
    l.legend['('] = "94";
    l.legend['E'] = "95";
    return l;
}

// Creation order (0) and a few shuffled frame orders.
constexpr std::uint32_t kOrders[] = {0, 1, 2, 3, 4};

void order(CheckpointGame& g, std::uint32_t seed) {
    if (seed > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
}

std::vector<WaterScript*> waters(CheckpointGame& g) {
    std::vector<WaterScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* w = o->get<WaterScript>(); w && !o->removalPending()) out.push_back(w);
    return out;
}

WaterScript* waterAt(CheckpointGame& g, int x, int y) {
    for (WaterScript* w : waters(g))
        if (int(w->object().position().x) == x && int(w->object().position().y) == y) return w;
    return nullptr;
}

std::string stateAt(CheckpointGame& g, int x, int y) {
    WaterScript* w = waterAt(g, x, y);
    if (!w || !w->object().animator) return "(none)";
    return w->object().animator->currentStateName();
}

bool isWaterCode(PlrCell c) {
    switch (c) {
    case PlrCell::StillWater:
    case PlrCell::FlowingWater:
    case PlrCell::FallingWater:
    case PlrCell::DrainingWater:
    case PlrCell::SpreadingWaterLeft:
    case PlrCell::SpreadingWaterRight:
        return true;
    default:
        return false;
    }
}

// Every water cell has exactly one water object, and every water object stands on a water
// cell (or shares it with the player).
void expectOneObjectPerWaterCell(CheckpointGame& g) {
    int cells = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) {
            if (!isWaterCode(g.at(x, y))) continue;
            ++cells;
            int here = 0;
            for (WaterScript* w : waters(g))
                here += int(w->object().position().x) == x && int(w->object().position().y) == y;
            EXPECT_EQ(here, 1) << "objects in the water cell (" << x << ", " << y << ")";
        }
    int onWater = 0;
    for (WaterScript* w : waters(g)) {
        const PlrCell c = g.at(int(w->object().position().x), int(w->object().position().y));
        onWater += isWaterCode(c);
        EXPECT_TRUE(isWaterCode(c) || c == PlrCell::Player) << "a water object on code " << int(c);
    }
    EXPECT_EQ(onWater, cells);
}

int warningsWith(CheckpointGame& g, const std::string& text) {
    int n = 0;
    for (const auto& w : g.e().log().warnings()) n += w.find(text) != std::string::npos;
    return n;
}

// One step of the player, and the frames until he is at rest.
void step(CheckpointGame& g, const char* key) {
    g.hold(key);
    g.run(1);
    g.release(key);
    g.settle();
}

constexpr int kLongRun = 150;   // frames: well past every drain animation and spread here

}  // namespace

// ---- still water ------------------------------------------------------------------------------

TEST(StillWater, ClosedPoolStaysForEverAndShowsItsSurface) {
    const Picture pool = {
        "######",
        "#....#",
        "#MMM##",
        "#MMM##",
        "#@####",
        "######",
    };
    for (std::uint32_t seed : kOrders) {
        SCOPED_TRACE(seed);
        CheckpointGame g(level(pool));
        order(g, seed);
        ASSERT_EQ(waters(g).size(), 6u);
        g.run(600);
        EXPECT_EQ(g.picture(0, 0, 6, 6), pool);
        EXPECT_EQ(waters(g).size(), 6u);
        for (int x = 1; x <= 3; ++x) {
            EXPECT_EQ(stateAt(g, x, 3), "Edge") << "surface cell " << x;
            EXPECT_NE(stateAt(g, x, 2), "Edge") << "covered cell " << x;
        }
    }
}

TEST(StillWater, AtTheRightEdgeOfTheBoardItNeverFlowsOut) {
    const Picture edge = {
        "################################",
        "#@............................MM",
        "################################",
    };
    CheckpointGame g(level(edge));
    g.run(kLongRun);
    EXPECT_EQ(g.picture(0, 0, 32, 3), edge);
    EXPECT_EQ(waters(g).size(), 2u);
    EXPECT_TRUE(g.e().log().warnings().empty());
}

// ---- draining ---------------------------------------------------------------------------------

struct DrainCase {
    const char* name;
    Picture picture;
    int x, y;           // the cell written to set it going
    PlrCell written;
    Picture after;
};

TEST(WaterDrain, RunsThroughTheBodyAboveAndBesideWhateverTheOrder) {
    const DrainCase kCases[] = {
        {"opened beside the lowest right-hand cell: the whole pool drains",
         {
             "######",
             "#MMM##",
             "#MMM##",
             "#@####",
             "######",
         },
         4, 2, PlrCell::Empty,
         {
             "######",
             "#...##",
             "#...=#",
             "#@####",
             "######",
         }},
        {"opened higher up: the water below the opening stays",
         {
             "########",
             "#MMM#..#",
             "#MMM#..#",
             "#MMM####",
             "#@######",
             "########",
         },
         4, 3, PlrCell::Empty,
         {
             "########",
             "#...#..#",
             "#...=..#",
             "#MMM####",
             "#@######",
             "########",
         }},
        {"a blast mark in the top row drains that row alone, with no outflow",
         {
             "#####",
             "#MMM#",
             "#MMM#",
             "#@###",
             "#####",
         },
         2, 3, PlrCell::BlastMark,
         {
             "#####",
             "#...#",
             "#MMM#",
             "#@###",
             "#####",
         }},
    };
    for (const DrainCase& c : kCases) {
        for (std::uint32_t seed : kOrders) {
            SCOPED_TRACE(std::string(c.name) + ", order " + std::to_string(seed));
            CheckpointGame g(level(c.picture));
            order(g, seed);
            g.run(2);
            g.hub().array2D.set(c.x, c.y, c.written);
            g.run(1);
            if (c.written == PlrCell::Empty) {
                // The cell beside the opening drains first and flows out into it, in that frame.
                EXPECT_EQ(g.at(c.x - 1, c.y), PlrCell::DrainingWater);
                EXPECT_EQ(g.at(c.x, c.y), PlrCell::FlowingWater);
            }
            g.run(kLongRun);
            const int w = int(c.picture[0].size()), h = int(c.picture.size());
            EXPECT_EQ(g.picture(0, 0, w, h), c.after);
            expectOneObjectPerWaterCell(g);
        }
    }
}

TEST(WaterDrain, EachCellPlaysItsDrainAndGoesWhenItReachesTheEnd) {
    CheckpointGame g(level({
        "#####",
        "#MM##",
        "#@###",
        "#####",
    }));
    g.run(1);
    g.hub().array2D.set(3, 2, PlrCell::Empty);
    g.run(3);   // the outflow, then the drain reaches the next cell
    EXPECT_EQ(stateAt(g, 2, 2), "WaterDown");
    EXPECT_EQ(stateAt(g, 1, 2), "WaterDown");
    EXPECT_EQ(g.at(1, 2), PlrCell::DrainingWater);
    g.run(kLongRun);
    EXPECT_TRUE(g.e().events().has("anim.state", "water outdie"));
    EXPECT_EQ(waterAt(g, 1, 2), nullptr);
    EXPECT_EQ(waterAt(g, 2, 2), nullptr);
    EXPECT_EQ(g.picture(0, 0, 5, 4), (Picture{
                                          "#####",
                                          "#..=#",
                                          "#@###",
                                          "#####",
                                      }));
}

TEST(WaterDrain, ThePlayerLeavingTheCellBesideAPoolOpensIt) {
    CheckpointGame g(level({
        "#######",
        "#MMM@.#",
        "#######",
    }));
    g.run(30);
    EXPECT_EQ(g.at(3, 1), PlrCell::StillWater);
    step(g, "d");
    g.run(kLongRun);
    EXPECT_EQ(g.picture(0, 0, 7, 3), (Picture{
                                          "#######",
                                          "#...=@#",
                                          "#######",
                                      }));
    expectOneObjectPerWaterCell(g);
}

// ---- outflow, fall and spread -----------------------------------------------------------------

struct FlowCase {
    const char* name;
    Picture picture;
    int x, y;   // the wall cell opened beside the still water
    Picture after;
};

class WaterFlow : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(WaterFlow, FallsAtMostTwoCellsAndSpreadsAlongTheFloor) {
    const FlowCase kCases[] = {
        {"one cell down to a floor, spreads right to the wall and marks it",
         {
             "############",
             "####M#######",
             "#..........#",
             "############",
             "#@##########",
         },
         5, 3,
         {
             "############",
             "####.=######",
             "#....|)))))E",
             "############",
             "#@##########",
         }},
        {"right-hand cell taken: spreads left",
         {
             "############",
             "####M#######",
             "#.....#....#",
             "############",
             "#@##########",
         },
         5, 3,
         {
             "############",
             "####.=######",
             "E((((|#....#",
             "############",
             "#@##########",
         }},
        {"a single spreading cell has no water behind it: no end mark",
         {
             "########",
             "####M###",
             "#......#",
             "########",
             "#@######",
         },
         5, 3,
         {
             "########",
             "####.=##",
             "#....|)#",
             "########",
             "#@######",
         }},
        {"spreads left to the border of the board; nothing is written past it",
         {
             "############",
             "#####M######",
             ".......#####",
             "############",
             "#@##########",
         },
         6, 3,
         {
             "############",
             "#####.=#####",
             "((((((|#####",
             "############",
             "#@##########",
         }},
        {"a deep shaft: two falling cells and no more",
         {
             "#######",
             "#M#####",
             "##.####",
             "##.####",
             "##.####",
             "##.##@#",
             "#######",
         },
         2, 5,
         {
             "#######",
             "#.=####",
             "##|####",
             "##|####",
             "##.####",
             "##.##@#",
             "#######",
         }},
        {"the second falling cell lands on a floor and never spreads",
         {
             "#######",
             "#M#####",
             "##.####",
             "#.....#",
             "###@###",
         },
         2, 3,
         {
             "#######",
             "#.=####",
             "##|####",
             "#.|...#",
             "###@###",
         }},
    };
    for (const FlowCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture));
        order(g, GetParam());
        g.run(2);
        g.hub().array2D.set(c.x, c.y, PlrCell::Empty);
        g.run(kLongRun);
        const int w = int(c.picture[0].size()), h = int(c.picture.size());
        EXPECT_EQ(g.picture(0, 0, w, h), c.after);
        expectOneObjectPerWaterCell(g);
        // Nothing grows once the water has found its place.
        const std::size_t settled = waters(g).size();
        g.run(60);
        EXPECT_EQ(waters(g).size(), settled);
        EXPECT_EQ(g.picture(0, 0, w, h), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, WaterFlow, ::testing::ValuesIn(kOrders));

TEST(WaterFlow, EachKindPlaysItsOwnState) {
    CheckpointGame g(level({
        "#########",
        "####M####",
        "#.......#",
        "#########",
        "#@#######",
    }));
    g.run(1);
    g.hub().array2D.set(5, 3, PlrCell::Empty);
    g.run(kLongRun);
    EXPECT_EQ(stateAt(g, 5, 3), "WaterTech");
    EXPECT_EQ(stateAt(g, 5, 2), "WaterFall");
    for (int x = 6; x <= 7; ++x) EXPECT_EQ(stateAt(g, x, 2), "WaterUp") << x;
    EXPECT_EQ(g.at(8, 2), PlrCell::WaterEndMark);
}

// The end of a spread is marked on a bare obstacle only; an object there keeps its code, so
// the player can still move, soil can still be dug, a stone or box still answers its rules.
TEST(WaterSpread, EndMarkLeavesObjectsAhead) {
    struct Case {
        char obstacle;
        PlrCell after;
    };
    const Case kCases[] = {
        {'#', PlrCell::WaterEndMark}, {'O', PlrCell::Stone}, {':', PlrCell::Soil},
        {'x', PlrCell::Box},          {'@', PlrCell::Player},
    };
    for (const Case& c : kCases) {
        for (std::uint32_t seed : {0u, 1u, 2u}) {
            SCOPED_TRACE(std::string(1, c.obstacle) + ", order " + std::to_string(seed));
            Picture p = {
                "#########",
                "#M#######",
                "##......#",
                "#########",
                "#@#######",
            };
            p[2][6] = c.obstacle;
            if (c.obstacle == '@') p[4][1] = '#';
            CheckpointGame g(level(p));
            order(g, seed);
            g.run(2);
            g.hub().array2D.set(2, 3, PlrCell::Empty);
            g.run(kLongRun);
            EXPECT_EQ(g.picture(0, 2, 9, 1), Picture{std::string("##|)))") + (c.obstacle == '#' ? 'E' : c.obstacle) + ".#"});
            EXPECT_EQ(g.at(6, 2), c.after);
        }
    }
}

// The player may walk into falling or flowing water. While he stands there the spreading cell
// behind him leaves him his code; once he has left, the emptied cell fills again with the one
// water object it already has, and a cell with none gets a new one.
TEST(WaterSpread, PlayerWalksThroughWaterAndTheCellFillsBehindHim) {
    // Two spreading cells behind a cell of falling water that has done its fall, the player
    // beside it.
    CheckpointLevel l = level({
        "##########",
        "##....@..#",
        "##########",
    });
    for (int x = 3; x <= 5; ++x) {
        sf::Json fields = {{"brd", "Player"}};
        if (x == 5) fields["fj"] = false;
        l.objects.push_back({{"name", "w" + std::to_string(x)},
                             {"position", {x, 1, -5}},
                             {"animator", "water"},
                             {"behaviours", {{{"type", "WaterScript"}, {"fields", fields}}}}});
    }
    CheckpointGame g(l);
    g.hub().array2D.set(3, 1, PlrCell::SpreadingWaterRight);
    g.hub().array2D.set(4, 1, PlrCell::SpreadingWaterRight);
    g.hub().array2D.set(5, 1, PlrCell::FallingWater);
    g.run(10);
    EXPECT_EQ(g.picture(0, 1, 10, 1), Picture{"##.))|@..#"});

    step(g, "a");   // into the falling water
    ASSERT_EQ(g.hub().cellX(), 5);
    g.run(30);
    EXPECT_EQ(g.picture(0, 1, 10, 1), Picture{"##.))@...#"});

    step(g, "d");   // back out: the cell he leaves fills again, with the object it has
    g.run(10);
    EXPECT_EQ(g.picture(0, 1, 10, 1), Picture{"##.)))@..#"});
    EXPECT_EQ(waters(g).size(), 3u);
    expectOneObjectPerWaterCell(g);

    step(g, "d");   // on: the next cell gets a new water object
    g.run(30);
    EXPECT_EQ(g.picture(0, 1, 10, 1), Picture{"##.))))@.#"});
    EXPECT_EQ(waters(g).size(), 4u);
    expectOneObjectPerWaterCell(g);

    step(g, "d");   // the water behind him never took his cell: he walks on
    g.run(10);
    EXPECT_EQ(g.picture(0, 1, 10, 1), Picture{"##.)))))@#"});
    expectOneObjectPerWaterCell(g);
}

// ---- missing scene data -----------------------------------------------------------------------

TEST(WaterSceneData, WithoutAnAnimatorADrainEndsAtOnceAndSaysSoOnce) {
    CheckpointLevel l = level({
        "######",
        "#MMM##",
        "#MMM##",
        "#@####",
        "######",
    });
    l.templates = sf::Json::array({{{"name", "plainWater"},
                                    {"behaviours", {{{"type", "WaterScript"}, {"fields", {{"brd", "Player"}}}}}}}});
    l.hubFields["mine"] = "plainWater";
    CheckpointGame g(l);
    g.run(2);
    g.hub().array2D.set(4, 2, PlrCell::Empty);
    g.run(kLongRun);
    EXPECT_EQ(g.picture(0, 0, 6, 5), (Picture{
                                          "######",
                                          "#...##",
                                          "#...=#",
                                          "#@####",
                                          "######",
                                      }));
    // One line for each water object the level made; its copies add none.
    EXPECT_EQ(warningsWith(g, "has no animator"), 6);
}

TEST(WaterSceneData, WithoutAHubLinkNothingMovesAndEachObjectSaysSoOnce) {
    CheckpointLevel l = level({
        "#####",
        "#MM##",
        "#@###",
        "#####",
    });
    l.templates = sf::Json::array({{{"name", "loneWater"},
                                    {"animator", "water"},
                                    {"behaviours", {{{"type", "WaterScript"}, {"fields", sf::Json::object()}}}}}});
    l.hubFields["mine"] = "loneWater";
    CheckpointGame g(l);
    g.hub().array2D.set(3, 2, PlrCell::Empty);
    g.run(60);
    EXPECT_EQ(g.at(2, 2), PlrCell::StillWater);
    EXPECT_EQ(g.at(3, 2), PlrCell::Empty);
    EXPECT_EQ(warningsWith(g, "no hub link"), 2);
}
