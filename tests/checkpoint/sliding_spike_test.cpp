// Sliding spikes: the half-second wait, the fall before the slide, the strikes on the player,
// the hook, and what stops them. Most scenes run for both kinds: the right spike's board is the
// left spike's picture mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "checkpoint/sliding_spike.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kCell = 1.0f / 6.0f;   // one cell of glide at the hub's speed

CheckpointLevel level(Picture picture, sf::Json objects = sf::Json::array()) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"spikes"};
    l.hubFields = {{"shipleft", "shipleft"}, {"shipright", "shipright"}};
    l.objects = std::move(objects);
    return l;
}

// Which kind a scene runs with. Pictures are drawn for the left spike; the right one gets them
// mirrored, its cells at mirrored x.
struct Kind {
    const char* name;
    bool right;
    PlrCell code() const { return right ? PlrCell::SpikeRight : PlrCell::SpikeLeft; }
    const char* slideKey() const { return right ? "d" : "a"; }   // toward where it slides
    const char* backKey() const { return right ? "a" : "d"; }
    Picture draw(Picture p) const {
        if (!right) return p;
        for (auto& row : p) {
            std::reverse(row.begin(), row.end());
            for (char& c : row) c = c == '<' ? '>' : c == '>' ? '<' : c;
        }
        return p;
    }
    int x(int leftX, int width) const { return right ? width - 1 - leftX : leftX; }
};
const Kind kLeft{"ShipLeft", false};
const Kind kRight{"ShipRight", true};
const Kind kBoth[] = {kLeft, kRight};

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

// The one cell of row `y` holding `code`, or -1.
int cellInRow(CheckpointGame& g, PlrCell code, int y) {
    int found = -1;
    for (int x = 0; x < 32; ++x)
        if (g.at(x, y) == code) found = found < 0 ? x : -2;
    return found;
}

bool played(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return std::find(p.begin(), p.end(), what) != p.end();
}

int warningsWith(CheckpointGame& g, const std::string& part) {
    const auto& w = g.e().log().warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

// Runs until `done` holds (at most `limit` frames); the time it first held, or -1.
template <class F>
float runUntil(CheckpointGame& g, F done, int limit = 600) {
    for (int f = 0; f < limit; ++f) {
        g.run(1, kDt);
        if (done()) return g.e().time();
    }
    return -1;
}

void tap(CheckpointGame& g, const std::string& key) {
    g.hold(key);
    g.run(1, kDt);
    g.release(key);
}

}  // namespace

// ---- the wait and the slide ---------------------------------------------------------------------

TEST(SlidingSpike, NewSpikeWaitsHalfASecondThenMovesOnFromCellToCell) {
    // The player sits in a pocket of his own; the spike has a corridor of four cells.
    const Picture corridor = {
        "#########",
        "#@#....<#",
        "#########",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(corridor)));
        std::vector<std::pair<float, int>> moves;   // time, the cell it moved into
        int at = cellInRow(g, kind.code(), 1);
        ASSERT_EQ(at, kind.x(7, 9));
        for (int f = 0; f < 180; ++f) {
            g.run(1, kDt);
            ASSERT_EQ(count(g, kind.code()), 1) << "one spike, one code, at " << g.e().time() << " s";
            const int now = cellInRow(g, kind.code(), 1);
            if (now != at) moves.push_back({g.e().time(), now});
            at = now;
        }
        ASSERT_EQ(moves.size(), 4u);
        EXPECT_GE(moves[0].first, 0.5f);
        EXPECT_LE(moves[0].first, 0.5f + 3 * kDt);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].second, kind.x(6 - int(i), 9));
            if (i) {
                EXPECT_NEAR(moves[i].first - moves[i - 1].first, kCell, 1.5f * kDt) << "no wait between cells";
            }
        }
        EXPECT_EQ(g.at(kind.x(7, 9), 1), PlrCell::Empty);
        EXPECT_EQ(g.hub().life, 3);
        EXPECT_EQ(g.at(kind.x(1, 9), 1), PlrCell::Player);
    }
}

TEST(SlidingSpike, FallsBeforeItSlides) {
    const Picture shaft = {
        "######",
        "#..<.#",   // y = 4: its way ahead is open too
        "###.##",
        "###.##",
        "#@#.##",   // y = 1: it ends here, shut in below and ahead
        "######",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(shaft)));
        g.run(150, kDt);
        EXPECT_EQ(g.at(kind.x(3, 6), 1), kind.code());
        EXPECT_EQ(count(g, kind.code()), 1);
        EXPECT_EQ(g.at(kind.x(2, 6), 4), PlrCell::Empty);
    }
}

// A way that frees just after the spike has stopped costs it the whole wait: the wait asked for
// on its way in is spent and does not count for the next one.
TEST(SlidingSpike, StoppedSpikeWaitsAgainOnceAWayFrees) {
    const Picture corridor = {
        "#######",
        "#@##.<#",   // the spike moves one cell, then the wall at x = 3 stops it
        "#######",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(corridor)));
        const int wallX = kind.x(3, 7), stopX = kind.x(4, 7);
        const float arrived = runUntil(g, [&] { return g.at(stopX, 1) == kind.code(); });
        ASSERT_GT(arrived, 0);
        g.run(12, kDt);   // it comes to rest and stops
        g.hub().array2D.set(wallX, 1, PlrCell::Empty);
        const float freed = g.e().time();
        const float moved = runUntil(g, [&] { return g.at(wallX, 1) == kind.code(); });
        ASSERT_GT(moved, 0);
        EXPECT_GE(moved - freed, 0.5f);
        EXPECT_LE(moved - freed, 0.5f + 3 * kDt);
    }
}

// ---- what stops it --------------------------------------------------------------------------------

TEST(SlidingSpike, ClosedCellsStopItForGood) {
    // In the cell ahead: codes no spike enters (their templates are not linked, so nothing moves).
    const std::vector<std::pair<const char*, char>> obstacles = {
        {"wall", '#'}, {"box", 'x'}, {"diamond", '*'}, {"soil", ':'}, {"save point", 'S'},
        {"chest", 'C'}, {"mine sideways", 'M'}, {"stone", 'O'}, {"spike trap", '^'}, {"spike", '<'}};
    for (const Kind& kind : kBoth) {
        for (const auto& [what, c] : obstacles) {
            SCOPED_TRACE(std::string(kind.name) + " before " + what);
            Picture room = {"######", "#@#?<#", "######"};
            room[1][3] = c;
            CheckpointGame g(level(kind.draw(room)));
            const PlrCell before = g.at(kind.x(3, 6), 1);
            g.run(120, kDt);
            EXPECT_EQ(g.at(kind.x(4, 6), 1), kind.code());
            EXPECT_EQ(g.at(kind.x(3, 6), 1), before);
            EXPECT_EQ(count(g, kind.code()), c == '<' ? 2 : 1);
            for (const auto& o : g.e().objects()) {
                if (auto* s = o->get<ShipLeft>()) {
                    EXPECT_FALSE(s->waiting());
                }
                if (auto* s = o->get<ShipRight>()) {
                    EXPECT_FALSE(s->waiting());
                }
            }
        }
    }
}

TEST(SlidingSpike, AtTheBoardEdgeItStopsAndWritesNothingOutside) {
    // A left spike in the first column and a right spike in the last, five cells up: both fall
    // to the bottom row and stay there, the border beside and below them shut. The player
    // stands on a ledge out of their way.
    Picture board(6, std::string(32, '.'));
    board[0][0] = '<';
    board[0][31] = '>';
    board[1][3] = '@';
    board[2] = "..###" + std::string(27, '.');
    CheckpointGame g(level(board));
    g.run(240, kDt);
    EXPECT_EQ(g.at(0, 0), PlrCell::SpikeLeft);
    EXPECT_EQ(g.at(31, 0), PlrCell::SpikeRight);
    EXPECT_EQ(count(g, PlrCell::SpikeLeft), 1);
    EXPECT_EQ(count(g, PlrCell::SpikeRight), 1);
}

// The left spike drops through mines, still water (both 11) and the reserved code 17, writing
// over them; the right one takes them as ground.
TEST(SlidingSpike, OnlyTheLeftSpikeDropsThroughMinesAndStillWater) {
    struct Case {
        const char* name;
        Picture picture;
        PlrCell underneath;   // what (2, 1) is set to before the first frame
        PlrCell endBelow;     // what (2, 1) holds after 2 s
        PlrCell endAbove;     // what (2, 2) holds after 2 s
    };
    const std::vector<Case> cases = {
        {"left on a mine, its left open", {"####", "#.<#", "##.#", "####"}, PlrCell::Mine, PlrCell::SpikeLeft, PlrCell::Empty},
        {"left on code 17, its left open", {"####", "#.<#", "##.#", "####"}, PlrCell::Reserved17, PlrCell::SpikeLeft,
         PlrCell::Empty},
        // The stop test sees no open way and keeps the count at 0, so the wait never ends.
        {"left on a mine, its left shut", {"####", "##<#", "##.#", "####"}, PlrCell::Mine, PlrCell::Mine,
         PlrCell::SpikeLeft},
        {"right on a mine, its right open", {"#####", "#.>.#", "##.##", "#####"}, PlrCell::Mine, PlrCell::Mine,
         PlrCell::Empty},
        {"right on code 17", {"#####", "#.>.#", "##.##", "#####"}, PlrCell::Reserved17, PlrCell::Reserved17,
         PlrCell::Empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture));
        g.hub().array2D.set(2, 1, c.underneath);
        g.run(120, kDt);
        EXPECT_EQ(g.at(2, 1), c.endBelow);
        EXPECT_EQ(g.at(2, 2), c.endAbove);
        if (c.endAbove == PlrCell::Empty && c.endBelow != PlrCell::SpikeLeft) {
            EXPECT_EQ(g.at(3, 2), PlrCell::SpikeRight) << "slid over it instead";
        }
    }
}

// ---- striking the player ---------------------------------------------------------------------------

TEST(SlidingSpike, MovingIntoThePlayerStrikesUnlessHeBlinksAndTakesHisCellAllTheSame) {
    const Picture corridor = {
        "#######",
        "#@...<#",
        "#######",
    };
    for (const Kind& kind : kBoth) {
        for (bool blinking : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (blinking ? ", blinking" : ", not blinking"));
            CheckpointGame g(level(kind.draw(corridor)));
            const int px = kind.x(1, 7);
            if (blinking) g.hub().mig = true;   // since time 0: the blink lasts past the spike's arrival
            const float hit = runUntil(g, [&] { return g.at(px, 1) != PlrCell::Player; });
            ASSERT_GT(hit, 0);
            ASSERT_LT(hit, 2.0f);
            EXPECT_EQ(g.at(px, 1), kind.code()) << "the spike writes its code over his cell";
            EXPECT_EQ(g.hub().life, blinking ? 3 : 2);
            EXPECT_TRUE(g.hub().mig);
            if (!blinking) {
                EXPECT_FLOAT_EQ(g.hub().pressedSpaceTime, hit);
            }
            g.run(2, kDt);
            for (const char* state : {"Player plrHitStone", "Player HimOzog", "Player Ozog"})
                EXPECT_FALSE(played(g, state)) << "the enemy form plays no hit state";
            EXPECT_TRUE(g.hub().almove);
        }
    }
}

TEST(SlidingSpike, SteppingOntoARestingSpikeStrikesAtOnceUnlessBlinking) {
    const Picture pocket = {
        "#####",
        "##<@#",
        "#####",
    };
    for (const Kind& kind : kBoth) {
        for (bool blinking : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (blinking ? ", blinking" : ", not blinking"));
            CheckpointGame g(level(kind.draw(pocket)));
            g.run(40, kDt);   // long past a wait: the spike is stopped for good
            if (blinking) {
                g.hub().mig = true;
                g.hub().pressedSpaceTime = g.e().time();
            }
            tap(g, kind.slideKey());
            EXPECT_EQ(g.at(kind.x(2, 5), 1), PlrCell::Player);
            EXPECT_EQ(g.hub().life, blinking ? 3 : 2) << "struck in the frame of the step";
            g.run(60, kDt);
            EXPECT_EQ(g.hub().life, blinking ? 3 : 2) << "once only while he blinks";
        }
    }
}

// The cell of a player who has stepped onto a spike stays his when the spike moves off.
TEST(SlidingSpike, LeavingThePlayerWhoSteppedOnItKeepsHisCode) {
    const Picture room = {
        "######",
        "##.<@#",
        "######",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(room)));
        tap(g, kind.slideKey());   // onto the spike while it still waits
        EXPECT_EQ(g.hub().life, 2);
        const float left = runUntil(g, [&] { return g.at(kind.x(2, 6), 1) == kind.code(); });
        ASSERT_GT(left, 0);
        EXPECT_EQ(g.at(kind.x(3, 6), 1), PlrCell::Player);
        EXPECT_EQ(count(g, PlrCell::Player), 1);
        EXPECT_EQ(g.hub().life, 2);
    }
}

TEST(SlidingSpike, KillsOnTheLastLifeByTheLastStepAndSlidesOn) {
    struct Case {
        const Kind* kind;
        KeypadDir r;
        const char* death;
    };
    const Case cases[] = {{&kLeft, KeypadDir::None, "Player DieEnemyRight"},
                          {&kLeft, KeypadDir::Left, "Player DieEnemyLeft"},
                          {&kRight, KeypadDir::Right, "Player DieEnemyRight"},
                          {&kRight, KeypadDir::Left, "Player DieEnemyLeft"}};
    const Picture corridor = {
        "########",
        "#..@..<#",
        "########",
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind->name) + " " + c.death);
        CheckpointLevel l = level(c.kind->draw(corridor));
        CheckpointGame g(l);
        g.hub().life = 1;
        g.hub().r = c.r;
        const int px = c.kind->x(3, 8);
        ASSERT_GT(runUntil(g, [&] { return g.hub().dead; }), 0);
        EXPECT_EQ(g.at(px, 1), c.kind->code());
        EXPECT_FALSE(g.hub().almove);
        EXPECT_TRUE(g.e().events().has("panel", "show LosePanel"));
        g.run(2, kDt);
        EXPECT_TRUE(played(g, c.death));
        // It slides on over the dead player's cell to the end of the corridor.
        g.run(90, kDt);
        EXPECT_EQ(g.at(c.kind->x(1, 8), 1), c.kind->code());
        EXPECT_EQ(g.at(px, 1), PlrCell::Empty);
        EXPECT_EQ(g.hub().life, 0) << "a dead player is struck no more";
        EXPECT_FALSE(g.hub().almove);
    }
}

// Two spikes reach the player in the same frame, one from each side: whichever runs first
// strikes and takes his cell, the other finds it shut and stops.
TEST(SlidingSpike, TwoSpikesArrivingTogetherTakeOneLifeInAnyOrder) {
    const Picture corridor = {
        "#######",
        "#>.@.<#",
        "#######",
    };
    for (std::uint32_t seed : {0u, 1u, 7u, 23u, 99u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CheckpointGame g(level(corridor));
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        ASSERT_GT(runUntil(g, [&] { return g.at(3, 1) != PlrCell::Player; }), 0);
        g.run(60, kDt);
        EXPECT_EQ(g.hub().life, 2);
        EXPECT_EQ(count(g, PlrCell::SpikeLeft), 1);
        EXPECT_EQ(count(g, PlrCell::SpikeRight), 1);
        const bool leftCame = g.at(3, 1) == PlrCell::SpikeLeft;
        EXPECT_TRUE(leftCame || g.at(3, 1) == PlrCell::SpikeRight);
        EXPECT_EQ(g.at(leftCame ? 2 : 4, 1), leftCame ? PlrCell::SpikeRight : PlrCell::SpikeLeft)
            << "the other stays one cell short";
    }
}

// ---- the hook ------------------------------------------------------------------------------------------

TEST(SlidingSpike, HookPullsItOneCellAndItSlidesBackAfterTheWait) {
    const Picture room = {
        "######",
        "##<.@#",
        "######",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(room)));
        g.run(40, kDt);   // stopped
        g.hub().cruck = true;
        tap(g, kind.slideKey());   // the player looks toward the spike
        g.hub().cruck = false;
        const float pulled = runUntil(g, [&] { return g.at(kind.x(3, 6), 1) == kind.code(); }, 3);
        ASSERT_GT(pulled, 0) << "it answers the mark at once";
        EXPECT_EQ(g.at(kind.x(2, 6), 1), PlrCell::Empty);
        EXPECT_EQ(count(g, kind.code()), 1);
        const float back = runUntil(g, [&] { return g.at(kind.x(2, 6), 1) == kind.code(); });
        ASSERT_GT(back, 0);
        EXPECT_GE(back - pulled, 0.5f);
        EXPECT_LE(back - pulled, 0.5f + kCell + 3 * kDt);
        EXPECT_EQ(g.at(kind.x(3, 6), 1), PlrCell::Empty);
        EXPECT_EQ(g.hub().life, 3) << "pulled up beside him, it still points away";
    }
}

TEST(SlidingSpike, HookedOverAnOpenCellItFalls) {
    const Picture room = {
        "######",
        "##<.@#",
        "###.##",
        "######",
    };
    for (const Kind& kind : kBoth) {
        SCOPED_TRACE(kind.name);
        CheckpointGame g(level(kind.draw(room)));
        g.run(40, kDt);
        g.hub().cruck = true;
        tap(g, kind.slideKey());
        g.hub().cruck = false;
        g.run(90, kDt);
        EXPECT_EQ(g.at(kind.x(3, 6), 1), kind.code());
        EXPECT_EQ(g.at(kind.x(3, 6), 2), PlrCell::Empty);
        EXPECT_EQ(g.at(kind.x(2, 6), 2), PlrCell::Empty);
    }
}

// ---- scene data ----------------------------------------------------------------------------------------

TEST(SlidingSpike, WithoutAHubLinkItDoesNothingAndSaysSoOnce) {
    sf::Json spike = {{"name", "Loose spike"},
                      {"position", {3, 2, -5}},
                      {"behaviours", sf::Json::array({{{"type", "ShipLeft"}, {"fields", {{"brd", nullptr}}}}})}};
    CheckpointGame g(level({"#####", "#...#", "#@..#", "#####"}, sf::Json::array({spike})));
    g.run(90, kDt);
    EXPECT_EQ(warningsWith(g, "Loose spike"), 1);
    EXPECT_EQ(g.e().find("Loose spike")->position().y, 2.0f);
}

TEST(SlidingSpike, ScenePlacedSpikeMovesFromWhereItStands) {
    // A copy of the template placed by hand: its cell holds what the level data put there until
    // it first moves.
    sf::Json spike = {{"name", "Hand spike"}, {"from", "shipright"}, {"position", {2, 2, -5}}};
    CheckpointGame g(level({"######", "#....#", "#@...#", "######"}, sf::Json::array({spike})));
    EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    g.run(150, kDt);
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    EXPECT_EQ(g.at(4, 1), PlrCell::SpikeRight) << "fell one cell, then slid to the wall";
    EXPECT_EQ(count(g, PlrCell::SpikeRight), 1);
    auto* s = g.e().find("Hand spike")->get<ShipRight>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->moves(), 0) << "stopped";
    EXPECT_FALSE(s->waiting());
}
