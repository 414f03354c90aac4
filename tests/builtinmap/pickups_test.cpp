// Diamonds and soft fill: every member's row, the take by the player's code in its cell with its
// state and removal delay, the falling diamonds' fall and roll, and the webs a blast clears.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "board_fixture.hpp"
#include "builtinmap/pickups.hpp"

namespace stonefall {
namespace {

using testing::MapBoardGame;
using testing::MapBoardSpec;
using testing::MapObjectKind;
using Pic = std::vector<std::string>;

// Picks the animator whose graph holds the row's destroy state. The last return takes whatever
// matched none of the names above it, which is how "icedestroy" gets "icecover"; a row with a new
// state needs its own branch here.
std::string animatorFor(const PickupRules& r) {
    const std::string s = r.destroyState;
    if (s == "ddestroy") return "actdiamond";
    if (s == "webdestroy") return "webcover";
    if (s == "grassdestroy") return "grascover";
    return "icecover";
}

// The letter serves twice: it draws the pickup in the picture and starts the object's name, so a
// diamond is looked up as "D1" and a fill as "g1".
char letterOf(const PickupRules& r) { return r.code == MapCell::Diamond ? 'D' : 'g'; }

// Registers a single object kind, under the row's own letter. Other letters in a picture, such as
// the stones and boxes of the fall cases, get no entry here.
MapBoardSpec pickupSpec(const std::string& manager, const std::string& type, const PickupRules& r, Pic picture,
                        bool objectsFirst = true) {
    MapBoardSpec s;
    s.manager = manager;
    s.picture = std::move(picture);
    s.objects = {{letterOf(r), MapObjectKind{.type = type, .animator = animatorFor(r), .links = false}}};
    s.objectsFirst = objectsFirst;
    return s;
}

// The player walks into it: his code at once, its state, and its removal after its delay even
// though he walks on.
template <class M>
void takenByThePlayer(const pickup_rows::Member& row) {
    const PickupRules& r = *row.rules;
    // Both orders are played because the take depends on the player's code being in the cell, and
    // the result must not change with which of the two is set up first.
    for (const bool objectsFirst : {true, false}) {
        SCOPED_TRACE(std::string(row.type) + (objectsFirst ? " first" : " after the manager"));
        // Columns count from 10 and the bottom row is y = 3, so the player stands at (11, 4), the
        // pickup at (12, 4) and the free cell beyond it at (13, 4).
        MapBoardGame<M> g(pickupSpec(std::string(row.manager), std::string(row.type), r,
                                     {"%%%%%", std::string("%@") + letterOf(r) + ".%", "%%%%%"}, objectsFirst));
        const std::string name = std::string(1, letterOf(r)) + "1";
        EXPECT_EQ(g.cell(12, 4), r.code);
        EXPECT_TRUE(g.e().log().warnings().empty());
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.cell(12, 4), MapCell::Player);
        // The player's code is in the cell after one frame; the pickup gets two more to notice it
        // and switch state, in either order.
        g.run(2);
        EXPECT_EQ(g.obj(name).animator->currentStateName(), r.destroyState);
        // On into the next cell, whenever this level's walker gets there.
        int elapsed = 3;
        // Levels walk at different speeds, so the frames are counted instead of assumed, starting
        // from the three already run. The cap of 40 ends the loop for a walker that is stuck, and
        // the check on (13, 4) then fails.
        while (g.cell(13, 4) != MapCell::Player && elapsed < 40) {
            g.run(1);
            ++elapsed;
        }
        g.release("d");
        EXPECT_EQ(g.cell(13, 4), MapCell::Player);
        EXPECT_EQ(g.cell(12, 4), MapCell::Empty);
        // A diamond counts once however many frames the player stood in its cell; fill never.
        EXPECT_EQ(g.mgr().diamondsTaken, r.code == MapCell::Diamond ? 1 : 0);
        // Adding 0.5 rounds to the nearest frame: 30 for a delay of 0.5 s, 60 for 1 s.
        const int frames = int(r.removalDelay * 60 + 0.5f);
        // Taking off the frames already walked brings the total since the key press to two short
        // of the delay, 28 for half a second. The four frames after that end two past it, at 32.
        g.run(frames - 2 - elapsed);
        EXPECT_TRUE(g.exists(name));
        g.run(4);
        EXPECT_FALSE(g.exists(name));
    }
}

// The manager is a template argument but a row knows it only as text, so this table joins the two.
// It is built on the first call and shared afterwards. A row whose manager has no entry is
// skipped, or fails if its type is registered.
const std::map<std::string, std::function<void(const pickup_rows::Member&)>>& runners() {
    static const std::map<std::string, std::function<void(const pickup_rows::Member&)>> r{
        {"Level2csd2Manager", takenByThePlayer<Level2csd2Manager>},
        {"Level2csdm1Manager", takenByThePlayer<Level2csdm1Manager>},
        {"Level2cdsmManager", takenByThePlayer<Level2cdsmManager>},
        {"Level14Manager", takenByThePlayer<Level14Manager>},
        {"Level4Pervuy", takenByThePlayer<Level4Pervuy>},
        {"Level13Manager", takenByThePlayer<Level13Manager>},
        {"Level16Manager", takenByThePlayer<Level16Manager>},
        {"Level17Manager", takenByThePlayer<Level17Manager>},
        {"Level12Manager", takenByThePlayer<Level12Manager>},
        {"Level15Manager", takenByThePlayer<Level15Manager>},
    };
    return r;
}

class MapPickupMember : public ::testing::TestWithParam<pickup_rows::Member> {};

TEST_P(MapPickupMember, RowAndTake) {
    const pickup_rows::Member& row = GetParam();
    const PickupRules& r = *row.rules;
    const std::string type(row.type);
    // The row: the code by kind, the state by kind, and the two special kinds.
    const bool diamond = type.find("iamond") != std::string::npos;
    // The search text leaves out the first letter, so a type name matches with either a capital or
    // a small d.
    EXPECT_EQ(r.code, diamond ? MapCell::Diamond : MapCell::Soil);
    // Exact comparison is fine here, since 0.5 and 1.0 have exact float values.
    EXPECT_TRUE(r.removalDelay == 0.5f || r.removalDelay == 1.0f);
    EXPECT_EQ(r.falls, type == "Diamond2sds2" || type == "DiamondScript2");
    EXPECT_EQ(r.blastable, type == "WebDestcsdmines1" || type == "Webdestroycdsm");
    const testing::TestGame probe;
    auto it = runners().find(std::string(row.manager));
    if (it == runners().end()) {
        // A member of a level whose manager is not in the game yet, nor is it.
        EXPECT_EQ(probe.registry.find(type), nullptr);
        // The skip returns from the test body, so the iterator is dereferenced further down only
        // when a runner was found.
        GTEST_SKIP() << row.manager << " is not built";
    }
    // An assertion and not an expectation: without the registered type there is no point in
    // building the board.
    ASSERT_NE(probe.registry.find(type), nullptr);
    it->second(row);
}

// The type becomes the test's name, so it must be unique among the rows and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Members, MapPickupMember, ::testing::ValuesIn(pickup_rows::kMembers),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(MapPickupTable, DelaysAndStatesByClass) {
    std::map<std::string, std::pair<std::string, float>> seen;
    for (const auto& m : pickup_rows::kMembers) seen[std::string(m.type)] = {m.rules->destroyState, m.rules->removalDelay};
    // Rows of the same type would collapse into one key, so this counts distinct types. It has to
    // come before the lookups, because indexing a missing type inserts an empty pair; that pair
    // then fails its comparison.
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(seen["DiamondScript4"], (std::pair<std::string, float>{"ddestroy", 1.0f}));
    EXPECT_EQ(seen["DiamondScript6"], (std::pair<std::string, float>{"ddestroy", 0.5f}));
    EXPECT_EQ(seen["GrasScript2"], (std::pair<std::string, float>{"grassdestroy", 0.5f}));
    EXPECT_EQ(seen["GrassScript7"], (std::pair<std::string, float>{"grassdestroy", 1.0f}));
    EXPECT_EQ(seen["Ice4perv"], (std::pair<std::string, float>{"icedestroy", 0.5f}));
    EXPECT_EQ(seen["WebDestr2csd2"], (std::pair<std::string, float>{"webdestroy", 0.5f}));
}

// The falling diamond: falls into air, rolls off stones and diamonds (right first), stays on
// anything else, and never into the player.
struct FallCase {
    // Ends up as the test's name, so the same naming limits hold for it.
    const char* name;
    Pic picture, after;
};

class MapFallingDiamond : public ::testing::TestWithParam<FallCase> {};

// Gives the diamond 60 frames, one second, to come to rest and returns the whole board, so a stray
// change in another cell shows up too.
template <class M>
Pic fallen(const char* manager, const char* type, const Pic& picture) {
    MapBoardGame<M> g(pickupSpec(manager, type, pickup_rows::kFallingDiamond, picture));
    g.run(60);
    return g.picture();
}

// Two classes in two levels share one set of rules, and each case must end the same for both.
TEST_P(MapFallingDiamond, FallsAndRolls) {
    const FallCase& c = GetParam();
    EXPECT_EQ(fallen<Level2csd2Manager>("Level2csd2Manager", "Diamond2sds2", c.picture), c.after);
    EXPECT_EQ(fallen<Level12Manager>("Level12Manager", "DiamondScript2", c.picture), c.after);
}

// In RightFirst the diamond at (12, 5) leaves the stone at (12, 4) and ends at (13, 4). A wall
// beside it at (13, 5) sends it to (11, 4) instead. BothBlocked has walls on both sides of the
// diamond, and the open cells beside the stone do not help.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapFallingDiamond,
    ::testing::Values(FallCase{"Falls", {"%%%", "%D%", "%.%", "%.%", "%%%"}, {"%%%", "%.%", "%.%", "%D%", "%%%"}},
                      FallCase{"RightFirst", {"%%%%%", "%.D.%", "%.S.%", "%%%%%"}, {"%%%%%", "%...%", "%.SD%", "%%%%%"}},
                      FallCase{"LeftWhenRightBlocked", {"%%%%%", "%.D%%", "%.S.%", "%%%%%"},
                               {"%%%%%", "%..%%", "%DS.%", "%%%%%"}},
                      FallCase{"BothBlocked", {"%%%%%", "%%D%%", "%.S.%", "%%%%%"}, {"%%%%%", "%%D%%", "%.S.%", "%%%%%"}},
                      FallCase{"OffADiamond", {"%%%%%", "%.D.%", "%.D.%", "%%%%%"}, {"%%%%%", "%...%", "%.DD%", "%%%%%"}},
                      FallCase{"NotOffSoil", {"%%%%%", "%.D.%", "%.g.%", "%%%%%"}, {"%%%%%", "%.D.%", "%.g.%", "%%%%%"}},
                      FallCase{"NotOffAMine", {"%%%%%", "%.D.%", "%.M.%", "%%%%%"}, {"%%%%%", "%.D.%", "%.M.%", "%%%%%"}},
                      FallCase{"NotOffABox", {"%%%%%", "%.D.%", "%.B.%", "%%%%%"}, {"%%%%%", "%.D.%", "%.B.%", "%%%%%"}},
                      FallCase{"NotOffAWall", {"%%%%%", "%.D.%", "%.W.%", "%%%%%"}, {"%%%%%", "%.D.%", "%.W.%", "%%%%%"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapFallingDiamondCases, OverThePlayerWaitsThenFalls) {
    MapBoardGame<Level2csd2Manager> g(pickupSpec("Level2csd2Manager", "Diamond2sds2", pickup_rows::kFallingDiamond,
                                                 {"%%%%", "%D.%", "%@.%", "%%%%"}));
    g.run(20);
    EXPECT_EQ(g.cell(11, 5), MapCell::Diamond);
    EXPECT_TRUE(g.exists("D1"));
    // Stepping right frees (11, 4), and the diamond comes down from (11, 5) into it.
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(30);
    EXPECT_EQ(g.cell(11, 4), MapCell::Diamond);
    // Tells a fall into the vacated cell from a take, which the picture code alone would not
    // explain.
    EXPECT_FALSE(g.beh<Diamond2sds2>("D1").taken());
}

TEST(MapFallingDiamondCases, HeldStillStillTaken) {
    MapBoardSpec s = pickupSpec("Level2csd2Manager", "Diamond2sds2", pickup_rows::kFallingDiamond,
                                {"%%%%", "%@D%", "%%.%", "%%%%"});
    // With this field false the diamond hangs at (12, 5) over the air at (12, 4), while the take
    // still works.
    s.objects['D'].fields = {{"ff", false}};
    MapBoardGame<Level2csd2Manager> g(s);
    g.run(20);
    EXPECT_EQ(g.cell(12, 5), MapCell::Diamond);   // it does not fall
    g.hold("d");
    g.run(3);
    EXPECT_TRUE(g.beh<Diamond2sds2>("D1").taken());
    g.run(30);
    EXPECT_FALSE(g.exists("D1"));
}

// A blast mark clears a blastable web's cell at once; 0.4 s later "webdestroy", 0.5 s after
// that it is gone. Grass, ice and the other web keep the mark and stay.
TEST(MapWebBlast, BlastableWebsGoTheOthersIgnoreTheMark) {
    {
        MapBoardGame<Level2cdsmManager> g(
            pickupSpec("Level2cdsmManager", "Webdestroycdsm", pickup_rows::kBlastableWeb, {"%%%", "%g%", "%%%"}));
        g.set(11, 4, MapCell::BlastMark);
        g.run(1);
        EXPECT_EQ(g.cell(11, 4), MapCell::Empty);
        // Counted from the mark, the checks fall at 23 and 26 frames, either side of the 24 that
        // make 0.4 s. The removal is then bracketed the same way, at 54 and 58.
        g.run(22);
        EXPECT_EQ(g.obj("g1").animator->currentStateName(), "New State");
        g.run(3);
        EXPECT_EQ(g.obj("g1").animator->currentStateName(), "webdestroy");
        g.run(28);
        EXPECT_TRUE(g.exists("g1"));
        g.run(4);
        EXPECT_FALSE(g.exists("g1"));
    }
    {
        MapBoardGame<Level2csd2Manager> g(
            pickupSpec("Level2csd2Manager", "WebDestr2csd2", pickup_rows::kWeb, {"%%%", "%g%", "%%%"}));
        g.set(11, 4, MapCell::BlastMark);
        // Ninety frames are 1.5 s, well past the 0.9 s in which a blastable web would have gone.
        g.run(90);
        EXPECT_EQ(g.cell(11, 4), MapCell::BlastMark);
        EXPECT_TRUE(g.exists("g1"));
    }
}

}  // namespace
}  // namespace stonefall
