// The bear and the bat on a checkpoint board: their moves, the strike on the player, the
// hammer's confusion, death under a stone or in a spike trap, and the defeat count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "checkpoint/bat.hpp"
#include "checkpoint/bear.hpp"
#include "checkpoint/spike_trap.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// 'G' is the bear's body code. With `hubMakesBears` false the hub has no bear template, so a
// 'G' cell is only the code and the enemies standing there are placed by hand.
CheckpointLevel level(Picture picture, sf::Json objects = sf::Json::array(), bool hubMakesBears = true) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"bear_bat", "falling"};
    l.hubFields = {{"stone", "stone"}};
    if (hubMakesBears) l.hubFields["Grizz"] = "Grizz";
    l.objects = std::move(objects);
    l.legend['%'] = "25";   // the hammer's mark, for pictures
    l.legend['!'] = "68";   // an enemy's mark for a spike trap
    return l;
}

sf::Json placed(const std::string& name, const std::string& from, int x, int y, sf::Json fields = sf::Json::object()) {
    return {{"name", name},
            {"from", from},
            {"position", {x, y, -1}},
            {"behaviours", sf::Json::array({{{"fields", fields}}})}};
}

std::vector<WalkingEnemy*> enemies(CheckpointGame& g) {
    std::vector<WalkingEnemy*> out;
    for (const auto& o : g.e().objects())
        if (auto* w = o->get<WalkingEnemy>(); w && !o->removalPending()) out.push_back(w);
    return out;
}

template <class T>
T* first(CheckpointGame& g) {
    for (const auto& o : g.e().objects())
        if (auto* t = o->get<T>(); t && !o->removalPending()) return t;
    return nullptr;
}

std::string stateOf(WalkingEnemy* w) { return w->zmeianim ? w->zmeianim->currentStateName() : ""; }

bool atRest(WalkingEnemy* w) { return sf::sameSpot(w->body().position(), w->pos); }

int warningsWith(CheckpointGame& g, const std::string& part) {
    const auto& w = g.e().log().warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

float stateLength(CheckpointGame& g, const std::string& graph, const std::string& state) {
    return g.e().content().graph(graph)->state(state)->length;
}

struct DecisionCase {
    const char* name;
    const char* from;     // "Grizz" or "Bat"
    bool right;
    Picture picture;      // the enemy stands at (2, 1) or (2, 2), marked 'G'
    int x, y;             // its cell after its first decision
    bool rightAfter;
    bool walkAfter;
};

struct StrikeCase {
    const char* name;
    int life;
    bool blinking;
    KeypadDir r;
    int lifeAfter;
    const char* deathState;   // nullptr: he lives
};

struct StoneCase {
    const char* name;
    const char* from;
    float delay;   // from entering the cell under the stone to dying
};

}  // namespace

// ---- moves ----------------------------------------------------------------------------------

// The first decision of a bear or a bat from one cell, for each kind of neighbourhood.
TEST(WalkingEnemy, FirstDecision) {
    const DecisionCase kCases[] = {
        {"bear steps ahead", "Grizz", true, {"#####", "#...#", "#.G.#", "#####"}, 3, 1, true, true},
        {"bear facing left steps left", "Grizz", false, {"#####", "#...#", "#.G.#", "#####"}, 1, 1, false, true},
        {"bear falls before stepping", "Grizz", true, {"#####", "#.G.#", "#...#", "#####"}, 2, 1, true, true},
        {"bear climbs a wall ahead", "Grizz", true, {"#####", "#...#", "#.G##", "#####"}, 2, 2, true, true},
        {"bear turns at a high wall", "Grizz", true, {"#####", "#..##", "#.G##", "#####"}, 2, 1, false, true},
        {"bear turns for a climb behind", "Grizz", true, {"#####", "#..##", "##G##", "#####"}, 2, 1, false, true},
        {"bear boxed in", "Grizz", true, {"#####", "##.##", "##G##", "#####"}, 2, 1, true, false},
        {"bat rises", "Bat", true, {"#####", "#...#", "#.G.#", "#####"}, 2, 2, true, true},
        {"bat under a ceiling steps ahead", "Bat", true, {"#####", "#.G.#", "#####"}, 3, 1, true, true},
        {"bat over air does not fall", "Bat", true, {"#####", "#.G.#", "#...#", "#####"}, 3, 2, true, true},
        {"bat turns at a wall", "Bat", true, {"#####", "#.G##", "#####"}, 2, 1, false, true},
        {"bat boxed in", "Bat", true, {"#####", "##G##", "#####"}, 2, 1, true, true},
    };
    for (const DecisionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture pic = c.picture;
        pic.insert(pic.begin(), "####@#");   // the player, out of the way
        const int startY = c.picture[c.picture.size() - 2].find('G') != std::string::npos ? 1 : 2;
        CheckpointGame g(level(pic, sf::Json::array({placed("Enemy", c.from, 2, startY, {{"right", c.right}})}), false));
        WalkingEnemy* w = first<WalkingEnemy>(g);
        ASSERT_NE(w, nullptr);
        g.run(1);
        EXPECT_EQ(w->cx(), c.x);
        EXPECT_EQ(w->cy(), c.y);
        EXPECT_EQ(w->right, c.rightAfter);
        EXPECT_EQ(w->walk, c.walkAfter);
        EXPECT_EQ(w->body().transform.scale.x < 0, c.rightAfter != c.right) << "a turn flips the picture";
        const bool moved = c.x != 2 || c.y != startY;
        EXPECT_EQ(g.at(c.x, c.y), PlrCell::Bear);
        if (moved) {
            EXPECT_EQ(g.at(2, startY), PlrCell::Empty) << "the cell it left";
        }
    }
}

// Up and across, one step at a time: the climb's flag keeps the bear from falling back into the
// cell it has just left.
TEST(Bear, ClimbsOneStepUpThenAcross) {
    CheckpointGame g(level({
        "#######",
        "#...#@#",
        "#..##.#",   // y = 2: a second step at (3, 2)
        "#G#####",   // y = 1: the first step at (2, 1)
        "#######",
    }));
    GrizzScript* bear = first<GrizzScript>(g);
    ASSERT_NE(bear, nullptr);
    std::vector<std::pair<int, int>> visited = {{1, 1}};
    for (int f = 0; f < 150; ++f) {
        g.run(1);
        if (visited.back() != std::make_pair(bear->cx(), bear->cy())) visited.emplace_back(bear->cx(), bear->cy());
    }
    const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}};
    ASSERT_GE(visited.size(), expected.size());
    EXPECT_EQ(std::vector(visited.begin(), visited.begin() + 5), expected);
}

// Boxed in, the bear idles; once a neighbouring cell frees it walks off with the walking pose.
// The bat in the same box never shows an idle pose.
TEST(WalkingEnemy, BoxedInAndFreedAgain) {
    for (const char* from : {"Grizz", "Bat"}) {
        SCOPED_TRACE(from);
        CheckpointGame g(level({"####@#", "#######", "##G#.#", "#######"}, sf::Json::array({placed("Enemy", from, 2, 1)}),
                               false));
        WalkingEnemy* w = first<WalkingEnemy>(g);
        g.run(30);
        EXPECT_EQ(w->cx(), 2);
        const bool bear = std::string(from) == "Grizz";
        EXPECT_EQ(stateOf(w), bear ? "GrizzIdle" : "GrizLetAnim");
        g.hub().array2D.set(3, 1, PlrCell::Empty);   // the wall on its right goes
        g.run(45);
        EXPECT_EQ(w->cx(), 4);
        EXPECT_EQ(stateOf(w), bear ? "GrizzWalk" : "GrizLetAnim");
        const auto plays = g.e().events().texts("anim.play");
        EXPECT_EQ(std::count(plays.begin(), plays.end(), "Enemy GrizzIdle") > 0, bear);
    }
}

// Along the bottom row of a board with no walls: the border is an obstacle like any other.
TEST(WalkingEnemy, TheBoardEdgeIsAWall) {
    Picture pic(32, std::string(32, '.'));
    pic[0][31] = '@';
    pic[1].assign(32, '#');
    pic[31][0] = 'G';
    CheckpointGame g(level(pic));
    GrizzScript* bear = first<GrizzScript>(g);
    ASSERT_NE(bear, nullptr);
    int minX = 99, maxX = -1;
    for (int f = 0; f < 40 * 60; ++f) {
        g.run(1);
        ASSERT_TRUE(PlrBoard::inside(bear->cx(), bear->cy())) << "frame " << f;
        minX = std::min(minX, bear->cx());
        maxX = std::max(maxX, bear->cx());
    }
    EXPECT_EQ(bear->cy(), 0);
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 31);
}

// ---- the strike -------------------------------------------------------------------------------

// A bear walking into the player strikes him unless he blinks, and moves into his cell in every
// case. It walks on afterwards, and the cell it leaves stays the player's; on his last life the
// bear stops in his cell for good.
TEST(Bear, StrikesThePlayerItWalksInto) {
    const StrikeCase kCases[] = {
        {"three lives", 3, false, KeypadDir::None, 2, nullptr},
        {"blinking", 1, true, KeypadDir::None, 1, nullptr},
        {"last life", 1, false, KeypadDir::None, 0, "DieEnemyRight"},
        {"last life after a step left", 1, false, KeypadDir::Left, 0, "DieEnemyLeft"},
    };
    for (const StrikeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level({"#####", "#G@##", "#####"}));
        GrizzScript* bear = first<GrizzScript>(g);
        plrScrpt& hub = g.hub();
        hub.life = c.life;
        hub.mig = c.blinking;
        hub.r = c.r;
        g.run(2);
        EXPECT_EQ(bear->cx(), 2) << "moved into his cell";
        EXPECT_EQ(g.at(2, 1), PlrCell::Player);
        EXPECT_EQ(g.at(1, 1), PlrCell::Empty);
        EXPECT_EQ(hub.life, c.lifeAfter);
        EXPECT_TRUE(hub.mig);
        const auto plays = g.e().events().texts("anim.play");
        for (const char* hit : {"Player plrHitStone", "Player HimOzog", "Player Ozog"})
            EXPECT_EQ(std::count(plays.begin(), plays.end(), hit), 0) << "an enemy plays no hit state";
        g.run(48);
        if (c.deathState) {
            EXPECT_EQ(hub.anim->currentStateName(), c.deathState);
            EXPECT_TRUE(g.e().events().has("panel", "show LosePanel"));
            EXPECT_FALSE(hub.almove);
            EXPECT_FALSE(bear->zmalmove);
            g.run(300);
            EXPECT_EQ(first<GrizzScript>(g), bear) << "a bear that has killed stays";
            EXPECT_EQ(bear->cx(), 2);
            EXPECT_EQ(stateOf(bear), "GrizzWalk") << "and plays no death";
            EXPECT_EQ(plrScrpt::grzdefcount, 1);
        } else {
            EXPECT_FALSE(g.e().events().has("panel", "show LosePanel"));
            EXPECT_EQ(bear->cx(), 1) << "turned at the wall and walked back";
            EXPECT_EQ(g.at(2, 1), PlrCell::Player) << "the cell it left is still his";
            EXPECT_EQ(g.at(1, 1), PlrCell::Bear);
        }
    }
}

// ---- the hammer --------------------------------------------------------------------------------

// The hammer's mark stops the bear for the length of its confusion; then the cell is the bear's
// again and it walks on. A player who has stepped into the marked cell keeps it.
TEST(Bear, ConfusedByTheHammer) {
    for (bool playerStepsIn : {false, true}) {
        SCOPED_TRACE(playerStepsIn ? "the player steps into the marked cell" : "the player stays");
        CheckpointGame g(level({
            "######",
            "##@###",
            "##G..#",
            "######",
        }));
        GrizzScript* bear = first<GrizzScript>(g);
        plrScrpt& hub = g.hub();
        hub.hammer = true;
        g.hold("s");
        g.run(1);
        ASSERT_EQ(g.at(2, 1), PlrCell::HitMark) << "the hammer marked the bear before it moved";
        EXPECT_FALSE(bear->zmalmove);
        g.release("s");
        hub.hammer = false;
        g.run(2);
        EXPECT_EQ(stateOf(bear), "GrizzConfuse");
        if (playerStepsIn) {
            g.hold("s");
            g.run(40);
            g.release("s");
            ASSERT_EQ(hub.cellY(), 1);
        }
        const int confusedFrames = int(stateLength(g, "Grizz", "GrizzConfuse") / kDt);
        int waited = 3 + (playerStepsIn ? 40 : 0);
        while (!bear->zmalmove && waited < 600) {
            EXPECT_EQ(bear->cx(), 2);
            g.run(1);
            ++waited;
        }
        EXPECT_NEAR(waited, confusedFrames, 4) << "it stays confused as long as its animation plays";
        EXPECT_EQ(g.at(2, 1), playerStepsIn ? PlrCell::Player : PlrCell::Bear);
        g.run(10);
        EXPECT_EQ(bear->cx(), 3) << "walks on";
        EXPECT_EQ(g.at(3, 1), PlrCell::Bear);
        EXPECT_EQ(g.at(2, 1), playerStepsIn ? PlrCell::Player : PlrCell::Empty);
    }
}

// ---- deaths -------------------------------------------------------------------------------------

// An enemy walking into a spike trap marks it; the trap writes its code back and the enemy dies
// there, even while still gliding in, whichever of the two runs first in a frame. The trap stays.
TEST(WalkingEnemy, DiesInASpikeTrap) {
    for (const char* from : {"Grizz", "Bat"}) {
        for (std::uint32_t seed : {0u, 5u, 17u}) {
            SCOPED_TRACE(std::string(from) + " seed " + std::to_string(seed));
            CheckpointLevel l = level({"####@#", "######", "#G.^.#", "######"},
                                      sf::Json::array({placed("Enemy", from, 1, 1)}), false);
            l.include.push_back("trap_knight");
            l.hubFields["szhip"] = "szhip";
            CheckpointGame g(l);
            if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
            const int countBefore = plrScrpt::grzdefcount;
            WalkingEnemy* w = first<WalkingEnemy>(g);
            int f = 0;
            while (w->cx() != 3 && f++ < 120) g.run(1);
            ASSERT_EQ(w->cx(), 3);
            EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
            g.run(2);
            EXPECT_FALSE(w->zmalmove);
            EXPECT_FALSE(atRest(w)) << "it dies on the way in";
            EXPECT_EQ(stateOf(w), "dieanim");
            EXPECT_EQ(g.at(3, 1), PlrCell::SpikeTrap);
            const auto plays = g.e().events().texts("anim.play");
            EXPECT_EQ(std::count_if(plays.begin(), plays.end(),
                                    [](const std::string& p) { return p.ends_with(" SzhipHit"); }),
                      1)
                << "the trap answered the mark";
            g.run(int(stateLength(g, from, "dieanim") / kDt) + 3);
            EXPECT_EQ(first<WalkingEnemy>(g), nullptr) << "removed once its death has played";
            EXPECT_EQ(g.at(3, 1), PlrCell::SpikeTrap);
            EXPECT_NE(first<szhipScript>(g), nullptr) << "the trap stays";
            EXPECT_EQ(plrScrpt::grzdefcount, countBefore - 1);
        }
    }
}

// A stone standing on a bear kills it and falls into its cell. Bear and bat both lower the
// defeat count, so one of each leaves it at -1.
TEST(WalkingEnemy, StonesKillAndEveryDeathCounts) {
    CheckpointGame g(level(
        {
            "#######",
            "#@#O#O#",   // y = 2: stones over the bear and over the bat
            "###G#.#",   // y = 1: the bear at (3, 1), the bat at (5, 1)
            "#######",
        },
        sf::Json::array({placed("Bat", "Bat", 5, 1)})));
    g.hub().array2D.set(5, 1, PlrCell::Bear);   // level data: the bat's cell holds the body code
    EXPECT_EQ(plrScrpt::grzdefcount, 1) << "the bear is counted at load, the bat is not";
    g.run(2);
    for (WalkingEnemy* w : enemies(g)) EXPECT_FALSE(w->zmalmove);
    g.run(60);
    EXPECT_TRUE(enemies(g).empty());
    EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(5, 1), PlrCell::Stone);
    EXPECT_EQ(plrScrpt::grzdefcount, -1);
}

// Under the stone the player holds up: the bat dies as soon as it is in the cell, the bear only
// once it has arrived. The player's cell stays his, so the stone stays up.
TEST(WalkingEnemy, AStoneAboveKillsTheBatAtOnceAndTheBearAtRest) {
    const StoneCase kCases[] = {{"bear", "Grizz", 0.5f}, {"bat", "Bat", 0.0f}};
    for (const StoneCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level({"######", "###O##", "#.G@.#", "######"}, sf::Json::array({placed("Enemy", c.from, 2, 1)}),
                               false));
        g.hub().mig = true;   // blinking: spared
        g.hub().pressedSpaceTime = 1e6f;
        WalkingEnemy* w = first<WalkingEnemy>(g);
        g.run(1);
        ASSERT_EQ(w->cx(), 3) << "went into the player's cell";
        const float entered = g.e().time();
        while (w->zmalmove && g.e().time() < 3) g.run(1);
        EXPECT_NEAR(g.e().time() - entered, c.delay, 3 * kDt);
        g.run(60);
        EXPECT_TRUE(enemies(g).empty());
        EXPECT_EQ(g.at(3, 1), PlrCell::Player);
        EXPECT_EQ(g.at(3, 2), PlrCell::Stone);
        EXPECT_EQ(g.hub().life, 3);
    }
}

// ---- the board stays true ------------------------------------------------------------------

// Bears and a bat in a room with a blinking player in their way, in any frame order: every body
// code belongs to an enemy standing there, each enemy's cell shows it or the player, and the
// player's code is never lost.
TEST(WalkingEnemy, BoardMatchesTheEnemiesInAnyFrameOrder) {
    for (std::uint32_t seed : {0u, 3u, 11u, 29u}) {
        SCOPED_TRACE(seed);
        CheckpointGame g(level(
            {
                "##########",
                "#........#",
                "#..#.....#",
                "#..#..#..#",
                "#G...@#G.#",
                "##########",
            },
            sf::Json::array({placed("Bat", "Bat", 4, 2)})));
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.hub().mig = true;
        g.hub().pressedSpaceTime = 1e6f;
        g.run(2);
        for (int f = 0; f < 20 * 60; ++f) {
            g.run(1);
            std::vector<WalkingEnemy*> all = enemies(g);
            ASSERT_EQ(all.size(), 3u);
            int players = 0, bears = 0;
            for (int x = 0; x < 10; ++x)
                for (int y = 0; y < 6; ++y) {
                    players += g.at(x, y) == PlrCell::Player;
                    if (g.at(x, y) != PlrCell::Bear) continue;
                    ++bears;
                    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](WalkingEnemy* w) { return w->cx() == x && w->cy() == y; }))
                        << "a body code with no enemy at (" << x << ", " << y << ") on frame " << f;
                }
            ASSERT_EQ(players, 1) << "frame " << f;
            for (WalkingEnemy* w : all) {
                const PlrCell here = g.at(w->cx(), w->cy());
                EXPECT_TRUE(here == PlrCell::Bear || here == PlrCell::Player) << "frame " << f;
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// ---- scene data in error -------------------------------------------------------------------------

// An enemy without an animator dies and ends its confusion at once; one without a hub link does
// nothing. Each says so once.
TEST(WalkingEnemy, MissingAnimatorOrHub) {
    {
        CheckpointLevel l = level({"#####", "#@#O#", "###G#", "#####"});
        l.templates = sf::Json::array(
            {{{"name", "plainGrizz"},
              {"sprite", "grizz"},
              {"behaviours", {{{"type", "GrizzScript"}, {"fields", {{"brd", "Player"}, {"losepanel", "LosePanel"}}}}}}}});
        l.hubFields["Grizz"] = "plainGrizz";
        CheckpointGame g(l);
        EXPECT_EQ(plrScrpt::grzdefcount, 1);
        g.run(2);
        EXPECT_TRUE(enemies(g).empty()) << "dead at once under the stone";
        EXPECT_EQ(plrScrpt::grzdefcount, 0);
        g.run(30);
        EXPECT_EQ(g.at(3, 1), PlrCell::Stone);
        EXPECT_EQ(warningsWith(g, "has no animator"), 1);
    }
    {
        CheckpointLevel l = level({"######", "##@###", "##G..#", "######"});
        l.templates = sf::Json::array(
            {{{"name", "plainGrizz"},
              {"sprite", "grizz"},
              {"behaviours", {{{"type", "GrizzScript"}, {"fields", {{"brd", "Player"}, {"losepanel", "LosePanel"}}}}}}}});
        l.hubFields["Grizz"] = "plainGrizz";
        CheckpointGame g(l);
        g.hub().hammer = true;
        g.hold("s");
        g.run(1);
        g.release("s");
        EXPECT_EQ(g.at(2, 1), PlrCell::Bear) << "the confusion ended in the frame it began";
        EXPECT_TRUE(first<GrizzScript>(g)->zmalmove);
    }
    {
        CheckpointLevel l = level({"#####", "#@.G.", "#####"});
        l.templates = sf::Json::array({{{"name", "lostGrizz"}, {"behaviours", {{{"type", "GrizzScript"}}}}}});
        l.hubFields["Grizz"] = "lostGrizz";
        CheckpointGame g(l);
        g.run(120);
        EXPECT_EQ(first<GrizzScript>(g)->cx(), 3);
        EXPECT_EQ(g.at(3, 1), PlrCell::Bear);
        EXPECT_EQ(warningsWith(g, "has no hub link"), 1);
    }
}
