#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "checkpoint/snake.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// 'h' 'H' 'v' 'V' are the four snakes in the default legend; these show marks in pictures.
CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"snakes", "falling"};
    l.hubFields = {{"zmei_7", "zmei_7"}, {"defzmei_7", "defzmei_7"}, {"zmei_8", "zmei_8"},
                   {"defzmei_8", "defzmei_8"}, {"stone", "stone"}};
    l.legend['%'] = "25";   // hit mark
    l.legend['!'] = "68";   // trap hit mark
    l.legend['$'] = "59";   // destroy mark
    l.legend['{'] = "84";   // hook: move left
    l.legend['}'] = "86";   // hook: move right
    return l;
}

std::vector<SnakeBody*> snakes(CheckpointGame& g) {
    std::vector<SnakeBody*> out;
    for (const auto& o : g.e().objects())
        if (auto* s = o->get<SnakeBody>(); s && !o->removalPending()) out.push_back(s);
    return out;
}

SnakeBody& theSnake(CheckpointGame& g) {
    auto all = snakes(g);
    if (all.size() != 1) throw std::runtime_error("expected one snake, found " + std::to_string(all.size()));
    return *all.front();
}

int plays(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return int(std::count(p.begin(), p.end(), what));
}

int count(CheckpointGame& g, PlrCell code) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == code;
    return n;
}

struct Kind {
    const char* name;   // the template, which names the snake's object
    char glyph;
    PlrCell code;
    bool vertical;
    bool counted;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

const Kind kZmei7{"zmei_7", 'h', PlrCell::HorizontalSnake, false, false};
const Kind kZmei7Def{"defzmei_7", 'H', PlrCell::ArenaHorizontalSnake, false, true};
const Kind kZmei8{"zmei_8", 'v', PlrCell::VerticalSnake, true, false};
const Kind kZmei8Def{"defzmei_8", 'V', PlrCell::ArenaVerticalSnake, true, true};

std::string withGlyph(std::string row, char glyph) {
    std::replace(row.begin(), row.end(), 's', glyph);
    return row;
}

Picture withGlyph(Picture p, char glyph) {
    for (auto& row : p) row = withGlyph(row, glyph);
    return p;
}

// A corridor of six free cells along the snake's axis; the player waits in a pocket.
Picture corridor(const Kind& k) {
    if (!k.vertical) return withGlyph({"########", "#...s..#", "########", "#@######", "########"}, k.glyph);
    return withGlyph({"#####", "#.###", "#.###", "#.###", "#s###", "#.###", "#.#@#", "#####"}, k.glyph);
}

// ---- patrol ------------------------------------------------------------------------------------

class SnakePatrol : public ::testing::TestWithParam<Kind> {};

// Every kind crawls its first way to the end, turns and crawls back to the other end, one cell
// per step; its code is always in its own cell and nowhere else, and a horizontal snake's
// picture flips with each turn.
TEST_P(SnakePatrol, EndToEndWithItsCodeInItsCell) {
    const Kind& k = GetParam();
    CheckpointGame g(level(corridor(k)));
    SnakeBody& s = theSnake(g);
    const sf::SceneObject& body = s.body();
    auto axis = [&] { return k.vertical ? s.cy() : s.cx(); };
    const int start = int(k.vertical ? body.position().y : body.position().x);
    int lo = start, hi = start;
    bool loFirst = false;
    int flips = 0;
    float scale = body.transform.scale.x;
    for (int f = 0; f < 60 * 8; ++f) {
        g.run(1);
        ASSERT_EQ(count(g, k.code), 1) << "frame " << f;
        ASSERT_EQ(g.at(s.cx(), s.cy()), k.code) << "frame " << f;
        if (axis() < lo && hi == start) loFirst = true;
        lo = std::min(lo, axis());
        hi = std::max(hi, axis());
        if (body.transform.scale.x != scale) ++flips;
        scale = body.transform.scale.x;
    }
    EXPECT_TRUE(loFirst) << "the first way is left or down";
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 6);
    if (k.vertical) {
        EXPECT_EQ(flips, 0);
        EXPECT_GT(plays(g, std::string(k.name) + " SnakeYPlus"), 0);
        EXPECT_GT(plays(g, std::string(k.name) + " SnakeYMinus"), 0);
    } else {
        EXPECT_GE(flips, 2);
        EXPECT_GT(plays(g, std::string(k.name) + " SnakeNewAnimation"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SnakePatrol, ::testing::Values(kZmei7, kZmei7Def, kZmei8, kZmei8Def),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- striking the player -----------------------------------------------------------------------

struct StrikeCase {
    const char* name;
    Kind kind;
    bool blinking;
    int life;
    KeypadDir lastStep;
    int lifeAfter;
    bool inHisCellAtOnce;   // moved into his cell in the frame it met him
    const char* death;      // nullptr: he lives
};

void PrintTo(const StrikeCase& c, std::ostream* os) { *os << c.name; }

class SnakeStrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(SnakeStrike, MeetingThePlayer) {
    const StrikeCase& c = GetParam();
    // The snake starts next to the player, heading for him.
    Picture p = c.kind.vertical ? Picture{"###", "#s#", "#@#", "###"} : Picture{"#####", "#@s.#", "#####"};
    CheckpointGame g(level(withGlyph(p, c.kind.glyph)));
    plrScrpt& hub = g.hub();
    hub.mig = c.blinking;
    hub.pressedSpaceTime = 0;
    hub.life = c.life;
    hub.r = c.lastStep;
    SnakeBody& s = theSnake(g);
    const int px = hub.cellX(), py = hub.cellY();

    g.run(1);
    EXPECT_EQ(hub.life, c.lifeAfter);
    EXPECT_TRUE(hub.mig);
    const bool inHisCell = s.cx() == px && s.cy() == py;
    EXPECT_EQ(inHisCell, c.inHisCellAtOnce);
    EXPECT_EQ(g.at(px, py), inHisCell ? c.kind.code : PlrCell::Player);
    EXPECT_EQ(count(g, c.kind.code), 1);

    if (c.death) {
        EXPECT_TRUE(hub.dead);
        EXPECT_EQ(plays(g, std::string("Player ") + c.death), 1);
        EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
        // Stopped for good where the kill left it.
        g.run(60 * 3);
        EXPECT_FALSE(s.zmalmove);
        EXPECT_EQ(s.cx() == px && s.cy() == py, c.inHisCellAtOnce);
        EXPECT_EQ(plays(g, std::string(c.kind.name) + " dieanim"), 0);
        EXPECT_EQ(hub.life, 0) << "a stopped snake strikes no more";
    } else {
        EXPECT_FALSE(hub.dead);
        EXPECT_FALSE(g.e().find("LosePanel")->activeSelf());
        // A snake that held back moves in on its next step, sparing the now blinking player.
        g.run(1);
        EXPECT_EQ(s.cx(), px);
        EXPECT_EQ(s.cy(), py);
        EXPECT_EQ(g.at(px, py), c.kind.code);
        EXPECT_EQ(hub.life, c.lifeAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeStrike,
    ::testing::Values(StrikeCase{"Zmei7", kZmei7, false, 3, KeypadDir::None, 2, true, nullptr},
                      StrikeCase{"Zmei7Blinking", kZmei7, true, 3, KeypadDir::None, 2, true, nullptr},
                      StrikeCase{"Zmei7DefBlinking", kZmei7Def, true, 3, KeypadDir::None, 2, true, nullptr},
                      StrikeCase{"Zmei8", kZmei8, false, 3, KeypadDir::None, 2, false, nullptr},
                      StrikeCase{"Zmei8Blinking", kZmei8, true, 3, KeypadDir::None, 3, true, nullptr},
                      StrikeCase{"Zmei8Def", kZmei8Def, false, 3, KeypadDir::None, 2, true, nullptr},
                      StrikeCase{"Zmei8DefBlinking", kZmei8Def, true, 3, KeypadDir::None, 3, true, nullptr},
                      StrikeCase{"Zmei7Kills", kZmei7, false, 1, KeypadDir::Left, 0, true, "DieEnemyLeft"},
                      StrikeCase{"Zmei7DefKillsBlinking", kZmei7Def, true, 1, KeypadDir::Up, 0, true, "DieEnemyRight"},
                      StrikeCase{"Zmei8Kills", kZmei8, false, 1, KeypadDir::None, 0, false, "DieEnemyRight"},
                      StrikeCase{"Zmei8DefKills", kZmei8Def, false, 1, KeypadDir::Left, 0, true, "DieEnemyLeft"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cell a snake leaves is emptied, unless the player still stands in it: then it is his
// again, so nothing falls or crawls into him unseen while he blinks.
TEST(SnakeLeaving, GivesTheBlinkingPlayerHisCellBack) {
    CheckpointGame g(level({"######", "#@h..#", "######"}));
    SnakeBody& s = theSnake(g);
    g.run(1);
    ASSERT_EQ(g.at(1, 1), PlrCell::HorizontalSnake) << "crawled into him";
    ASSERT_EQ(g.hub().life, 2);
    // It turns at the wall behind him and crawls off.
    while (s.cx() == 1 && g.e().time() < 1.9f) g.run(1);
    ASSERT_TRUE(g.hub().mig) << "still blinking";
    EXPECT_EQ(g.picture(0, 1, 6, 1), (Picture{"#@h..#"}));
    EXPECT_EQ(g.hub().life, 2);
}

// ---- the hammer --------------------------------------------------------------------------------

class SnakeHammer : public ::testing::TestWithParam<Kind> {};

// A blow of the hammer holds a snake still until "outconfuse"; then its code replaces the mark
// and it crawls on. The counted horizontal snake is never marked.
TEST_P(SnakeHammer, ConfusesUntilOutconfuse) {
    const Kind& k = GetParam();
    // Boxed in, so that the snake stays next to the player and turns on the spot.
    Picture p = k.vertical ? Picture{"####", "#@s#", "####"} : Picture{"###", "#s#", "#@#", "###"};
    CheckpointGame g(level(withGlyph(p, k.glyph)));
    SnakeBody& s = theSnake(g);
    const std::string name = k.name;
    g.hub().hammer = true;
    g.hold(k.vertical ? "d" : "w");
    g.run(2);
    g.release(k.vertical ? "d" : "w");
    g.hub().hammer = false;
    if (k.code == PlrCell::ArenaHorizontalSnake) {
        EXPECT_EQ(g.at(s.cx(), s.cy()), k.code);
        g.run(60 * 3);
        EXPECT_EQ(plays(g, name + " zmeiconfuse"), 0);
        EXPECT_TRUE(s.zmalmove);
        EXPECT_GT(plays(g, name + " SnakeNewAnimation"), 2) << "it goes on turning";
        return;
    }
    EXPECT_EQ(g.at(s.cx(), s.cy()), PlrCell::HitMark);
    EXPECT_FALSE(s.zmalmove);
    EXPECT_GE(plays(g, name + " zmeiconfuse"), 1);
    auto stepPlays = [&] {
        return plays(g, name + " SnakeNewAnimation") + plays(g, name + " SnakeYPlus") + plays(g, name + " SnakeYMinus");
    };
    const int turnsBefore = stepPlays();
    int frames = 0;
    while (s.zmalmove == false && frames < 600) {
        g.run(1);
        ++frames;
    }
    EXPECT_GT(frames, 60) << "confused for the length of the clip";
    EXPECT_LT(frames, 600);
    EXPECT_EQ(stepPlays(), turnsBefore + 1) << "only the step state played as the confusion ended";
    EXPECT_EQ(g.at(s.cx(), s.cy()), k.code);
    g.run(60);
    EXPECT_GT(stepPlays(), turnsBefore + 1) << "crawls again";
}

// The end of the confusion takes the cell back from the mark, never from a player who has
// stepped into the marked cell meanwhile (as with the bear).
TEST_P(SnakeHammer, APlayerWhoStepsIntoTheMarkKeepsHisCell) {
    const Kind& k = GetParam();
    if (k.code == PlrCell::ArenaHorizontalSnake) GTEST_SKIP() << "never marked";
    Picture p = k.vertical ? Picture{"####", "#@s#", "####"} : Picture{"###", "#s#", "#@#", "###"};
    const std::string key = k.vertical ? "d" : "w";
    CheckpointGame g(level(withGlyph(p, k.glyph)));
    SnakeBody& s = theSnake(g);
    const int x = k.vertical ? 2 : 1, y = k.vertical ? 1 : 2;
    g.hub().hammer = true;
    g.hold(key);
    g.run(2);
    g.release(key);
    g.hub().hammer = false;
    ASSERT_EQ(g.at(x, y), PlrCell::HitMark);
    g.hold(key);
    g.run(30);
    g.release(key);
    ASSERT_EQ(g.at(x, y), PlrCell::Player);
    for (int i = 0; i < 600 && !s.zmalmove; ++i) g.run(1);
    ASSERT_TRUE(s.zmalmove);
    EXPECT_EQ(g.at(x, y), PlrCell::Player);
    EXPECT_EQ(count(g, PlrCell::Player), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SnakeHammer, ::testing::Values(kZmei7, kZmei7Def, kZmei8, kZmei8Def),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- deaths ------------------------------------------------------------------------------------

struct DeathCase {
    const char* name;
    Kind kind;
    char neighbour;   // a picture glyph, or '$' for a destroy mark written into the snake's cell
    int dx, dy;
    bool dies;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class SnakeDeaths : public ::testing::TestWithParam<DeathCase> {};

TEST_P(SnakeDeaths, WhatKillsWhom) {
    const DeathCase& c = GetParam();
    // The snake boxed in at (2, 2); the neighbour in the one open side.
    Picture p(5, std::string(5, '#'));
    p[4][0] = '@';   // the player in the corner (0, 0)
    p[2][2] = c.kind.glyph;
    if (c.neighbour != '$') p[std::size_t(2 - c.dy)][std::size_t(2 + c.dx)] = c.neighbour;
    CheckpointGame g(level(p));
    if (c.neighbour == '$') g.hub().array2D.set(2, 2, PlrCell::DestroyMark);
    const int countBefore = plrScrpt::zmdefcount;
    ASSERT_EQ(countBefore, c.kind.counted ? 1 : 0);
    SnakeBody& s = theSnake(g);
    g.run(1);
    const std::string die = std::string(c.kind.name) + " dieanim";
    if (!c.dies) {
        g.run(60 * 2);
        EXPECT_EQ(snakes(g).size(), 1u);
        EXPECT_EQ(plays(g, die), 0);
        EXPECT_EQ(plrScrpt::zmdefcount, countBefore);
        return;
    }
    EXPECT_TRUE(s.dying());
    EXPECT_FALSE(s.zmalmove);
    EXPECT_EQ(plays(g, die), 1);
    EXPECT_NE(g.at(2, 2), c.kind.code) << "the cell is given up";
    EXPECT_EQ(plrScrpt::zmdefcount, countBefore) << "counted only at the end of the death";
    g.run(60 * 2);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(plrScrpt::zmdefcount, countBefore - (c.kind.counted ? 1 : 0));
    if (c.neighbour == 'O') {
        EXPECT_EQ(g.at(2, 2), PlrCell::Stone) << "the stone fell into the cell";
    }
    if (c.neighbour == '$') {
        EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeDeaths,
    ::testing::Values(DeathCase{"Zmei7Stone", kZmei7, 'O', 0, 1, true},
                      DeathCase{"Zmei7DefStone", kZmei7Def, 'O', 0, 1, true},
                      DeathCase{"Zmei8Stone", kZmei8, 'O', 0, 1, true},
                      DeathCase{"Zmei8DefStone", kZmei8Def, 'O', 0, 1, true},
                      DeathCase{"Zmei8DefMine", kZmei8Def, 'M', 0, 1, true},
                      DeathCase{"Zmei8DefCart", kZmei8Def, 'T', 0, 1, true},
                      DeathCase{"Zmei8DefTntBox", kZmei8Def, 'X', 0, 1, true},
                      DeathCase{"Zmei8DefSpikeRightOnItsLeft", kZmei8Def, '>', -1, 0, true},
                      DeathCase{"Zmei8DefSpikeLeftOnItsRight", kZmei8Def, '<', 1, 0, true},
                      DeathCase{"Zmei8DefDestroyMark", kZmei8Def, '$', 0, 0, true},
                      DeathCase{"Zmei8DefSpikeLeftOnItsLeft", kZmei8Def, '<', -1, 0, false},
                      DeathCase{"Zmei8DefStoneBelow", kZmei8Def, 'O', 0, -1, false},
                      DeathCase{"Zmei8Mine", kZmei8, 'M', 0, 1, false},
                      DeathCase{"Zmei8SpikeRight", kZmei8, '>', -1, 0, false},
                      DeathCase{"Zmei8DestroyMark", kZmei8, '$', 0, 0, false},
                      DeathCase{"Zmei7TntBox", kZmei7, 'X', 0, 1, false},
                      DeathCase{"Zmei7DefCart", kZmei7Def, 'T', 0, 1, false},
                      DeathCase{"Zmei7DefDestroyMark", kZmei7Def, '$', 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every counted snake of a level killed: the counter is exactly 0, whatever order the objects
// run in, and stays there.
TEST(CountedSnakes, AllDeadLeavesTheCounterAtZero) {
    for (std::uint32_t seed : {1u, 7u, 42u}) {
        CheckpointGame g(level({"#######", "#O#O#O#", "#H#V#v#", "#######", "@"}));
        g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        ASSERT_EQ(plrScrpt::zmdefcount, 2);
        g.run(60 * 3);
        EXPECT_TRUE(snakes(g).empty()) << "seed " << seed;
        EXPECT_EQ(plrScrpt::zmdefcount, 0) << "seed " << seed;
        EXPECT_EQ(g.picture(0, 1, 7, 3), (Picture{"#.#.#.#", "#O#O#O#", "#######"})) << "seed " << seed;
    }
}

// A dying snake has given up its cell: a stack of stones falling into it keeps its codes.
TEST(SnakeDeath, StonesFallingThroughKeepTheirCodes) {
    CheckpointGame g(level({"###", "#O#", "#O#", "#v#", "#.#", "###", "@"}));
    g.run(60 * 2);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(g.picture(0, 1, 3, 5), (Picture{"#.#", "#.#", "#O#", "#O#", "###"}));
}

// Killed in the very frame its confusion ends, a counted snake stays dead: the end of the
// confusion does not bring it back to crawl uncounted.
TEST(SnakeDeath, NoReturnFromTheEndOfAConfusion) {
    CheckpointGame g(level({"#####", "##V##", "#####", "@"}));
    SnakeBody& s = theSnake(g);
    g.hub().array2D.set(2, 2, PlrCell::HitMark);
    int frames = 0;
    while (!s.body().animator->isName("outconfuse") && frames < 600) {
        g.run(1);
        ++frames;
    }
    ASSERT_LT(frames, 600);
    g.hub().array2D.set(s.cx(), s.cy(), PlrCell::DestroyMark);
    g.run(1);
    EXPECT_TRUE(s.dying());
    EXPECT_FALSE(s.zmalmove);
    g.run(60 * 2);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(plrScrpt::zmdefcount, 0);
}

// ---- spike traps -------------------------------------------------------------------------------

// The uncounted vertical snake crawls into a spike trap, marking it, and dies once the trap has
// answered; the trap stays and no counter moves. The counted one turns back at a trap.
TEST(SnakeSpikeTrap, TheUncountedVerticalSnakeDiesInIt) {
    CheckpointGame g(level({"###", "#v#", "#^#", "###", "@"}));
    SnakeBody& s = theSnake(g);
    g.run(1);
    EXPECT_EQ(g.picture(0, 2, 3, 2), (Picture{"#.#", "#!#"}));
    EXPECT_FALSE(s.dying()) << "it waits for the trap's answer";
    g.hub().array2D.set(1, 2, PlrCell::SpikeTrap);   // the trap answers
    g.run(1);
    EXPECT_TRUE(s.dying());
    EXPECT_EQ(plays(g, "zmei_8 dieanim"), 1);
    g.run(60 * 2);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(g.at(1, 2), PlrCell::SpikeTrap);
    EXPECT_EQ(plrScrpt::zmdefcount, 0);
}

// The same with the level's own trap answering.
TEST(SnakeSpikeTrap, WithTheRealTrap) {
    CheckpointLevel l = level({"###", "#v#", "#^#", "###", "@"});
    l.include.push_back("trap_knight");
    l.hubFields["szhip"] = "szhip";
    CheckpointGame g(l);
    g.run(60 * 2);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(plays(g, "szhip SzhipHit"), 1);
    EXPECT_EQ(g.picture(0, 2, 3, 2), (Picture{"#.#", "#^#"}));
    EXPECT_EQ(plrScrpt::zmdefcount, 0);
}

TEST(SnakeSpikeTrap, TheCountedVerticalSnakeTurnsAtIt) {
    CheckpointGame g(level({"###", "#.#", "#V#", "#^#", "###", "@"}));
    SnakeBody& s = theSnake(g);
    g.run(1);
    EXPECT_EQ(g.at(1, 2), PlrCell::SpikeTrap);
    EXPECT_FALSE(s.left) << "turned to go up";
    EXPECT_EQ(plays(g, "defzmei_8 SnakeYPlus"), 1);
    g.run(30);
    EXPECT_EQ(s.cy(), 4);
    EXPECT_FALSE(s.dying());
}

// ---- the hook ----------------------------------------------------------------------------------

// The hook pulls the counted vertical snake one cell toward the player at speed 6, even while
// it is confused; its code follows it, and the end of the confusion finds it in the new cell.
TEST(SnakeHook, PullsTheConfusedArenaSnake) {
    CheckpointGame g(level({"######", "######", "#@.V.#", "######"}));
    SnakeBody& s = theSnake(g);
    g.hub().array2D.set(3, 1, PlrCell::HitMark);
    g.run(1);
    ASSERT_FALSE(s.zmalmove);
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    g.release("d");
    g.hub().cruck = false;
    g.run(1);
    EXPECT_EQ(s.cx(), 2);
    EXPECT_EQ(s.speed, 6.0f);
    EXPECT_EQ(g.picture(0, 1, 6, 1), (Picture{"#@V..#"}));
    EXPECT_FALSE(s.zmalmove) << "still confused";
    g.run(60 * 3);
    EXPECT_TRUE(s.zmalmove);
    EXPECT_EQ(g.picture(0, 1, 6, 1), (Picture{"#@V..#"}));
}

// The neighbour-death test is skipped in the frame of a hook slide; once the snake has arrived,
// the explosive box above its new cell kills it.
TEST(SnakeHook, NoNeighbourDeathInTheFrameOfASlide) {
    CheckpointGame g(level({"#####", "#####", "#V..#", "#####"}));
    SnakeBody& s = theSnake(g);
    g.hub().array2D.set(2, 2, PlrCell::TntBox);   // a code alone: nothing falls
    g.hub().array2D.set(1, 1, PlrCell::HookRightMark);
    g.run(1);
    ASSERT_EQ(s.cx(), 2);
    EXPECT_TRUE(s.ff);
    EXPECT_EQ(g.at(2, 1), PlrCell::ArenaVerticalSnake);
    for (int i = 0; i < 60 && s.ff; ++i) g.run(1);
    EXPECT_FALSE(s.ff) << "dies once at rest in the new cell";
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
}

struct HookCase {
    const char* name;
    Picture picture;
    PlrCell mark;
    int markX, markY;
    int toX, toY;   // where it stands after the frame
    float speed;
    Picture after;
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class SnakeHookMarks : public ::testing::TestWithParam<HookCase> {};

TEST_P(SnakeHookMarks, FirstFrame) {
    const HookCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    SnakeBody& s = theSnake(g);
    g.hub().array2D.set(c.markX, c.markY, c.mark);
    g.run(1);
    EXPECT_EQ(s.cx(), c.toX);
    EXPECT_EQ(s.cy(), c.toY);
    EXPECT_EQ(s.speed, c.speed);
    EXPECT_EQ(g.picture(0, 0, int(c.after[0].size()), int(c.after.size())), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeHookMarks,
    ::testing::Values(
        // Pulled sideways and, free below, a step down in the same frame: it glides diagonally.
        HookCase{"SlideThenStep", {"#####", "#..V#", "#..##", "#####", "@"}, PlrCell::HookLeftMark, 3, 3, 2, 2, 3.0f,
                 {"#####", "#...#", "#.V##", "#####", "@...."}},
        // Boxed in above and below after the slide: it turns there.
        HookCase{"SlideRight", {"#####", "#V..#", "#####", "@"}, PlrCell::HookRightMark, 1, 2, 2, 2, 6.0f,
                 {"#####", "#.V.#", "#####", "@...."}},
        // The side cell is not empty: the mark is not followed, and goes with the cell it leaves.
        HookCase{"Blocked", {"#####", "##V##", "##.##", "#####", "@"}, PlrCell::HookLeftMark, 2, 3, 2, 2, 3.0f,
                 {"#####", "##.##", "##V##", "#####", "@...."}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- bad scene data and the board's edge -------------------------------------------------------

TEST(SnakeSceneData, NoHubLinkWarnsOnceAndStays) {
    CheckpointLevel l = level({"#@#"});
    l.objects = sf::Json::parse(
        R"([{"name": "Stray", "from": "zmei_7", "position": [5, 5, -1], "behaviours": [{"fields": {"brd": null}}]}])");
    CheckpointGame g(l);
    g.run(60);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("Stray") != std::string::npos; }),
              1);
    EXPECT_EQ(g.e().find("Stray")->position().x, 5.0f);
}

TEST(SnakeSceneData, NoAnimatorWarnsAndADeathStillCounts) {
    CheckpointLevel l = level({"###", "#O#", "#V#", "###", "@"});
    l.templates = sf::Json::parse(
        R"([{"name": "muteSnake", "behaviours": [{"type": "Zmei_8Def", "fields": {"brd": "Player", "losepanel": "LosePanel"}}]}])");
    l.hubFields["defzmei_8"] = "muteSnake";
    CheckpointGame g(l);
    ASSERT_EQ(plrScrpt::zmdefcount, 1);
    g.run(30);
    const auto& w = g.e().log().warnings();
    EXPECT_EQ(std::count_if(w.begin(), w.end(), [](const std::string& s) { return s.find("muteSnake") != std::string::npos && s.find("no animator") != std::string::npos; }),
              1);
    EXPECT_TRUE(snakes(g).empty());
    EXPECT_EQ(plrScrpt::zmdefcount, 0);
}

// Beyond the border there is nothing to enter: a snake at the edge turns there.
TEST(SnakeEdge, TurnsAtTheBorder) {
    // The horizontal snake on the left column, the vertical one on the bottom row.
    CheckpointGame g(level({"###", "h.#", "###", "v#@"}));
    g.run(1);
    SnakeBody *h = nullptr, *v = nullptr;
    for (SnakeBody* s : snakes(g)) (s->body().name == "zmei_7" ? h : v) = s;
    ASSERT_TRUE(h && v);
    EXPECT_FALSE(h->left) << "turned";
    EXPECT_EQ(h->cx(), 0);
    EXPECT_LT(h->body().transform.scale.x, 0.0f);
    EXPECT_FALSE(v->left) << "turned to go up";
    EXPECT_EQ(v->cy(), 0);
    g.run(60);
    EXPECT_EQ(h->cx(), 1);
    EXPECT_EQ(v->cy(), 0);
    EXPECT_EQ(g.picture(0, 0, 3, 3), (Picture{".h#", "###", "v#@"}));
}

}  // namespace
