// The laser level's emitter with its three beam segments, and the lever gate of the grass level
// driven by a scene-text lever.
#include <gtest/gtest.h>

#include "board_fixture.hpp"
#include "builtinmap/laser_emitter.hpp"
#include "builtinmap/lever_gate.hpp"
#include "scenetext/lever.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using Pic = std::vector<std::string>;

// The emitter where the row shows it, with its beam over the three cells to its right.
MapBoardSpec emitterSpec(Pic row, bool objectsFirst = true) {
    MapBoardSpec s;
    s.manager = "Level3lazManager";
    const int lx = 10 + int(row[0].find('L'));
    s.picture = {"%%%%%%%%%%", std::move(row[0]), "%%%%%%%%%%"};
    s.objects = {{'L', {.type = "SamlazScript",
                        .animator = "",
                        .fields = {{"laz1", "laz1"}, {"laz2", "laz2"}, {"laz3", "laz3"}}}}};
    for (int i = 1; i <= 3; ++i)
        s.extra.push_back({{"name", "laz" + std::to_string(i)}, {"position", {lx + i, 4, -1}}, {"sprite", "beam"}});
    s.objectsFirst = objectsFirst;
    return s;
}
using LazGame = MapBoardGame<Level3lazManager>;

float z(LazGame& g, int i) { return g.obj("laz" + std::to_string(i)).position().z; }

TEST(MapEmitterPush, AWholeCellEitherWayWithItsBeam) {
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(objectsFirst ? "emitter first" : "manager first");
        LazGame g(emitterSpec({"%..@L....%"}, objectsFirst));
        Level3lazManager& m = g.mgr();
        g.hold("d");
        g.run(1);
        g.release("d");
        EXPECT_EQ(g.picture()[1], "%...@L...%");
        EXPECT_FLOAT_EQ(m.pospl.x, 14);
        EXPECT_TRUE(m.fg && m.fgf);
        EXPECT_EQ(m.n, KeypadDir::None);
        g.run(30);
        EXPECT_TRUE(g.objAt("L1", 15, 4));
        EXPECT_TRUE(g.playerAt(14, 4));
        for (int i = 1; i <= 3; ++i) EXPECT_TRUE(g.objAt("laz" + std::to_string(i), float(15 + i), 4));
        // And back to the left from its right-hand side.
        g.putPlayer(16, 4);
        g.hold("a");
        g.run(1);
        g.release("a");
        EXPECT_EQ(g.picture()[1], "%...L@...%");
        g.run(30);
        EXPECT_TRUE(g.objAt("L1", 14, 4));
        EXPECT_TRUE(g.objAt("laz1", 15, 4));
    }
}

TEST(MapEmitterPush, NothingButAirBeyond) {
    for (const char beyond : {'%', 'B', 'D', 'g', 'S'}) {
        Pic row{std::string("%..@L") + beyond + "...%"};
        LazGame g(emitterSpec(row));
        g.hold("d");
        g.run(10);
        EXPECT_EQ(g.cell(14, 4), MapCell::LaserEmitter) << beyond;
        EXPECT_TRUE(g.playerAt(13, 4)) << beyond;
    }
}

TEST(MapEmitterPush, AHeldSwipePushesOnceTheManIsAtRestAgain) {
    LazGame g(emitterSpec({"%.....L@.%"}));
    g.sw().dir = KeypadDir::Left;
    g.run(100);
    EXPECT_EQ(g.picture()[1], "%L@......%");
    EXPECT_TRUE(g.objAt("L1", 11, 4));
}

struct BeamCase {
    const char* name;
    Pic row;
    float z1, z2, z3;   // the depths once the tests have applied
};

class MapEmitterBeam : public ::testing::TestWithParam<BeamCase> {};

TEST_P(MapEmitterBeam, BoxesAndTheEdgeWallHideSegments) {
    const BeamCase& c = GetParam();
    LazGame g(emitterSpec(c.row));
    g.run(2);
    EXPECT_FLOAT_EQ(z(g, 1), c.z1);
    EXPECT_FLOAT_EQ(z(g, 2), c.z2);
    EXPECT_FLOAT_EQ(z(g, 3), c.z3);
}

INSTANTIATE_TEST_SUITE_P(Cases, MapEmitterBeam,
                         ::testing::Values(BeamCase{"Clear", {"%...LDg.%%"}, -1, -1, -1},
                                           BeamCase{"BoxOnFirst", {"%...LB..%%"}, 2, 2, 2},
                                           BeamCase{"BoxOnSecond", {"%...L.B.%%"}, -1, 2, 2},
                                           BeamCase{"BoxOnThird", {"%...L..B%%"}, -1, -1, 2},
                                           BeamCase{"EdgeWallOnThird", {"%...L..#%%"}, -1, -1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box moved off the first segment: the first stays hidden while a box is on the second, and
// the clear beam shows all three again.
TEST(MapEmitterBeamCases, OnlyTheClearBeamShowsTheFirstAgain) {
    LazGame g(emitterSpec({"%...LB..%%"}));
    g.run(2);
    g.set(15, 4, MapCell::Empty);
    g.set(16, 4, MapCell::Box);
    g.run(2);
    EXPECT_FLOAT_EQ(z(g, 1), 2);
    EXPECT_FLOAT_EQ(z(g, 2), 2);
    g.set(16, 4, MapCell::Empty);
    g.run(2);
    EXPECT_FLOAT_EQ(z(g, 1), -1);
    EXPECT_FLOAT_EQ(z(g, 3), -1);
}

TEST(MapEmitterBeamCases, PlayerOnAShownSegmentOnlyALogLine) {
    LazGame g(emitterSpec({"%...L.@.%%"}));
    g.run(10);
    EXPECT_EQ(g.logLines("player die"), 10);
    EXPECT_TRUE(g.mgr().almove);
    // Hidden behind a box on the first segment: nothing.
    g.set(15, 4, MapCell::Box);
    g.run(10);
    EXPECT_EQ(g.logLines("player die"), 10);
}

// The lever gate.
MapBoardSpec gateSpec(bool fff, bool withLever = true, const char* painted = "G") {
    MapBoardSpec s;
    s.manager = "Level14Manager";
    s.picture = {"%%%%%", std::string("%@") + painted + ".%", "%%%%%"};
    sf::Json fields = {{"swup", "gateShut"}, {"swser", "gateMoving"}, {"swdown", "gateOpen"}};
    if (withLever) fields["SWitch"] = "Lever";
    s.objects = {{painted[0], {.type = "SWDaugter2", .animator = "", .fields = fields, .links = false}}};
    s.extra.push_back({{"name", "Lever"},
                       {"position", {30, 20, -1}},
                       {"behaviours", sf::Json::array({{{"type", "SWScript"}, {"fields", {{"fff", fff}}}}})}});
    return s;
}
using GateGame = MapBoardGame<Level14Manager>;

std::string picture(GateGame& g, const char* name) { return g.obj(name).sprite->sprite; }

TEST(MapLeverGate, OpenFromTheStartWhateverThePaint) {
    GateGame g(gateSpec(false));
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
    EXPECT_EQ(picture(g, "G1"), "gateOpen");
    g.run(30);
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);   // the idle lever leaves it
}

TEST(MapLeverGate, APullShutsItForGoodWhenFffIsOff) {
    GateGame g(gateSpec(false));
    SWScript& lever = g.beh<SWScript>("Lever");
    lever.swf = false;
    g.run(1);
    EXPECT_EQ(g.cell(12, 4), MapCell::ClosedGate);
    EXPECT_EQ(picture(g, "G1"), "gateMoving");
    g.run(28);
    EXPECT_EQ(picture(g, "G1"), "gateMoving");
    g.run(3);
    EXPECT_EQ(picture(g, "G1"), "gateShut");
    lever.swf = true;
    g.run(5);
    EXPECT_EQ(g.cell(12, 4), MapCell::ClosedGate);
    // The walker no longer passes.
    g.hold("d");
    g.run(20);
    EXPECT_TRUE(g.playerAt(11, 4));
    // A second pull shows the moving picture again, then the shut one.
    lever.swf = false;
    g.run(1);
    EXPECT_EQ(picture(g, "G1"), "gateMoving");
    g.run(31);
    EXPECT_EQ(picture(g, "G1"), "gateShut");
}

TEST(MapLeverGate, APullWithFffOnKeepsItOpen) {
    GateGame g(gateSpec(true));
    g.beh<SWScript>("Lever").swf = false;
    g.run(1);
    EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
    EXPECT_EQ(picture(g, "G1"), "gateMoving");
    g.run(31);
    EXPECT_EQ(picture(g, "G1"), "gateOpen");
    g.hold("d");
    g.run(40);
    EXPECT_TRUE(g.playerAt(13, 4));
}

// The lever of a board with no scene-text hub: set in the rock at (13, 4), pulled by the player
// from the cell on its left asking to go right, with his input off and his figure shown while
// the pull lasts; the gate at (14, 4) follows it.
MapBoardSpec leverSpec(Pic picture) {
    MapBoardSpec s;
    s.manager = "Level14Manager";
    s.picture = std::move(picture);
    s.objects = {{'G', {.type = "SWDaugter2",
                        .animator = "",
                        .fields = {{"SWitch", "Lever"}, {"swup", "gateShut"}, {"swser", "gateMoving"}, {"swdown", "gateOpen"}},
                        .links = false}}};
    s.extra.push_back({{"name", "Lever"},
                       {"position", {13, 4, -1}},
                       {"animator", "lever"},
                       {"behaviours", sf::Json::array({{{"type", "SWScript"},
                                                        {"fields", {{"board", "Manager"}, {"sw", "Sw"}, {"fff", false},
                                                                    {"playerSw", "Figure"}}}}})}});
    s.extra.push_back({{"name", "Figure"}, {"position", {12, 4, 1}}, {"animator", "leverfigure"}});
    return s;
}

TEST(MapLever, PulledFromTheLeftAtRestWithTheInputOffWhileItLasts) {
    GateGame g(leverSpec({"%%%%%%", "%..%G%", "%%%%%%"}));   // the player walks up from (11, 4)
    g.putPlayer(11, 4);
    SWScript& lever = g.beh<SWScript>("Lever");
    auto& m = g.mgr();
    EXPECT_TRUE(g.e().log().warnings().empty());
    g.hold("d");
    int frames = 0;
    while (lever.swf && frames < 60) {
        g.run(1);
        ++frames;
    }
    g.release("d");
    ASSERT_FALSE(lever.swf);
    // Pulled only once he stood at rest beside it, not at the half point of his step.
    EXPECT_TRUE(g.playerAt(12, 4));
    EXPECT_GT(frames, 12);
    EXPECT_FALSE(m.almove);
    EXPECT_FALSE(g.player().sprite->enabled);
    EXPECT_FLOAT_EQ(g.obj("Figure").position().z, SWScript::kFigureShown);
    EXPECT_EQ(g.cell(13, 4), MapCell::Rock);   // the lever writes nothing into this board
    // His input is off while the pull lasts; the gate reads the pull by the next frame.
    g.hold("a");
    g.run(20);
    EXPECT_TRUE(g.playerAt(12, 4));
    EXPECT_EQ(g.cell(14, 4), MapCell::ClosedGate);
    g.run(30);
    EXPECT_TRUE(lever.swf);
    EXPECT_TRUE(m.almove);
    EXPECT_TRUE(g.player().sprite->enabled);
    EXPECT_FLOAT_EQ(g.obj("Figure").position().z, SWScript::kFigureHidden);
    g.run(20);
    EXPECT_TRUE(g.playerAt(11, 4));
    EXPECT_EQ(g.cell(14, 4), MapCell::ClosedGate);
}

TEST(MapLever, NotPulledFromAnyOtherCellOrWay) {
    struct Case {
        const char* name;
        Pic picture;
        const char* key;
    };
    for (const Case& c : {Case{"left of it, asking left", {"%%%%%%", "%.@%G%", "%%%%%%"}, "a"},
                          Case{"right of it", {"%%%%%%", "%%%%@.", "%%%%%%"}, "d"},
                          Case{"below it", {"%%%%%%", "%%%%G%", "%%%@.%"}, "d"}}) {
        SCOPED_TRACE(c.name);
        GateGame g(leverSpec(c.picture));
        g.hold(c.key);
        g.run(40);
        EXPECT_TRUE(g.beh<SWScript>("Lever").swf);
        EXPECT_TRUE(g.mgr().almove);
        EXPECT_FALSE(g.exists("G1") && g.cell(14, 4) == MapCell::ClosedGate);
    }
}

}  // namespace
}  // namespace stonefall
