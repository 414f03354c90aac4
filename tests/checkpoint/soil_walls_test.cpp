// Soil and the two kinds of breakable wall on a checkpoint board: digging, the hammer, blast
// marks, and the break that runs ring by ring through touching walls of one kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkpoint/breakable_wall.hpp"
#include "checkpoint/soil.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// A board with the soil and wall templates (and the stone's); marks print as '!' (hit) and
// '%' (chain) in its pictures.
CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"soil_walls", "falling"};
    l.hubFields = {{"grass", "grass"}, {"breakwall", "breakwall"}, {"breakwall2", "breakwall2"}, {"stone", "stone"}};
    l.legend['!'] = "25";   // hit mark
    l.legend['%'] = "61";   // chain mark
    return l;
}

template <class T>
int countOf(CheckpointGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += o->get<T>() != nullptr;
    return n;
}

template <class T>
T* objectAt(CheckpointGame& g, int x, int y) {
    for (const auto& o : g.e().objects())
        if (T* t = o->get<T>(); t && int(o->position().x) == x && int(o->position().y) == y) return t;
    return nullptr;
}

int plays(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return int(std::count(p.begin(), p.end(), what));
}

void set(CheckpointGame& g, int x, int y, PlrCell c) { g.hub().array2D.set(x, y, c); }

// The board region after each frame in which it changed, with the time of the change.
struct Stage {
    Picture picture;
    float time;
};
std::vector<Stage> stages(CheckpointGame& g, int x0, int y0, int w, int h, int frames, float dt) {
    std::vector<Stage> out{{g.picture(x0, y0, w, h), g.e().time()}};
    for (int f = 0; f < frames; ++f) {
        g.run(1, dt);
        Picture p = g.picture(x0, y0, w, h);
        if (p != out.back().picture) out.push_back({p, g.e().time()});
    }
    return out;
}

std::vector<Picture> picturesOf(const std::vector<Stage>& s) {
    std::vector<Picture> p;
    for (const auto& st : s) p.push_back(st.picture);
    return p;
}

constexpr float kDt = 0.02f;

// Seconds between two stages of a chain: one ring's 0.2 s, give or take the frame in which a
// marked wall first sees its mark.
void expectRingGap(float from, float to) {
    EXPECT_GE(to - from, 0.2f - 1e-4f);
    EXPECT_LE(to - from, 0.2f + 2 * kDt + 1e-4f);
}

}  // namespace

// ---- soil -------------------------------------------------------------------------------------

// Every way soil goes: what its cell holds while the dig animation plays and after it.
TEST(Soil, GoesByStepHammerBlastOrDestroyMark) {
    struct Case {
        const char* name;
        const char* key;    // held by the player, if any
        bool hammer;
        PlrCell written;    // written straight into the soil's cell, if not Empty
        PlrCell during;     // the cell 0.1 s later
        bool animated;
        PlrCell after;      // the cell once the soil object is gone
    };
    const Case kCases[] = {
        {"dug by stepping in", "d", false, PlrCell::Empty, PlrCell::Player, true, PlrCell::Player},
        {"struck by the hammer", "d", true, PlrCell::Empty, PlrCell::Empty, true, PlrCell::Empty},
        {"hit by a mine blast", nullptr, false, PlrCell::HitMark, PlrCell::Empty, true, PlrCell::Empty},
        {"destroyed by a blast ray", nullptr, false, PlrCell::DestroyMark, PlrCell::Empty, false, PlrCell::Empty},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level({
            "#####",
            "#@:.#",
            "#####",
        }));
        ASSERT_EQ(countOf<GrassScript>(g), 1);
        g.run(1);
        g.hub().hammer = c.hammer;
        if (c.key) g.hold(c.key);
        if (c.written != PlrCell::Empty) set(g, 2, 1, c.written);
        g.run(3);
        if (c.key) g.release(c.key);
        if (!c.animated) {
            // Removed at once, without animation.
            EXPECT_EQ(countOf<GrassScript>(g), 0);
            EXPECT_EQ(plays(g, "grass GrassAnim"), 0);
        } else {
            g.run(3);
            EXPECT_EQ(g.at(2, 1), c.during);
            EXPECT_EQ(countOf<GrassScript>(g), 1) << "the soil stays while its animation plays";
            EXPECT_FALSE(objectAt<GrassScript>(g, 2, 1)->ff);
            EXPECT_EQ(plays(g, "grass GrassAnim"), 1);
        }
        g.run(40);
        EXPECT_EQ(countOf<GrassScript>(g), 0);
        EXPECT_EQ(g.at(2, 1), c.after);
        EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
    }
}

// Dug soil heeds no destroy mark, and a hit mark found in a cell someone has entered since it
// was dug is not the soil's to clear.
TEST(Soil, DugSoilLeavesMarksInItsCellToTheOccupant) {
    for (PlrCell mark : {PlrCell::DestroyMark, PlrCell::HitMark}) {
        SCOPED_TRACE(int(mark));
        CheckpointGame g(level({
            "#####",
            "#@:.#",
            "#####",
        }));
        g.hold("d");
        g.run(2);
        g.release("d");
        g.settle();
        ASSERT_EQ(g.at(2, 1), PlrCell::Player);
        set(g, 2, 1, mark);
        g.run(2);
        EXPECT_EQ(g.at(2, 1), mark);
        EXPECT_EQ(countOf<GrassScript>(g), 1) << "still animating, not removed at once";
        g.run(40);
        EXPECT_EQ(countOf<GrassScript>(g), 0);
    }
}

// ---- breakable walls: what breaks which kind ----------------------------------------------------

TEST(BreakableWall, EachKindBreaksOnItsOwnMarks) {
    struct Case {
        const char* name;
        char kind;            // 'W' breaks under the hammer, 'w' under blasts
        PlrCell mark;
        bool breaks;
        PlrCell firstFrame;   // the struck cell one frame after the mark
    };
    const Case kCases[] = {
        {"hammer wall, hit mark", 'W', PlrCell::HitMark, true, PlrCell::HitMark},
        {"hammer wall, chain mark", 'W', PlrCell::ChainMark, true, PlrCell::Empty},
        {"hammer wall, destroy mark", 'W', PlrCell::DestroyMark, false, PlrCell::DestroyMark},
        {"blast wall, hit mark", 'w', PlrCell::HitMark, true, PlrCell::HitMark},
        {"blast wall, destroy mark", 'w', PlrCell::DestroyMark, true, PlrCell::Empty},
        {"blast wall, chain mark", 'w', PlrCell::ChainMark, true, PlrCell::Empty},
        {"hammer wall, blast mark", 'W', PlrCell::BlastMark, false, PlrCell::BlastMark},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const PlrCell own = c.kind == 'W' ? PlrCell::BreakableWall : PlrCell::BlastableWall;
        CheckpointGame g(level({
            "#####",
            std::string("#") + c.kind + c.kind + ".#",
            "#@..#",
            "#####",
        }));
        g.run(1);
        ASSERT_EQ(g.at(1, 2), own);
        set(g, 1, 2, c.mark);
        g.run(1);
        EXPECT_EQ(g.at(1, 2), c.firstFrame);
        g.run(40);
        EXPECT_EQ(g.at(1, 2), c.breaks ? PlrCell::Empty : c.mark);
        EXPECT_EQ(g.at(2, 2), c.breaks ? PlrCell::Empty : own) << "the chain reaches the touching wall";
        const int left = c.kind == 'W' ? countOf<BreakWallScript>(g) : countOf<BreakWallScript2>(g);
        EXPECT_EQ(left, c.breaks ? 0 : 2);
    }
}

TEST(BreakableWall, HammerBreaksTheFirstKindOnly) {
    for (char kind : {'W', 'w'}) {
        SCOPED_TRACE(std::string(1, kind));
        CheckpointGame g(level({
            "#####",
            std::string("#@") + kind + ".#",
            "#####",
        }));
        g.hub().hammer = true;
        g.hold("d");
        g.run(40);
        EXPECT_EQ(g.at(2, 1), kind == 'W' ? PlrCell::Empty : PlrCell::BlastableWall);
    }
}

// ---- the chain ----------------------------------------------------------------------------------

// A run struck at one end breaks one wall per 0.2 s, the nearest first; walls of the other
// kind touching it stay. The stages are the same in any frame order.
class WallRun : public ::testing::TestWithParam<int> {};

TEST_P(WallRun, BreaksRingByRingFromTheStruckEnd) {
    CheckpointGame g(level({
        "#######",
        "#..w..#",
        "#@WWWw#",
        "#######",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(1, kDt);
    g.hub().hammer = true;
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    const float struck = g.e().time();
    auto s = stages(g, 1, 1, 5, 2, 100, kDt);
    ASSERT_EQ(picturesOf(s), (std::vector<Picture>{
                                 {"..w..", "@!WWw"},   // the struck wall keeps the mark while it breaks
                                 {"..w..", "@.%Ww"},   // it goes and marks the next one
                                 {"..w..", "@..Ww"},   // which clears its cell at once
                                 {"..w..", "@..%w"},
                                 {"..w..", "@...w"},   // the last marks nothing of the other kind
                             }));
    expectRingGap(struck, s[1].time);
    expectRingGap(s[1].time, s[3].time);
    EXPECT_LE(s[2].time - s[1].time, 2 * kDt + 1e-4f);
    EXPECT_EQ(countOf<BreakWallScript>(g), 0);
    EXPECT_EQ(countOf<BreakWallScript2>(g), 2);
    EXPECT_EQ(plays(g, "breakwall breakwalldest"), 3);
}

// Struck in the middle, a run breaks outward both ways at once and turns corners; a wall
// marked from two sides in one ring breaks once.
TEST_P(WallRun, BreaksOutwardFromAStrikeInTheMiddle) {
    CheckpointGame g(level({
        "#########",
        "#.....WW#",
        "#WWWWWWW#",
        "#...@...#",
        "#########",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(1, kDt);
    g.hub().hammer = true;
    g.hold("w");
    g.run(1, kDt);
    g.release("w");
    auto s = stages(g, 1, 2, 7, 2, 150, kDt);
    ASSERT_EQ(picturesOf(s), (std::vector<Picture>{
                                 {".....WW", "WWW!WWW"},
                                 {".....WW", "WW%.%WW"},
                                 {".....WW", "WW...WW"},
                                 {".....WW", "W%...%W"},
                                 {".....WW", "W.....W"},
                                 {".....%W", "%.....%"},
                                 {"......W", "......."},
                                 {"......%", "......."},
                                 {".......", "......."},
                             }));
    expectRingGap(s[0].time, s[1].time);
    for (std::size_t k : {3u, 5u, 7u}) expectRingGap(s[k - 2].time, s[k].time);
    EXPECT_EQ(countOf<BreakWallScript>(g), 0);
    EXPECT_EQ(plays(g, "breakwall breakwalldest"), 9) << "one break per wall, however long its mark stays";
}

INSTANTIATE_TEST_SUITE_P(Orders, WallRun, ::testing::Values(0, 1, 2, 3, 4, 5));

// Walls in the board's corner break like any other; the missing neighbours are not marked.
TEST(BreakableWallChain, BreaksInTheBoardCorner) {
    CheckpointGame g(level({
        "...",
        "W@.",
        "WW.",
    }));
    g.run(1);
    g.hub().hammer = true;
    g.hold("a");
    g.run(1);
    g.release("a");
    g.run(60);
    EXPECT_EQ(g.picture(0, 0, 3, 2), (Picture{".@.", "..."}));
    EXPECT_EQ(countOf<BreakWallScript>(g), 0);
    EXPECT_EQ(g.at(-1, 0), PlrCell::OffBoard);
}

// The chain runs on scaled time: at half speed it takes twice the frames, paused it waits.
TEST(BreakableWallChain, RunsOnScaledTime) {
    CheckpointGame g(level({
        "######",
        "#@WWW#",
        "######",
    }));
    g.run(1, kDt);
    g.hub().hammer = true;
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    g.e().setTimeScale(0);
    g.run(100, kDt);
    EXPECT_EQ(g.picture(1, 1, 4, 1), (Picture{"@!WW"}));
    g.e().setTimeScale(0.5f);
    int frames = 0;
    while (g.at(2, 1) == PlrCell::HitMark && frames < 100) {
        g.run(1, kDt);
        ++frames;
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 22);
    g.run(100, kDt);
    EXPECT_EQ(g.picture(1, 1, 4, 1), (Picture{"@..."}));
}

// What moves into a breaking wall's cell before its chain step keeps its code there: the player
// stepping onto a kept hit mark, a stone falling into a cell the chain cleared.
TEST(BreakableWallChain, KeepsWhatEnteredTheCellMeanwhile) {
    CheckpointGame g(level({
        "######",
        "#..O.#",
        "#@WW.#",
        "######",
    }));
    g.run(1);
    g.hub().hammer = true;
    g.hold("d");
    g.run(1);
    ASSERT_EQ(g.at(2, 1), PlrCell::HitMark);
    g.hub().hammer = false;   // the hit mark is a cell he may step into
    g.run(2);
    g.release("d");
    ASSERT_EQ(g.at(2, 1), PlrCell::Player);
    g.run(90);
    EXPECT_EQ(g.picture(1, 1, 4, 2), (Picture{"....", ".@O."}));
    EXPECT_EQ(countOf<BreakWallScript>(g), 0);
    g.settle();
    EXPECT_EQ(g.hub().cellX(), 2);
}

// Missing scene data costs a warning, never a crash: soil without an animator goes at once
// when dug, a wall without its hub stands.
TEST(SoilAndWalls, MissingSceneDataWarnsOnce) {
    CheckpointLevel l;
    l.picture = {
        "#####",
        "#@:W#",
        "#####",
    };
    l.templates = sf::Json::array({
        {{"name", "grass"}, {"sprite", "grass"},
         {"behaviours", {{{"type", "GrassScript"}, {"fields", {{"brd", "Player"}}}}}}},
        {{"name", "breakwall"}, {"animator", "breakwall"},
         {"behaviours", {{{"type", "BreakWallScript"}, {"fields", {{"brd", nullptr}}}}}}},
    });
    l.hubFields = {{"grass", "grass"}, {"breakwall", "breakwall"}};
    CheckpointGame g(l);
    g.hold("d");
    g.run(3);
    g.release("d");
    EXPECT_EQ(countOf<GrassScript>(g), 0);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    g.settle();
    g.hub().hammer = true;
    g.hold("d");
    g.run(30);
    EXPECT_EQ(g.at(3, 1), PlrCell::HitMark);
    EXPECT_EQ(countOf<BreakWallScript>(g), 1);
    EXPECT_EQ(g.e().log().warnings().size(), 2u);
}
