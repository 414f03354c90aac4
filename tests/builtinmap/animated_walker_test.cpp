// The animated walker managers: the player's two half-cell glides per step with their move
// parameters, the idle pose, the camera, the manager's side of the push protocol, and the seven
// levels' data, played on real managers over their own tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/walker_fixture.hpp"

namespace stonefall {
namespace {

using testing::TestGame;
using namespace testing::walker;

// One step from the pocket's centre: the parameters of both halves and the flag it clears.
struct StepCase {
    const char* name;
    const char* key;
    char target, below;
    const char* first;
    const char* second;
    bool groundFlag;   // fgf cleared (a ground step), else fg
    int dx, dy;
};

class WalkerStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(WalkerStep, TwoHalvesWithTheirParameterAndFlag) {
    const StepCase& c = GetParam();
    WalkerGame g;
    g.run(1);
    const char side = c.dy == 0 ? c.target : '%';
    std::vector<std::string> pic =
        pocket(c.dx < 0 ? side : '%', c.dx > 0 ? side : '%', c.dy > 0 ? c.target : '%', c.dy < 0 ? c.target : '%',
               c.dx < 0 ? c.below : '%', c.dx > 0 ? c.below : '%');
    g.paint(pic, kPx - 2, kPy - 2);
    g.hold(c.key);
    g.run(1);
    g.release(c.key);
    Level1Manager& m = g.mgr();
    EXPECT_EQ(g.trueParam(), c.first);
    EXPECT_EQ(m.fgf, !c.groundFlag);
    EXPECT_EQ(m.fg, c.groundFlag);
    // The board shows the player in the target from the first half on.
    EXPECT_EQ(m.cellAt(kPx + c.dx, kPy + c.dy), MapCell::Player);
    EXPECT_EQ(m.cellAt(kPx, kPy), MapCell::Empty);
    EXPECT_FLOAT_EQ(m.pospl.x, kPx + 0.5f * float(c.dx));
    EXPECT_FLOAT_EQ(m.pospl.y, kPy + 0.5f * float(c.dy));
    EXPECT_EQ(m.pospl.z, -1.0f);
    // Half a cell at five cells a second is 0.1 s: the arrival runs in the first frame at rest.
    int frames = 0;
    while (!(m.fg && m.fgf) && frames < 30) {
        g.run(1);
        ++frames;
    }
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 7);
    EXPECT_EQ(g.trueParam(), c.second);
    EXPECT_FLOAT_EQ(m.pospl.x, float(kPx + c.dx));
    EXPECT_FLOAT_EQ(m.pospl.y, float(kPy + c.dy));
    g.settle();
    EXPECT_TRUE(at(g.player(), float(kPx + c.dx), float(kPy + c.dy)));
    EXPECT_EQ(g.player().position().z, -1.0f);
    EXPECT_EQ(m.n, c.dx > 0 ? KeypadDir::Right : c.dx < 0 ? KeypadDir::Left : c.dy > 0 ? KeypadDir::Up : KeypadDir::Down);
    EXPECT_EQ(m.verticalSteps(), c.dy != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WalkerStep,
    ::testing::Values(StepCase{"RightOntoRock", "d", '.', '%', "rz1", "rz2", true, 1, 0},
                      StepCase{"RightOntoAStone", "d", '.', 'S', "rz1", "rz2", true, 1, 0},
                      StepCase{"RightOverAir", "d", '.', '.', "right1", "right2", false, 1, 0},
                      StepCase{"LeftOntoSoil", "a", '.', 'g', "lz1", "lz2", true, -1, 0},
                      StepCase{"LeftOverAir", "a", '.', '.', "left1", "left2", false, -1, 0},
                      StepCase{"RightIntoADiamond", "d", 'D', '%', "rz1", "rz2", true, 1, 0},
                      StepCase{"RightIntoSoil", "d", 'g', '.', "right1", "right2", false, 1, 0},
                      StepCase{"Up", "w", '.', '%', "top1", "topn", false, 0, 1},
                      StepCase{"UpIntoSoil", "w", 'g', '%', "top1", "topn", false, 0, 1},
                      StepCase{"Down", "s", '.', '%', "bot1", "botn", false, 0, -1},
                      StepCase{"DownIntoADiamond", "s", 'D', '%', "bot1", "botn", false, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Every code but Empty, Soil and Diamond blocks; nothing is written and no parameter changes.
TEST(WalkerStepRefused, EveryOtherCodeBlocks) {
    for (const char ch : std::string("#%PSMBWLXGHOn")) {
        WalkerGame g;
        g.run(1);
        g.paint(pocket('%', ch, '%', '%', '.', '.'), kPx - 2, kPy - 2);
        const auto before = g.mgr().array2D;
        g.hold("d");
        g.run(5);
        Level1Manager& m = g.mgr();
        EXPECT_TRUE(m.array2D == before) << ch;
        EXPECT_TRUE(m.fg && m.fgf) << ch;
        EXPECT_FLOAT_EQ(m.pospl.x, float(kPx)) << ch;
        EXPECT_EQ(g.trueParam(), "") << ch;   // nothing set: no move made, no sideways move before
    }
}

TEST(WalkerStepRefused, OffTheBoardReadsAsRock) {
    // map1's open border cell (42, 7) leads nowhere; nothing below it either reads as open.
    WalkerGame g;
    g.run(1);
    Level1Manager& m = g.mgr();
    m.array2D.set(1, 16, MapCell::Empty);
    m.pospl = {42, 7, -1};
    g.player().setPosition(m.pospl);
    m.array2D.set(42, 7, MapCell::Player);
    const auto before = m.array2D;
    g.hold("d");
    g.run(5);
    EXPECT_TRUE(m.array2D == before);
    EXPECT_TRUE(at(g.player(), 42, 7));
    EXPECT_TRUE(m.fg && m.fgf);
    // The camera goes on following.
    EXPECT_FLOAT_EQ(m.poscamera.x, 34);
    EXPECT_FLOAT_EQ(m.poscamera.y, 7);
}

// The cell the player leaves is cleared only while it still holds his code.
TEST(WalkerStepBoard, CellLeftKeepsAnotherObjectsCode) {
    struct Case {
        MapCell inCell;
        MapCell after;
    };
    for (const Case c : {Case{MapCell::Player, MapCell::Empty}, Case{MapCell::BlastMark, MapCell::BlastMark},
                         Case{MapCell::Empty, MapCell::Empty}}) {
        WalkerGame g;
        g.run(1);
        g.paint(pocket('.', '.', '.', '.', '%', '%'), kPx - 2, kPy - 2);
        g.mgr().array2D.set(kPx, kPy, c.inCell);
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.mgr().cellAt(kPx, kPy), c.after) << int(c.inCell);
        EXPECT_EQ(g.mgr().cellAt(kPx + 1, kPy), MapCell::Player) << int(c.inCell);
    }
}

// With several directions asked, the blocks are tried right, left, up, down; one step at most.
struct OrderCase {
    const char* name;
    std::vector<std::string> keys;
    char left, right, up, down;
    const char* param;
};

class WalkerBlockOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WalkerBlockOrder, FirstEnterableInOrder) {
    const OrderCase& c = GetParam();
    WalkerGame g;
    g.run(1);
    g.paint(pocket(c.left, c.right, c.up, c.down, '%', '%'), kPx - 2, kPy - 2);
    for (const auto& k : c.keys) g.hold(k);
    g.run(1);
    Level1Manager& m = g.mgr();
    EXPECT_EQ(g.trueParam(), c.param);
    int players = 0;
    for (int x = kPx - 1; x <= kPx + 1; ++x)
        for (int y = kPy - 1; y <= kPy + 1; ++y) players += m.cellAt(x, y) == MapCell::Player;
    EXPECT_EQ(players, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Order, WalkerBlockOrder,
    ::testing::Values(OrderCase{"RightBeforeLeft", {"a", "d"}, '.', '.', '.', '.', "rz1"},
                      OrderCase{"LeftWhenRightBlocked", {"a", "d"}, '.', 'S', '.', '.', "lz1"},
                      OrderCase{"LeftBeforeUp", {"a", "w"}, '.', '.', '.', '.', "lz1"},
                      OrderCase{"UpBeforeDown", {"s", "w"}, '%', '%', '.', '.', "top1"},
                      OrderCase{"DownWhenAllElseBlocked", {"a", "d", "s", "w"}, 'B', 'S', 'M', '.', "bot1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkerSwipe, SwipeDirectionAsksLikeTheKey) {
    WalkerGame g;
    g.run(1);
    g.paint(pocket('.', '.', '.', '.', '%', '%'), kPx - 2, kPy - 2);
    g.sw().dir = KeypadDir::Up;
    g.run(1);
    EXPECT_EQ(g.trueParam(), "top1");
    EXPECT_EQ(g.mgr().cellAt(kPx, kPy + 1), MapCell::Player);
}

// The vertical steps alternate their first-half parameter by the count of vertical steps so far.
TEST(WalkerClimb, ParityOfVerticalStepsPicksTheParameter) {
    WalkerGame g;
    g.run(1);
    g.paint({"%%%", "%.%", "%.%", "%@%", "%%%"}, kPx - 1, kPy - 1);
    struct Move {
        const char* key;
        const char* first;
    };
    const std::vector<Move> moves{{"w", "top1"}, {"s", "bot2"}, {"w", "top1"}, {"w", "top2"}, {"s", "bot1"}};
    int k = 0;
    for (const Move& mv : moves) {
        g.hold(mv.key);
        ASSERT_GT(g.untilMoving(), 0) << mv.key;
        g.release(mv.key);
        EXPECT_EQ(g.trueParam(), mv.first) << k;
        EXPECT_EQ(g.mgr().verticalSteps(), ++k);
        g.settle();
    }
    EXPECT_TRUE(at(g.player(), float(kPx), float(kPy + 1)));
}

TEST(WalkerIdle, FacingFollowsTheLastSidewaysMove) {
    WalkerGame g;
    g.run(1);
    g.paint({"%%%%%%", "%....%", "%.@..%", "%%%%%%"}, kPx - 2, kPy - 1);
    // Before the first step the pose changes neither facing.
    g.run(3);
    EXPECT_EQ(g.trueParam(), "");
    g.hold("d");
    g.untilMoving();
    g.release("d");
    g.settle();
    g.run(1);
    EXPECT_EQ(g.trueParam(), "panimright");
    g.hold("a");
    g.untilMoving();
    g.release("a");
    g.settle();
    g.run(1);
    EXPECT_EQ(g.trueParam(), "panimleft");
    // A step up, then back down onto the floor: neither facing is set again.
    g.hold("w");
    g.untilMoving();
    g.release("w");
    g.settle();
    g.hold("s");
    g.untilMoving();
    g.release("s");
    g.settle();
    g.run(2);
    EXPECT_EQ(g.trueParam(), "");
}

TEST(WalkerIdle, EmptyBelowKeepsTheLastParameter) {
    WalkerGame g;
    g.run(1);
    // Right over a gap, then up into the air.
    g.paint({"%%%%%", "%...%", "%@..%", "%%.%%", "%%%%%"}, kPx - 1, kPy - 2);
    g.hold("d");
    g.untilMoving();
    g.release("d");
    g.settle();
    g.run(3);
    EXPECT_EQ(g.trueParam(), "right2");
    g.hold("w");
    g.untilMoving();
    g.release("w");
    g.settle();
    g.run(3);
    EXPECT_EQ(g.trueParam(), "topn");
}

TEST(WalkerIdle, ActiveSwipeHoldsOffThePoseHeldKeysDoNot) {
    WalkerGame g;
    g.run(1);
    g.paint({"%%%%%", "%.@%%", "%%%%%"}, kPx - 2, kPy - 1);
    g.hold("a");
    g.untilMoving();
    g.release("a");
    g.settle();
    // Against the wall: the key held asks for nothing that can be made; the pose applies.
    g.hold("a");
    Level1Manager& m = g.mgr();
    m.n = KeypadDir::Right;   // a facing to tell each frame's pose by
    g.run(1);
    EXPECT_EQ(g.trueParam(), "panimright");
    g.release("a");
    // A swipe toward the wall: no step, and the pose is left alone.
    m.n = KeypadDir::Left;
    g.sw().dir = KeypadDir::Left;
    g.run(3);
    EXPECT_EQ(g.trueParam(), "panimright");
    EXPECT_TRUE(at(g.player(), float(kPx - 1), float(kPy)));
    g.sw().dir = KeypadDir::None;
    g.run(1);
    EXPECT_EQ(g.trueParam(), "panimleft");
}

TEST(WalkerAlmove, NoStepStartsButAMoveUnderWayCompletes) {
    WalkerGame g;
    g.run(1);
    g.paint(pocket('.', '.', '.', '.', '%', '%'), kPx - 2, kPy - 2);
    Level1Manager& m = g.mgr();
    m.almove = false;
    g.hold("d");
    g.run(10);
    EXPECT_TRUE(at(g.player(), float(kPx), float(kPy)));
    EXPECT_EQ(m.cellAt(kPx + 1, kPy), MapCell::Empty);
    m.almove = true;
    g.run(1);
    g.release("d");
    m.almove = false;   // a wall starts breaking mid-step
    g.run(20);
    EXPECT_TRUE(at(g.player(), float(kPx + 1), float(kPy)));
    EXPECT_TRUE(m.fg && m.fgf);
    EXPECT_EQ(g.trueParam(), "panimright");   // the idle pose runs too
}

// The camera target: the player's target inside the level's side limits and above its floor.
struct CameraCase {
    float px, py;
    float x1, y1;     // Level1Manager
    float x14, y14;   // Level14Manager
};

TEST(WalkerCamera, TargetClampedByTheLevelsLimits) {
    const std::vector<CameraCase> cases{
        {8, 10, 9, 10, 9, 10}, {9.5f, 10, 9.5f, 10, 9.5f, 10}, {36, 10, 34, 10, 31, 10}, {32, 10, 32, 10, 31, 10},
        {20, 3, 20, 5, 20, 4}, {20, 4.5f, 20, 5, 20, 4.5f},   {0, 0, 9, 5, 9, 4},      {44, 30, 34, 30, 31, 30},
    };
    for (const CameraCase& c : cases) {
        const sf::Vec3 a = Level1Manager::cameraTarget({c.px, c.py, -1}, -12);
        EXPECT_FLOAT_EQ(a.x, c.x1) << c.px;
        EXPECT_FLOAT_EQ(a.y, c.y1) << c.py;
        EXPECT_EQ(a.z, -12.0f);
        const sf::Vec3 b = Level14Manager::cameraTarget({c.px, c.py, -2}, -12);
        EXPECT_FLOAT_EQ(b.x, c.x14) << c.px;
        EXPECT_FLOAT_EQ(b.y, c.y14) << c.py;
    }
    for (const sf::Vec3 p : {sf::Vec3{8, 3, -1}, sf::Vec3{40, 20, -1}}) {
        EXPECT_TRUE(Level2csd2Manager::cameraTarget(p, -12) == Level1Manager::cameraTarget(p, -12));
        EXPECT_TRUE(Level4Pervuy::cameraTarget(p, -12) == Level1Manager::cameraTarget(p, -12));
    }
}

TEST(WalkerCamera, FollowsTheTargetNotTheDrawnPlayer) {
    WalkerGame g;
    g.run(1);
    g.paint({"%%%%%%%%%%%%%%%%%%%%%%%", "%@....................%", "%%%%%%%%%%%%%%%%%%%%%%%"}, 9, 4);
    Level1Manager& m = g.mgr();
    g.run(180);   // the camera glides from the level's start down to the corridor
    EXPECT_TRUE(at(g.camera(), 10, 5));
    g.hold("d");
    g.run(1);
    // The target moved half a cell at once; the camera's target with it.
    EXPECT_FLOAT_EQ(m.poscamera.x, 10.5f);
    EXPECT_EQ(m.poscamera.z, -12.0f);
    g.run(300);
    g.release("d");
    g.settle();
    EXPECT_TRUE(at(g.player(), 30, 5));
    g.run(60);
    EXPECT_TRUE(sf::sameSpot(g.camera().position(), {30, 5, -12}));
}

TEST(WalkerCamera, MineLevelCameraGlidesIntoItsRange) {
    WalkerGame g({.manager = "Level2cdsmManager"});
    g.run(1);
    auto& m = g.mgr<Level2cdsmManager>();
    EXPECT_FLOAT_EQ(m.poscamera.x, 34);
    EXPECT_FLOAT_EQ(g.camera().position().x, 38 - 5 * kDt);
    g.run(60);
    EXPECT_TRUE(sf::sameSpot(g.camera().position(), {34, 29, -12}));
}

// The manager's side of the push protocol.
TEST(WalkerPush, ArrivalFinishesThePushersMove) {
    SceneOptions o;
    o.before = sf::Json::array({{{"name", "Pusher"},
                                 {"position", {kPx + 1, kPy, -1}},
                                 {"behaviours", sf::Json::array({{{"type", "TestPusher"}, {"fields", {{"brd", "Manager"}}}}})}}});
    WalkerGame g(o);
    g.run(1);
    g.paint({"%%%%%%", "%@B..%", "%%%%%%"}, kPx - 1, kPy - 1);
    auto& pusher = *g.game().obj("Pusher").get<TestPusher>();
    Level1Manager& m = g.mgr();
    g.hold("d");   // the manager finds the box's cell blocked and starts nothing
    g.run(3);
    EXPECT_TRUE(m.fg && m.fgf);
    pusher.armed = true;
    g.run(1);
    g.release("d");
    EXPECT_EQ(pusher.pushes, 1);
    EXPECT_FALSE(m.fg);
    EXPECT_EQ(g.player().sprite->sprite, "pushR");
    EXPECT_EQ(g.picture(kPx - 1, kPy, 5, 1), std::vector<std::string>{"%.@B."});
    int frames = 0;
    while (!m.fg && frames < 30) {
        g.run(1);
        ++frames;
    }
    EXPECT_GE(frames, 6);
    EXPECT_EQ(g.trueParam(), "right2");
    EXPECT_FLOAT_EQ(m.pospl.x, float(kPx + 1));
    g.settle();
    EXPECT_TRUE(at(g.player(), float(kPx + 1), float(kPy)));
    EXPECT_EQ(g.picture(kPx - 1, kPy, 5, 1), std::vector<std::string>{"%.@B."});
}

// A pusher gated on `fg` alone pushes at the half-cell point of a ground step. Sideways, both
// arrivals run in turn; upward, the sideways half still owed is made once the push has arrived.
struct HalfPointCase {
    const char* name;
    std::vector<std::string> picture;   // painted at (kPx - 1, kPy - 1)
    int boxX, boxY, dx, dy;
    std::vector<std::string> params;    // the arrivals, in order
    int endX, endY;
};

class WalkerPushAtHalfPoint : public ::testing::TestWithParam<HalfPointCase> {};

TEST_P(WalkerPushAtHalfPoint, PlayerEndsWhereThePusherWroteHim) {
    const HalfPointCase& c = GetParam();
    SceneOptions o;
    o.before = sf::Json::array(
        {{{"name", "Pusher"},
          {"position", {c.boxX, c.boxY, -1}},
          {"behaviours",
           sf::Json::array({{{"type", "TestPusher"},
                             {"fields", {{"brd", "Manager"}, {"armed", true}, {"dx", c.dx}, {"dy", c.dy}}}}})}}});
    WalkerGame g(o);
    g.run(1);
    g.paint(c.picture, kPx - 1, kPy - 1);
    g.game().obj("Pusher").get<TestPusher>()->armed = true;
    Level1Manager& m = g.mgr();
    g.hold("d");
    g.run(1);
    g.release("d");
    ASSERT_FALSE(m.fgf);
    std::vector<std::string> seen;
    for (int i = 0; i < 120; ++i) {
        const std::string before = g.trueParam();
        g.run(1);
        if (g.trueParam() != before && g.trueParam() != "panimright") seen.push_back(g.trueParam());
    }
    EXPECT_EQ(g.game().obj("Pusher").get<TestPusher>()->pushes, 1);
    EXPECT_EQ(seen, c.params);
    EXPECT_TRUE(m.fg && m.fgf);
    EXPECT_TRUE(at(g.player(), float(c.endX), float(c.endY)));
    EXPECT_EQ(m.cellAt(c.endX, c.endY), MapCell::Player);
    // Ready again: the next step starts.
    m.array2D.set(c.endX - 1, c.endY, MapCell::Empty);
    g.hold("a");
    EXPECT_GT(g.untilMoving(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    HalfPoint, WalkerPushAtHalfPoint,
    ::testing::Values(HalfPointCase{"Sideways", {"%%%%%%", "%@.B.%", "%%%%%%"}, kPx + 2, kPy, 1, 0,
                                    {"right2", "rz2"}, kPx + 2, kPy},
                      HalfPointCase{"Upward", {"%%%%", "%%.%", "%%B%", "%@.%", "%%%%"}, kPx + 1, kPy + 1, 0, 1,
                                    {"topn", "rz2"}, kPx + 1, kPy + 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Each level's own data: table, size, starts and background, and the untouched start cell.
struct LevelCase {
    const char* type;
    int w, h;
    sf::Vec3 start, camera;
};

template <class M>
void checkLevel(const LevelCase& c) {
    WalkerGame g({.manager = c.type});
    M& m = g.mgr<M>();
    EXPECT_TRUE(m.boardFromTable()) << c.type;
    EXPECT_EQ(M::W, c.w);
    EXPECT_EQ(M::H, c.h);
    EXPECT_TRUE(m.fg && m.fgf && m.almove);
    EXPECT_EQ(m.n, KeypadDir::None);
    EXPECT_EQ(m.glideSpeed(), 5.0f);
    const MapCell startCell = m.cellAt(int(c.start.x), int(c.start.y));
    g.run(1);
    EXPECT_TRUE(m.pospl == c.start) << c.type;
    EXPECT_TRUE(g.player().position() == c.start) << c.type;
    EXPECT_TRUE(m.poscamera == M::cameraTarget(c.start, -12)) << c.type;
    // Put at its start by the start step, then one frame's glide toward its target.
    EXPECT_TRUE(sf::sameSpot(g.camera().position(), sf::moveTowards(c.camera, m.poscamera, 5 * kDt))) << c.type;
    EXPECT_EQ(g.player().sprite->sprite, "walkR");
    // The start cell shows the player from the start on, whatever open cave the table held there.
    EXPECT_TRUE(startCell == MapCell::Empty || startCell == MapCell::Player) << c.type;
    EXPECT_EQ(m.cellAt(int(c.start.x), int(c.start.y)), MapCell::Player) << c.type;
    EXPECT_TRUE(g.e().log().warnings().empty()) << c.type;
    EXPECT_EQ(g.e().activeSceneName(), "WalkerTest");
}

TEST(WalkerLevels, EachLevelsStartAndBoard) {
    checkLevel<Level1Manager>({"Level1Manager", 43, 26, {1, 16, -1}, {9, 16, -12}});
    checkLevel<Level14Manager>({"Level14Manager", 45, 35, {15, 7, -2}, {15, 7, -12}});
    checkLevel<Level2csd2Manager>({"Level2csd2Manager", 45, 41, {1, 6, -1}, {9, 6, -12}});
    checkLevel<Level2csdm1Manager>({"Level2csdm1Manager", 45, 35, {1, 18, -1}, {9, 18, -12}});
    checkLevel<Level2cdsmManager>({"Level2cdsmManager", 46, 38, {38, 29, -1}, {38, 29, -12}});
    checkLevel<Level3lazManager>({"Level3lazManager", 45, 35, {1, 24, -1}, {9, 24, -12}});
    checkLevel<Level4Pervuy>({"Level4Pervuy", 45, 40, {1, 19, -1}, {9, 19, -12}});
}

// Each real manager's background codes: an object whose start runs before the manager's keeps
// its background tile only if its code is among them. Open cave, soil, diamonds and stones are
// in every level's set; the objects named here are in or out by their level.
TEST(WalkerLevels, EachManagersBackgroundCodes) {
    struct Row {
        const char* level;
        MapCodeSet set;
        std::vector<MapCell> in, out;
    };
    const std::vector<MapCell> always = {MapCell::Empty, MapCell::Player, MapCell::Soil, MapCell::Diamond,
                                         MapCell::Stone};
    const Row rows[] = {
        {"Level1Manager", walker_levels::Level1Data::background, {}, {MapCell::BreakableWall, MapCell::Mine, MapCell::Rock}},
        {"Level14Manager", walker_levels::Level14Data::background, {}, {MapCell::BreakableWall, MapCell::Mine}},
        {"Level2csd2Manager", walker_levels::Level2csd2Data::background, {}, {MapCell::BreakableWall}},
        {"Level2csdm1Manager", walker_levels::Level2csdm1Data::background, {MapCell::BreakableWall}, {MapCell::Mine}},
        {"Level2cdsmManager", walker_levels::Level2cdsmData::background, {MapCell::Mine, MapCell::Box}, {MapCell::BreakableWall}},
        {"Level3lazManager", walker_levels::Level3lazData::background, {}, {MapCell::Box, MapCell::LaserEmitter}},
        {"Level4Pervuy", walker_levels::Level4PervuyData::background, {}, {MapCell::BreakableWall, MapCell::Mine}},
    };
    for (const Row& r : rows) {
        for (MapCell c : always) EXPECT_TRUE(r.set.has(c)) << r.level << " code " << int(c);
        for (MapCell c : r.in) EXPECT_TRUE(r.set.has(c)) << r.level << " code " << int(c);
        for (MapCell c : r.out) EXPECT_FALSE(r.set.has(c)) << r.level << " code " << int(c);
        EXPECT_FALSE(r.set.has(MapCell::EdgeWall)) << r.level;
    }
}

TEST(WalkerLevels, StartCellAwayFromTheTablesPlayerCell) {
    WalkerGame g({.manager = "Level14Manager"});
    g.run(1);
    auto& m = g.mgr<Level14Manager>();
    EXPECT_EQ(m.cellAt(15, 7), MapCell::Player);   // marked at the start, so nothing falls into it
    EXPECT_EQ(m.cellAt(1, 6), MapCell::Empty);      // the table's own Player cell marks no one
    // Find an enterable neighbour of the start on this table and step into it.
    struct Dir {
        const char* key;
        int dx, dy;
    };
    for (const Dir d : {Dir{"d", 1, 0}, Dir{"a", -1, 0}, Dir{"w", 0, 1}, Dir{"s", 0, -1}}) {
        if (!kWalkerEnterable.has(m.cellAt(15 + d.dx, 7 + d.dy))) continue;
        g.hold(d.key);
        g.run(1);
        g.release(d.key);
        EXPECT_EQ(m.cellAt(15, 7), MapCell::Empty);
        EXPECT_EQ(m.cellAt(15 + d.dx, 7 + d.dy), MapCell::Player);
        EXPECT_EQ(m.cellAt(1, 6), MapCell::Empty);
        return;
    }
    FAIL() << "the start of map14 has no open neighbour";
}

TEST(WalkerLinks, MissingPartsWarnOnceAndTheRestRuns) {
    sf::Json fields = managerFields();
    fields.erase("sw");
    fields.erase("r1");
    SceneOptions o;
    o.fields = fields;
    o.playerAnimator = false;
    WalkerGame g(o);
    g.run(1);
    g.paint(pocket('.', '.', '.', '.', '%', '%'), kPx - 2, kPy - 2);
    g.hold("d");
    g.run(30);
    EXPECT_TRUE(at(g.player(), float(kPx + 1), float(kPy)));
    EXPECT_EQ(g.player().sprite->sprite, "player");
    EXPECT_EQ(g.warnings("no swipe detector"), 1);
    EXPECT_EQ(g.warnings("the sprite \"r1\" is not set"), 1);
    EXPECT_EQ(g.warnings("the player has no animator"), 1);
}

TEST(WalkerLinks, NoPlayerNothingMoves) {
    sf::Json fields = managerFields();
    fields.erase("player");
    SceneOptions o;
    o.fields = fields;
    WalkerGame g(o);
    g.hold("d");
    g.run(10);
    auto& m = g.mgr();
    EXPECT_TRUE(m.pospl == (sf::Vec3{1, 16, -1}));
    EXPECT_EQ(m.cellAt(1, 16), MapCell::Player);
    EXPECT_EQ(g.warnings("no player is linked"), 1);
}

TEST(WalkerDescribe, FieldsByTheirNames) {
    TestGame g;
    for (const char* type : {"Level1Manager", "Level14Manager", "Level2csd2Manager", "Level2csdm1Manager",
                             "Level2cdsmManager", "Level3lazManager", "Level4Pervuy"}) {
        const sf::TypeInfo* t = g.registry.find(type);
        ASSERT_NE(t, nullptr) << type;
        for (const char* f : {"pospl", "poscamera", "mcamera", "edgewall", "backgr", "wall", "player", "n", "fg",
                              "fgf", "almove", "r1", "r2", "l2", "u2", "d2", "sw", "array2D", "k", "speed"})
            EXPECT_NE(t->field(f), nullptr) << type << " " << f;
        EXPECT_FALSE(t->field("k")->settable);
        EXPECT_FALSE(t->field("speed")->settable);
        EXPECT_TRUE(t->field("almove")->settable);
    }
}

// The sample level plays from the game's content: walk right along the upper ledge, climb down the
// shaft into the big cave.
TEST(WalkerSampleScene, Level1Plays) {
    auto g = TestGame::withGameContent();
    g->e().loadSceneNow("level1");
    g->run(1, kDt);
    auto* m = g->obj("LevelManager").get<Level1Manager>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(g->e().log().warnings().empty());
    sf::SceneObject& p = g->obj("Player");
    ASSERT_TRUE(p.animator.has_value());
    EXPECT_EQ(p.sprite->sprite, "mapwalkerRight");
    g->e().input().keyPress("d");
    g->run(120, kDt);
    g->e().input().keyRelease("d");
    g->run(30, kDt);
    EXPECT_TRUE(at(p, 6, 16));   // against the outline wall at (7, 16)
    EXPECT_EQ(p.animator->currentStateName(), "Air Right 2");   // Empty below the last cell
    EXPECT_EQ(m->cellAt(6, 16), MapCell::Player);
    EXPECT_EQ(m->cellAt(1, 16), MapCell::Empty);
    // Down the shaft at x 5 and 6 into the cave.
    g->e().input().keyPress("s");
    g->run(240, kDt);
    g->e().input().keyRelease("s");
    g->run(30, kDt);
    EXPECT_TRUE(at(p, 6, 7));   // on the outline wall at (6, 6)
    EXPECT_EQ(p.animator->currentStateName(), "Climb Down End");
    EXPECT_TRUE(sf::sameSpot(g->obj("Main Camera").position(), {9, 7, -12}));
    int players = 0;
    for (int x = 0; x < 43; ++x)
        for (int y = 0; y < 26; ++y) players += m->cellAt(x, y) == MapCell::Player;
    EXPECT_EQ(players, 1);
}

}  // namespace
}  // namespace stonefall
