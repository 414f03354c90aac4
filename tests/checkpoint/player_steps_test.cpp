// The player's per-frame step on a checkpoint board: steps into and against every kind of cell,
// their poses and the walk cycle, the idle poses, the hammer and the hook, the camera's dead
// zone and the glide.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// One of the four step directions as the tests need it: the enum value for swipes, the key for
// held input, the cell offset the step should make and a label for failure traces. Board y grows
// upward, so up is dy = +1.
struct Dir {
    KeypadDir d;
    const char* key;
    int dx, dy;
    const char* name;
};
const Dir kUp{KeypadDir::Up, "w", 0, 1, "up"};
const Dir kDown{KeypadDir::Down, "s", 0, -1, "down"};
const Dir kRight{KeypadDir::Right, "d", 1, 0, "right"};
const Dir kLeft{KeypadDir::Left, "a", -1, 0, "left"};
const Dir kDirs[] = {kUp, kDown, kRight, kLeft};

// The player's cell on the open board.
constexpr int PX = 5, PY = 5;

// An 11 x 11 board of empty cells with the player in the middle at (PX, PY).
CheckpointLevel openLevel() {
    CheckpointLevel level;
    // Picture rows run from the top down while board y runs from the bottom up, so cell y sits in
    // row 10 - y. No cell has ground under it here: a test that needs ground poses must put
    // something below the player itself.
    level.picture.assign(11, std::string(11, '.'));
    level.picture[10 - PY][PX] = '@';
    return level;
}

Sw& swOf(CheckpointGame& g) { return *g.e().find("Sw")->get<Sw>(); }

// Writes the code straight into the hub's board, so a test can place any code beside the player,
// or in his own cell, without a level letter for it.
void set(CheckpointGame& g, int x, int y, PlrCell c) { g.hub().array2D.set(x, y, c); }

// Runs one frame and returns the pose the player's animator was asked for in it ("" if none).
std::string poseOfNextFrame(CheckpointGame& g) {
    // The event log gathers over frames, so it is emptied first; otherwise a pose from an earlier
    // frame would be returned when this frame plays none.
    g.e().events().clear();
    g.run(1);
    std::string pose;
    const std::string prefix = "Player ";
    // The loop keeps the last match, because a frame may play several player poses and the last
    // one is what shows. The rfind at position 0 is a starts-with test, which leaves out plays by
    // other objects.
    for (const std::string& t : g.e().events().texts("anim.play"))
        if (t.rfind(prefix, 0) == 0) pose = t.substr(prefix.size());
    return pose;
}

// Takes `n` steps with `key` held, letting the player come to rest after each; the step poses.
std::vector<std::string> walk(CheckpointGame& g, const char* key, int n) {
    std::vector<std::string> poses;
    // The key stays down through the whole walk. A step is refused while the player glides, and
    // settling ends before the next one starts, so each recorded pose belongs to the frame that
    // takes the step.
    g.hold(key);
    for (int i = 0; i < n; ++i) {
        poses.push_back(poseOfNextFrame(g));
        g.settle();
    }
    g.release(key);
    return poses;
}

// Counts over the whole 32 x 32 board, so a step that left the old code behind or wrote the new
// one twice gives something other than 1.
int playerCells(CheckpointGame& g) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == PlrCell::Player;
    return n;
}

// Where the player is drawn. This trails pospl, the cell he is heading for, which jumps to the new
// cell in the frame the step is taken.
sf::Vec3 shown(CheckpointGame& g) { return g.hub().object().position(); }

// At rest means within a hair of the target, not on it to the last bit.
void expectShownAt(CheckpointGame& g, int x, int y) {
    EXPECT_NEAR(shown(g).x, float(x), 1e-4f);
    EXPECT_NEAR(shown(g).y, float(y), 1e-4f);
    EXPECT_EQ(shown(g).z, -1.0f);
}

}  // namespace

// Each pair of direction and code gets a fresh game, so neither the camera counters nor the last
// direction carries over from the pair before.
TEST(PlayerSteps, EveryStepTargetIsEnteredInEveryDirection) {
    const PlrCell kTargets[] = {PlrCell::Empty,        PlrCell::Diamond,      PlrCell::RedDiamond,
                                PlrCell::GreenDiamond, PlrCell::SpikeLeft,    PlrCell::SpikeRight,
                                PlrCell::SavePoint,    PlrCell::Soil,         PlrCell::DiamondChest,
                                PlrCell::Reserved20,   PlrCell::HitMark,      PlrCell::KeyChest,
                                PlrCell::ArenaTrigger, PlrCell::SpikeTrap,    PlrCell::Bear};
    for (const Dir& d : kDirs) {
        for (PlrCell code : kTargets) {
            SCOPED_TRACE(std::string(d.name) + " into code " + std::to_string(int(code)));
            CheckpointGame g(openLevel());
            set(g, PX + d.dx, PY + d.dy, code);
            g.hold(d.key);
            g.run(1);
            EXPECT_EQ(g.at(PX, PY), PlrCell::Empty);
            EXPECT_EQ(g.at(PX + d.dx, PY + d.dy), PlrCell::Player);
            // One frame is enough for the board, pospl and the counters to be at the new cell,
            // although the object has covered just a tenth of the way.
            EXPECT_EQ(g.hub().pospl, (sf::Vec3{float(PX + d.dx), float(PY + d.dy), -1}));
            EXPECT_TRUE(g.hub().fp);
            EXPECT_EQ(g.hub().r, d.d);
            // The camera counters take the signed offset of the step. A single step leaves them at
            // 1 or -1, which is inside the dead zone, so the camera target does not move yet.
            EXPECT_EQ(g.hub().kxcamera, d.dx);
            EXPECT_EQ(g.hub().kycamera, d.dy);
        }
    }
}

// A refusal has to leave the last directions, the camera counters, the vertical step count and the
// walk cycle alone. If it advanced any of them, pushing against a wall would change later poses or
// drag the camera.
TEST(PlayerSteps, RefusedStepChangesNothingButFp) {
    const PlrCell kBlocks[] = {PlrCell::Wall,       PlrCell::Stone,        PlrCell::Door,
                               PlrCell::Box,        PlrCell::Mine,         PlrCell::HeavyBox,
                               PlrCell::TntBox,     PlrCell::Lock,         PlrCell::Cart,
                               PlrCell::Knight,     PlrCell::BreakableWall, PlrCell::ArenaHorizontalSnake,
                               PlrCell::Reserved17, PlrCell::Drop,         PlrCell::HookLeftMark};
    for (const Dir& d : kDirs) {
        for (PlrCell code : kBlocks) {
            SCOPED_TRACE(std::string(d.name) + " against code " + std::to_string(int(code)));
            CheckpointGame g(openLevel());
            set(g, PX + d.dx, PY + d.dy, code);
            // The copy is taken after the blocking code is in place, so comparing whole boards
            // later catches a stray write in any cell, not just in the two the step involves.
            const PlrBoard before = g.hub().array2D;
            g.hold(d.key);
            g.run(1);
            EXPECT_TRUE(g.hub().array2D == before);
            EXPECT_EQ(g.hub().pospl, (sf::Vec3{float(PX), float(PY), -1}));
            EXPECT_TRUE(g.hub().fp);
            EXPECT_EQ(g.hub().r, KeypadDir::None);
            EXPECT_EQ(g.hub().r1, KeypadDir::None);
            EXPECT_EQ(g.hub().kxcamera, 0);
            EXPECT_EQ(g.hub().kycamera, 0);
            EXPECT_EQ(g.hub().verticalSteps(), 0);
            EXPECT_EQ(g.hub().fa, 0);
        }
    }
}

TEST(PlayerSteps, BoardEdgeRefusesAndWritesNothingOutside) {
    struct Case {
        int x, y;
        Dir d;
    };
    // Two opposite corners cover all four edges: (0, 0) has no cell to the left or below, (31, 31)
    // none to the right or above.
    const Case kCases[] = {{0, 0, kLeft}, {0, 0, kDown}, {31, 31, kRight}, {31, 31, kUp}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.d.name) + " off the edge");
        CheckpointLevel level;
        level.picture.assign(32, std::string(32, '.'));
        // The picture fills the board's full 32 rows, so row 0 is y = 31 and the player's row is
        // 31 - y.
        level.picture[std::size_t(31 - c.y)][std::size_t(c.x)] = '@';
        CheckpointGame g(level);
        const PlrBoard before = g.hub().array2D;
        g.hold(c.d.key);
        g.run(3);
        EXPECT_TRUE(g.hub().array2D == before);
        EXPECT_EQ(g.hub().pospl, (sf::Vec3{float(c.x), float(c.y), -1}));
        EXPECT_TRUE(g.hub().fp);
    }
}

// Directions are tried in a fixed order, each by key or swipe, and the first one that can be taken
// uses up the frame. The order goes by direction, not by device: a key for up beats a swipe to the
// right, yet a swipe down beats a key for left.
TEST(PlayerSteps, OneStepPerFrameUpThenDownRightLeft) {
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        KeypadDir swipe;
        bool wallAbove;
        int dx, dy;
    };
    const Case kCases[] = {
        {"all four keys", {"w", "s", "d", "a"}, KeypadDir::None, false, 0, 1},
        {"down right left", {"s", "d", "a"}, KeypadDir::None, false, 0, -1},
        {"right left", {"d", "a"}, KeypadDir::None, false, 1, 0},
        {"left alone", {"a"}, KeypadDir::None, false, -1, 0},
        {"a refused up leaves the frame to down", {"w", "s"}, KeypadDir::None, true, 0, -1},
        {"a held key beats a later swipe", {"w"}, KeypadDir::Right, false, 0, 1},
        {"a swipe beats a later key", {"a"}, KeypadDir::Down, false, 0, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(openLevel());
        if (c.wallAbove) set(g, PX, PY + 1, PlrCell::Wall);
        for (const char* k : c.keys) g.hold(k);
        swOf(g).dir = c.swipe;
        g.run(1);
        EXPECT_EQ(playerCells(g), 1);
        EXPECT_EQ(g.at(PX + c.dx, PY + c.dy), PlrCell::Player);
        // Still gliding: held input takes no second step.
        g.run(3);
        // At 6 cells a second and 60 frames a second a step takes about ten frames. After these
        // four the player is 0.4 of a cell along, so the held input has to be ignored.
        EXPECT_EQ(g.at(PX + c.dx, PY + c.dy), PlrCell::Player);
        EXPECT_EQ(playerCells(g), 1);
    }
}

// Steps and tools ask different things of the player's own cell. A step is allowed while it holds
// his code, a bear or nothing; the hammer and the hook need his own code there.
TEST(PlayerSteps, OwnCellDecidesStepsAndTools) {
    struct Case {
        PlrCell own;
        bool steps;
        bool toolActs;
    };
    const Case kCases[] = {{PlrCell::Player, true, true},
                           {PlrCell::Bear, true, false},
                           {PlrCell::Empty, true, false},
                           {PlrCell::Stone, false, false},
                           {PlrCell::HitMark, false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("own cell " + std::to_string(int(c.own)));
        {
            CheckpointGame g(openLevel());
            set(g, PX, PY, c.own);
            g.hold("d");
            g.run(1);
            EXPECT_EQ(g.at(PX + 1, PY), c.steps ? PlrCell::Player : PlrCell::Empty);
            // With a foreign code such as a stone or a hit mark in his own cell, fp is not even
            // set. That differs from a step refused by its target, which still sets it.
            EXPECT_EQ(g.hub().fp, c.steps);
        }
        // One row serves both tools: the hammer strikes the neighbouring cell, so soil goes there,
        // while the hook reaches for the stone two cells away and needs the cell between to be
        // empty.
        for (bool hook : {false, true}) {
            CheckpointGame g(openLevel());
            set(g, PX, PY, c.own);
            set(g, PX + 1, PY, hook ? PlrCell::Empty : PlrCell::Soil);
            set(g, PX + 2, PY, PlrCell::Stone);
            (hook ? g.hub().cruck : g.hub().hammer) = true;
            g.hold("d");
            const std::string pose = poseOfNextFrame(g);
            if (hook)
                EXPECT_EQ(g.at(PX + 2, PY), c.toolActs ? PlrCell::HookLeftMark : PlrCell::Stone);
            else
                EXPECT_EQ(g.at(PX + 1, PY), c.toolActs ? PlrCell::HitMark : PlrCell::Soil);
            // No pose at all is expected when the own cell stops the tool, so the check covers the
            // animation as well as the mark on the board.
            EXPECT_EQ(pose.empty(), !c.toolActs);
            EXPECT_EQ(g.at(PX, PY), c.own);
        }
    }
}

// Up and down share one step counter, and changing direction does not reset it. Counting from 0,
// the two climbs use counts 0 and 1, and the descents use 2, 3 and 4, which is why the first
// descent starts on the even pose.
TEST(PlayerSteps, ClimbingPosesFollowTheParityOfTheVerticalSteps) {
    CheckpointGame g(openLevel());
    EXPECT_EQ(walk(g, "w", 2), (std::vector<std::string>{"New State 0", "New State 1"}));
    EXPECT_EQ(g.hub().r, KeypadDir::Up);
    EXPECT_EQ(walk(g, "s", 3), (std::vector<std::string>{"New State 2", "New State", "New State 2"}));
    EXPECT_EQ(g.hub().r, KeypadDir::Down);
    EXPECT_EQ(g.hub().verticalSteps(), 5);
    EXPECT_EQ(g.at(PX, PY - 1), PlrCell::Player);
    // Vertical steps leave r1 as it was, so the side the player faces on the ground survives a
    // climb.
    EXPECT_EQ(g.hub().r1, KeypadDir::None);
}

TEST(PlayerSteps, WalkCycleSharedByBothDirectionsAndSkippedByAirSteps) {
    CheckpointLevel level;
    level.picture = {
        "..........",
        ".@........",
        "###.######",
    };
    CheckpointGame g(level);
    // The gap in the floor is at x = 3. The second step lands over it and plays the air pose
    // without advancing fa. The other five go through the cycle 12, 15, 8, 15 and start it again,
    // leaving fa at 5 mod 4 = 1.
    EXPECT_EQ(walk(g, "d", 6), (std::vector<std::string>{"New State 12", "New State 5", "New State 15",
                                                         "New State 8", "New State 15", "New State 12"}));
    EXPECT_EQ(g.hub().r1, KeypadDir::Right);
    EXPECT_EQ(g.hub().fa, 1);
    // The left walk picks up at fa = 1 instead of starting over, so its first pose is 13, the
    // second of 14, 13, 11, 13. The fourth step is over the gap again and is skipped by the cycle.
    EXPECT_EQ(walk(g, "a", 5), (std::vector<std::string>{"New State 13",
                                                        "New State 11", "New State 13", "New State 7",
                                                        "New State 14"}));
    EXPECT_EQ(g.hub().r, KeypadDir::Left);
    EXPECT_EQ(g.hub().r1, KeypadDir::Left);
    EXPECT_EQ(g.hub().fa, 1);
    EXPECT_EQ(g.picture(0, 0, 10, 3), (std::vector<std::string>{"..........", "..@.......", "###.######"}));
}

TEST(PlayerSteps, WalkCycleFromAnyFaInTheSceneData) {
    // The start value is wrapped into 0 to 3 before it picks a pose: 6 gives 2, 1000 gives 0, and
    // -3 has to give 1. A plain C++ remainder would leave -3 negative.
    const std::pair<int, const char*> kCases[] = {{6, "New State 8"}, {-3, "New State 15"}, {1000, "New State 12"}};
    for (auto [fa, pose] : kCases) {
        SCOPED_TRACE("fa " + std::to_string(fa));
        CheckpointLevel level = openLevel();
        level.hubFields = {{"fa", fa}};
        CheckpointGame g(level);
        set(g, PX + 1, PY - 1, PlrCell::Wall);
        // The wall placed below the target cell makes this a ground step. Over empty space the air
        // pose would play and fa would not be used.
        EXPECT_EQ(walk(g, "d", 1), std::vector<std::string>{pose});
        EXPECT_GE(g.hub().fa, 0);
        EXPECT_LT(g.hub().fa, 4);
    }
}

// The cell above is looked at first: something heavy on his head wins over everything else. Then
// anything solid below picks a ground pose by r1, and with nothing below the pose comes from r.
// The rows give r and r1 different values where it matters, so mixing them up fails.
TEST(PlayerIdle, PoseTable) {
    struct Case {
        const char* name;
        PlrCell above, below;
        KeypadDir r, r1;
        const char* pose;
    };
    const Case kCases[] = {
        {"stone held up", PlrCell::Stone, PlrCell::Wall, KeypadDir::Right, KeypadDir::Left, "Keep Stone"},
        {"mine held up in air", PlrCell::Mine, PlrCell::Empty, KeypadDir::None, KeypadDir::None, "Keep Stone"},
        {"heavy box held up", PlrCell::HeavyBox, PlrCell::Soil, KeypadDir::Up, KeypadDir::Right, "Keep Stone"},
        {"explosive box held up", PlrCell::TntBox, PlrCell::Empty, KeypadDir::Down, KeypadDir::Right, "Keep Stone"},
        {"a box is not held up", PlrCell::Box, PlrCell::Wall, KeypadDir::Up, KeypadDir::Right, "New State 9"},
        {"ground facing left", PlrCell::Empty, PlrCell::Wall, KeypadDir::Down, KeypadDir::Left, "New State 10"},
        {"ground facing right", PlrCell::Empty, PlrCell::Soil, KeypadDir::Left, KeypadDir::Right, "New State 9"},
        {"ground before any step", PlrCell::Empty, PlrCell::Stone, KeypadDir::None, KeypadDir::None, "New State 9"},
        {"air after down", PlrCell::Empty, PlrCell::Empty, KeypadDir::Down, KeypadDir::Left, "New State 3"},
        {"air after up", PlrCell::Empty, PlrCell::Empty, KeypadDir::Up, KeypadDir::Left, "Idle State"},
        {"air after left", PlrCell::Empty, PlrCell::Empty, KeypadDir::Left, KeypadDir::Left, "New State 6"},
        {"air after right", PlrCell::Empty, PlrCell::Empty, KeypadDir::Right, KeypadDir::Left, "New State 4"},
        {"a drop below counts as nothing", PlrCell::Empty, PlrCell::Drop, KeypadDir::Right, KeypadDir::Left,
         "New State 4"},
        {"air before any step", PlrCell::Empty, PlrCell::Empty, KeypadDir::None, KeypadDir::None, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(openLevel());
        set(g, PX, PY + 1, c.above);
        set(g, PX, PY - 1, c.below);
        // Both directions are written by hand, which allows combinations with a chosen surrounding
        // without walking the player there and disturbing the counters.
        g.hub().r = c.r;
        g.hub().r1 = c.r1;
        EXPECT_EQ(poseOfNextFrame(g), c.pose);
        // Played again on every frame at rest.
        EXPECT_EQ(poseOfNextFrame(g), c.pose);
    }
}

TEST(PlayerIdle, HeldKeyAgainstAWallStillIdlesButAHeldSwipeDoesNot) {
    CheckpointLevel level;
    level.picture = {
        "....",
        ".@#.",
        "####",
    };
    CheckpointGame g(level);
    g.hold("d");
    for (int i = 0; i < 3; ++i) {
        // Cleared before each frame, so the check below proves that this very frame set it and not
        // an earlier one.
        g.hub().fp = false;
        EXPECT_EQ(poseOfNextFrame(g), "New State 9");
        EXPECT_TRUE(g.hub().fp);
    }
    g.release("d");
    swOf(g).dir = KeypadDir::Right;
    g.hub().fp = false;
    // The swipe is refused by the same wall, but unlike the held key it suppresses the idle pose.
    // The refused attempt still sets fp.
    EXPECT_EQ(poseOfNextFrame(g), "");
    EXPECT_TRUE(g.hub().fp);
    EXPECT_EQ(g.at(1, 1), PlrCell::Player);
}

TEST(PlayerIdle, HeldSwipeStepsOnEachRestUntilLifted) {
    CheckpointGame g(openLevel());
    // The swipe direction stays set until the test clears it, which stands for a finger still on
    // the screen. It therefore gives a new step after each rest.
    swOf(g).dir = KeypadDir::Right;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(poseOfNextFrame(g), "New State 5");
        EXPECT_EQ(g.at(PX + i, PY), PlrCell::Player);
        g.settle();
        EXPECT_EQ(g.at(PX + i, PY), PlrCell::Player);   // coming to rest takes no step
    }
    swOf(g).dir = KeypadDir::None;
    EXPECT_EQ(poseOfNextFrame(g), "New State 4");
    EXPECT_EQ(g.at(PX + 3, PY), PlrCell::Player);
}

TEST(PlayerHammer, PosesAndMarksPerDirection) {
    struct Case {
        Dir d;
        PlrCell struck;
        bool ground;   // something under the player (for down, the struck cell is under him)
        const char* pose;
        PlrCell after;
    };
    const Case kCases[] = {
        {kUp, PlrCell::Soil, false, "New State 28", PlrCell::HitMark},
        {kUp, PlrCell::Soil, true, "New State 28", PlrCell::HitMark},
        {kDown, PlrCell::Soil, true, "New State 29", PlrCell::HitMark},
        {kRight, PlrCell::Soil, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::Soil, false, "New State 30", PlrCell::HitMark},
        {kLeft, PlrCell::Soil, true, "New State 32", PlrCell::HitMark},
        {kLeft, PlrCell::Soil, false, "New State 31", PlrCell::HitMark},
        {kRight, PlrCell::ArenaVerticalSnake, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::VerticalSnake, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::HorizontalSnake, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::BreakableWall, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::Bear, true, "New State 33", PlrCell::HitMark},
        {kRight, PlrCell::ArenaHorizontalSnake, true, "New State 33", PlrCell::ArenaHorizontalSnake},
        {kRight, PlrCell::BlastableWall, true, "New State 33", PlrCell::BlastableWall},
        {kRight, PlrCell::Stone, true, "New State 33", PlrCell::Stone},
        {kRight, PlrCell::Empty, true, "New State 33", PlrCell::Empty},
        {kDown, PlrCell::Wall, true, "New State 29", PlrCell::Wall},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.d.name) + " at code " + std::to_string(int(c.struck)) +
                     (c.ground ? " on ground" : " in air"));
        CheckpointGame g(openLevel());
        // The wall goes in before the struck code because for a strike downward both use the same
        // cell, and the struck code has to be the one that remains.
        if (c.ground) set(g, PX, PY - 1, PlrCell::Wall);
        set(g, PX + c.d.dx, PY + c.d.dy, c.struck);
        g.hub().hammer = true;
        g.hold(c.d.key);
        // The pose does not depend on the strike having an effect: a stone, a wall or an empty
        // cell still gets the full swing. Ground below matters for the sideways poses, not for the
        // upward one.
        EXPECT_EQ(poseOfNextFrame(g), c.pose);
        EXPECT_EQ(g.at(PX + c.d.dx, PY + c.d.dy), c.after);
        EXPECT_EQ(g.at(PX, PY), PlrCell::Player);   // the hammer never steps
        EXPECT_EQ(g.hub().pospl, (sf::Vec3{float(PX), float(PY), -1}));
    }
}

// Unlike steps, strikes do not use up the frame: the key strikes up and the swipe strikes right in
// the same frame. Right comes later in the order, so its pose is the one that remains.
TEST(PlayerHammer, KeyAndSwipeStrikeTwoCellsAndTheMarkIsWrittenOnce) {
    CheckpointGame g(openLevel());
    set(g, PX, PY - 1, PlrCell::Wall);
    set(g, PX, PY + 1, PlrCell::Soil);
    set(g, PX + 1, PY, PlrCell::Soil);
    g.hub().hammer = true;
    g.hold("w");
    swOf(g).dir = KeypadDir::Right;
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(poseOfNextFrame(g), "New State 33");   // of two strikes the later pose is seen
        EXPECT_EQ(g.at(PX, PY + 1), PlrCell::HitMark);
        EXPECT_EQ(g.at(PX + 1, PY), PlrCell::HitMark);
    }
    // The soil above goes away; the held strike replays its pose but marks no empty cell.
    set(g, PX, PY + 1, PlrCell::Empty);
    // With the swipe gone the upward strike is the last pose of the frame, so it becomes visible
    // to the helper.
    swOf(g).dir = KeypadDir::None;
    EXPECT_EQ(poseOfNextFrame(g), "New State 28");
    EXPECT_EQ(g.at(PX, PY + 1), PlrCell::Empty);
    EXPECT_EQ(g.at(PX, PY), PlrCell::Player);
}

TEST(PlayerHook, TargetsAtTheirDistancesAndPosesByGround) {
    using Row = std::vector<std::pair<int, PlrCell>>;   // offsets from the player along his row
    struct Case {
        const char* name;
        Row row;
        std::vector<const char*> keys;
        bool air;
        // The mark names the way the target is to move, toward the player: one caught on his right
        // gets the left mark, one caught on his left the right mark.
        Row after;   // cells that change
        const char* pose;
    };
    const Case kCases[] = {
        {"right at two", {{2, PlrCell::Stone}}, {"d"}, false, {{2, PlrCell::HookLeftMark}}, "New State 41"},
        {"right at two in air", {{2, PlrCell::Stone}}, {"d"}, true, {{2, PlrCell::HookLeftMark}}, "New State 40"},
        {"right at three", {{3, PlrCell::Box}}, {"d"}, false, {{3, PlrCell::HookLeftMark}}, "New State 37"},
        {"right at three in air", {{3, PlrCell::Box}}, {"d"}, true, {{3, PlrCell::HookLeftMark}}, "New State 35"},
        {"the nearer of two", {{2, PlrCell::Stone}, {3, PlrCell::Stone}}, {"d"}, false,
         {{2, PlrCell::HookLeftMark}}, "New State 41"},
        {"right spike from the right", {{2, PlrCell::SpikeRight}}, {"d"}, false, {{2, PlrCell::HookLeftMark}},
         "New State 41"},
        {"hit mark", {{2, PlrCell::HitMark}}, {"d"}, false, {{2, PlrCell::HookLeftMark}}, "New State 41"},
        {"heavy box", {{3, PlrCell::HeavyBox}}, {"d"}, false, {{3, PlrCell::HookLeftMark}}, "New State 37"},
        {"counted vertical snake", {{2, PlrCell::ArenaVerticalSnake}}, {"d"}, false, {{2, PlrCell::HookLeftMark}},
         "New State 41"},
        {"left spike not from the right", {{2, PlrCell::SpikeLeft}}, {"d"}, false, {}, ""},
        {"next to the player", {{1, PlrCell::Stone}}, {"d"}, false, {}, ""},
        {"something between", {{1, PlrCell::Soil}, {2, PlrCell::Stone}}, {"d"}, false, {}, ""},
        {"blocked at two", {{2, PlrCell::Wall}, {3, PlrCell::Stone}}, {"d"}, false, {}, ""},
        {"four away", {{4, PlrCell::Stone}}, {"d"}, false, {}, ""},
        {"counted horizontal snake", {{2, PlrCell::ArenaHorizontalSnake}}, {"d"}, false, {}, ""},
        {"left at two", {{-2, PlrCell::Mine}}, {"a"}, false, {{-2, PlrCell::HookRightMark}}, "New State 39"},
        {"left at two in air", {{-2, PlrCell::Mine}}, {"a"}, true, {{-2, PlrCell::HookRightMark}}, "New State 38"},
        {"left at three", {{-3, PlrCell::TntBox}}, {"a"}, false, {{-3, PlrCell::HookRightMark}}, "New State 36"},
        {"left at three in air", {{-3, PlrCell::TntBox}}, {"a"}, true, {{-3, PlrCell::HookRightMark}},
         "New State 34"},
        {"left spike from the left", {{-2, PlrCell::SpikeLeft}}, {"a"}, false, {{-2, PlrCell::HookRightMark}},
         "New State 39"},
        {"diamond from the left", {{-3, PlrCell::Diamond}}, {"a"}, false, {{-3, PlrCell::HookRightMark}},
         "New State 36"},
        {"right spike not from the left", {{-2, PlrCell::SpikeRight}}, {"a"}, false, {}, ""},
        {"both held: right first", {{2, PlrCell::Box}, {-2, PlrCell::Stone}}, {"d", "a"}, false,
         {{2, PlrCell::HookLeftMark}}, "New State 41"},
        {"both held: right tried even with nothing there", {{-2, PlrCell::Stone}}, {"d", "a"}, false, {}, ""},
        {"up and down do nothing", {{2, PlrCell::Stone}, {-2, PlrCell::Stone}}, {"w", "s"}, false, {}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(openLevel());
        set(g, PX, PY - 1, c.air ? PlrCell::Empty : PlrCell::Wall);
        for (auto [dx, code] : c.row) set(g, PX + dx, PY, code);
        // The expected board is copied once the row is laid out and then gets just the listed
        // changes, so a case with an empty list demands that the hook leaves the entire board
        // untouched.
        PlrBoard expected = g.hub().array2D;
        for (auto [dx, code] : c.after) expected.set(PX + dx, PY, code);
        g.hub().cruck = true;
        for (const char* k : c.keys) g.hold(k);
        // The cases with an empty pose stand on ground, where an idle pose would otherwise play.
        // They also show that holding the hook with no target gives no idle pose.
        EXPECT_EQ(poseOfNextFrame(g), c.pose);
        EXPECT_TRUE(g.hub().array2D == expected);
        // The mark takes the cell out of the hook set: held on, the hook does nothing more.
        EXPECT_EQ(poseOfNextFrame(g), "");
        EXPECT_TRUE(g.hub().array2D == expected);
    }
}

// The counters hold how far the player has moved from the camera target. At two or more either way
// the target moves one cell and the counter is set to 1 or -1. It is not reduced by one: -3 ends
// at -1 after a shift of a single cell.
TEST(PlayerCamera, DeadZoneShiftsTheTargetOneCellAFrameVerticalFirst) {
    struct Case {
        const char* name;
        int kx, ky;
        bool almove, hammer;
        float dx, dy;
        int kxAfter, kyAfter;
    };
    const Case kCases[] = {
        {"inside the zone", 1, -1, true, false, 0, 0, 1, -1},
        {"both axes at two: vertical only", 2, 2, true, false, 0, 1, 2, 1},
        {"both axes at minus two: vertical only", -2, -2, true, false, 0, -1, -2, -1},
        {"right", 2, 1, true, false, 1, 0, 1, 1},
        {"left", -3, 0, true, false, -1, 0, -1, 0},
        {"down", 0, -2, true, false, 0, -1, 0, -1},
        {"while input is off", 2, 0, false, false, 1, 0, 1, 0},
        {"while a tool is on", 0, 2, true, true, 0, 1, 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(openLevel());
        plrScrpt& h = g.hub();
        // A copy, not a reference, since the frame below changes the camera target that it is
        // compared with.
        const sf::Vec3 start = h.poscamera;
        h.kxcamera = c.kx;
        h.kycamera = c.ky;
        h.almove = c.almove;
        h.hammer = c.hammer;
        g.run(1);
        EXPECT_EQ(h.poscamera, start + sf::Vec3({c.dx, c.dy, 0}));
        EXPECT_EQ(h.kxcamera, c.kxAfter);
        EXPECT_EQ(h.kycamera, c.kyAfter);
    }
    // The horizontal shift that waited comes on the next frame.
    CheckpointGame g(openLevel());
    const sf::Vec3 start = g.hub().poscamera;
    g.hub().kxcamera = 2;
    g.hub().kycamera = 2;
    // The first frame shifts up and brings kycamera to 1, which frees the second frame for the
    // shift to the right.
    g.run(2);
    EXPECT_EQ(g.hub().poscamera, start + sf::Vec3({1, 1, 0}));
    EXPECT_EQ(g.hub().kxcamera, 1);
    EXPECT_EQ(g.hub().kycamera, 1);
}

TEST(PlayerCamera, ThreeStepsRightAndTheCameraFollows) {
    CheckpointGame g(openLevel());
    plrScrpt& h = g.hub();
    sf::SceneObject& cam = *g.e().find("Main Camera");
    const sf::Vec3 start = h.poscamera;
    EXPECT_EQ(start, (sf::Vec3{float(PX), float(PY), -12}));
    EXPECT_EQ(cam.position(), start);
    // The first step brings the counter to 1, still inside the zone. The second and third each
    // bring it to 2, shift the target and put it back to 1, so the camera stays one cell behind
    // the player.
    const float targetAfter[] = {0, 1, 2};
    g.hold("d");
    for (int i = 0; i < 3; ++i) {
        g.run(1);
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(h.poscamera, start + sf::Vec3({targetAfter[i], 0, 0}));
        EXPECT_EQ(h.kxcamera, 1);
        g.settle();
    }
    g.release("d");
    // The target moves at once but the camera object follows over several frames, so it gets time
    // to arrive before its position is compared exactly.
    g.run(30);
    EXPECT_EQ(cam.position(), start + sf::Vec3({2, 0, 0}));
    EXPECT_EQ(g.at(PX + 3, PY), PlrCell::Player);
}

TEST(PlayerGlide, AtSpeedAndAStepWrittenWhilePaused) {
    {
        CheckpointGame g(openLevel());
        g.hold("d");
        g.run(1);   // 1/60 s at 6 cells a second
        g.release("d");
        EXPECT_NEAR(shown(g).x, PX + 0.1f, 1e-5f);
        EXPECT_EQ(shown(g).y, float(PY));
        // Nine frames in all bring him to about 0.9 of the cell. The tenth should reach it, and
        // one more frame leaves room for rounding.
        g.run(8);
        EXPECT_FALSE(g.hub().atRest());
        g.run(2);
        EXPECT_TRUE(g.hub().atRest());
        expectShownAt(g, PX + 1, PY);
    }
    {
        CheckpointGame g(openLevel());
        // With time stopped the board still takes the step, but the glide covers no distance. The
        // player then never comes to rest, so ten frames with the key held give one step and not
        // ten.
        g.e().setTimeScale(0);
        g.hold("d");
        g.run(10);
        EXPECT_EQ(g.at(PX + 1, PY), PlrCell::Player);
        EXPECT_EQ(g.at(PX, PY), PlrCell::Empty);
        EXPECT_EQ(playerCells(g), 1);
        EXPECT_EQ(shown(g), (sf::Vec3{float(PX), float(PY), -1}));
        g.release("d");
        g.e().setTimeScale(1);
        g.settle();
        EXPECT_TRUE(g.hub().atRest());
        expectShownAt(g, PX + 1, PY);
    }
}

TEST(PlayerGlide, ToolOrStopMidStepLeavesThePlayerBetweenCells) {
    struct Case {
        const char* name;
        bool hammer, cruck, stop;
    };
    const Case kCases[] = {
        {"hammer", true, false, false}, {"hook", false, true, false}, {"input off", false, false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(openLevel());
        set(g, PX + 2, PY, PlrCell::Soil);
        set(g, PX + 3, PY, PlrCell::Stone);
        g.hold("d");
        // Three frames put him about 0.3 of the way into the next cell, while the board already
        // has him there.
        g.run(3);
        const sf::Vec3 between = shown(g);
        ASSERT_GT(between.x, float(PX));
        ASSERT_LT(between.x, float(PX + 1));
        g.hub().hammer = c.hammer;
        g.hub().cruck = c.cruck;
        g.hub().almove = !c.stop;
        EXPECT_EQ(poseOfNextFrame(g), "");   // not at rest: the tool does nothing
        // With a tool on or input off the glide itself halts, so even a full second leaves the
        // drawn position exactly where it was.
        g.run(60);
        EXPECT_EQ(shown(g), between);
        // The board shows the step as finished, with the soil and the stone unmarked although the
        // key was held all the while.
        EXPECT_EQ(g.picture(PX, PY, 4, 1), std::vector<std::string>{".@:O"});
        g.hub().hammer = false;
        g.hub().cruck = false;
        g.hub().almove = true;
        g.release("d");
        // Nothing was lost by the halt: the target cell is still stored, so the glide goes on from
        // between the cells and ends the same step.
        g.settle();
        EXPECT_TRUE(g.hub().atRest());
        expectShownAt(g, PX + 1, PY);
    }
}

// While he blinks, a step works as usual but a tool that is on does nothing. It also still blocks
// stepping, so with the hammer the soil stays unmarked and he does not move.
TEST(PlayerGlide, BlinkKeepsStepsButIdlesTheTool) {
    for (bool hammer : {false, true}) {
        SCOPED_TRACE(hammer ? "hammer on" : "no tool");
        CheckpointGame g(openLevel());
        set(g, PX + 1, PY, PlrCell::Soil);
        g.hub().mig = true;
        g.hub().hammer = hammer;
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.at(PX + 1, PY), hammer ? PlrCell::Soil : PlrCell::Player);
        EXPECT_EQ(shown(g).x > float(PX), !hammer);
    }
}
