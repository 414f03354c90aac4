/*
 * Runs small levels frame by frame and checks three kinds of door: one held open by a pressure
 * plate, one opened by a key lock, and one opened by a lock that needs no key. Builder functions
 * describe a level as data, ScenetextGame runs it, and the tests read the result back by object
 * name. A door has two records: its code in the grid, which flips in a single frame, and its
 * position, which glides there afterwards. The tests therefore check codes at once and wait for
 * positions. Animator graphs are attached after the game is built but before its first frame,
 * because a lock can act in that frame.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <functional>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/doors.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/locks.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Tests the condition before each frame and once more after the last, so a condition that already
// holds costs no frame. When the limit runs out it returns false instead of hanging, which is why
// callers wrap it in ASSERT_TRUE.
bool runUntil(ScenetextGame& g, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        g.run(1);
    }
    return done();
}

// Loads the graph from the content directory on first use; a second object asking for the same
// graph finds it already registered. The emplace replaces whatever animator the object had, so a
// state must be played after this call, not before it.
void giveGraph(ScenetextGame& g, const std::string& objName, const std::string& graph) {
    if (!g.game().content.graph(graph))
        g.game().content.addGraph(sf::parseGraph(
            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR "/animators/") + graph + ".json"), graph + ".json"));
    g.game().obj(objName).animator.emplace(g.game().content.graph(graph));
}

// False both for an object without a sprite and for one whose sprite is switched off.
bool spriteOn(ScenetextGame& g, const std::string& name) {
    const auto& s = g.game().obj(name).sprite;
    return s && s->enabled;
}

// Holds the key for a single frame, enough to begin a step. The glide is still under way on
// return, so a test that needs the player at rest calls settle() next.
void step(ScenetextGame& g, const char* key) {
    g.hold(key);
    g.run(1);
    g.release(key);
}

// ---------------------------------------------------------------- pressure plate

// Row y = 3 of a room whose floor is y = 2; `row` is that row, the player '@' in it.
std::vector<std::string> roomWith(const std::string& row) {
    // The picture is written top row first while y counts upwards: the last string is y = 0 and
    // the third is y = 3. The open row above it, y = 4, gives the door of the plate tests room to
    // rise.
    return {"#########", "#.......#", row, "#########", "#.......#", "#########"};
}

// A plate at (4, 3) with its door at (5, 3), right beside it.
ScenetextLevel plateLevel(const std::string& row = "#..@....#", sf::Json fields = sf::Json::object()) {
    ScenetextLevel l;
    l.picture = roomWith(row);
    sf::Json f = {{"brd", "Hub"}, {"dver", "Door"}};
    // The caller's fields are laid over the defaults, so a key present in both takes the caller's
    // value.
    for (auto it = fields.begin(); it != fields.end(); ++it) f[it.key()] = it.value();
    // The plate has to stay the first object: a later test reaches its fields through objects[0].
    l.objects.push_back({{"name", "Plate"},
                         {"position", {4, 3, -1}},
                         {"sprite", "doorswitch"},
                         {"behaviours", {{{"type", "DverSvitch"}, {"fields", f}}}}});
    l.objects.push_back({{"name", "Door"}, {"position", {5, 3, -1}}, {"sprite", "door"}});
    return l;
}

// Dereferences without a check, so the level must hold an object named Plate that carries a
// DverSvitch.
DverSvitch& plateOf(ScenetextGame& g) { return *g.game().obj("Plate").get<DverSvitch>(); }
sf::Vec3 posOf(ScenetextGame& g, const std::string& name) { return g.game().obj(name).position(); }

// The player starts at x = 3 and takes three steps right: onto the plate at 4, into the doorway at
// 5, and out at 6.
TEST(Plate, OpensUnderThePlayerKeepsHimOutOfTheDoorwayAndClosesBehindHim) {
    ScenetextGame g(plateLevel());
    g.run(1);
    EXPECT_EQ(g.at(5, 3), ActCell::Door);
    // fd is true while the door is shut and false while it is open.
    EXPECT_TRUE(plateOf(g).fd);

    // His code stands in the plate's cell as soon as his step begins: the door opens at once.
    step(g, "d");
    g.run(1);
    EXPECT_FALSE(plateOf(g).fd);
    EXPECT_EQ(g.at(5, 3), ActCell::Empty);
    g.settle();
    // The door has risen one cell, from y = 3 to 4, and the plate has sunk one, from 3 to 2.
    ASSERT_TRUE(runUntil(g, [&] { return sf::sameSpot(posOf(g, "Door"), {5, 4, -1}); }));
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Plate"), {4, 2, -1}));
    EXPECT_EQ(g.at(5, 3), ActCell::Empty);

    // Into the doorway: the plate is free but the door waits for him to leave it.
    step(g, "d");
    g.settle();
    g.run(120);
    EXPECT_EQ(g.at(5, 3), ActCell::Player);
    EXPECT_FALSE(plateOf(g).fd);
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Door"), {5, 4, -1}));

    step(g, "d");
    g.run(1);
    EXPECT_EQ(g.at(6, 3), ActCell::Player);
    // The doorway gets its Door code back as soon as he is out, before the sprite has come down;
    // the wait below covers the glide.
    EXPECT_EQ(g.at(5, 3), ActCell::Door);
    EXPECT_TRUE(plateOf(g).fd);
    ASSERT_TRUE(runUntil(g, [&] { return sf::sameSpot(posOf(g, "Door"), {5, 3, -1}); }));
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Plate"), {4, 3, -1}));
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

TEST(Plate, StepsOnAndOffAndTheDoorClosesOnceThePlateIsDownAndAtRest) {
    ScenetextGame g(plateLevel());
    g.run(1);
    step(g, "d");
    g.settle();
    step(g, "a");
    // Stepping back empties the plate's cell at once, while the plate may still be on its way
    // down.
    ASSERT_EQ(g.at(4, 3), ActCell::Empty);
    ASSERT_TRUE(runUntil(g, [&] { return plateOf(g).fd; }));
    // The plate sinks from y = 3 to 2. Had fd flipped during the descent, y would still be well
    // above 2.1 here.
    EXPECT_LT(posOf(g, "Plate").y, 2.1f);   // it rises from rest below
    EXPECT_EQ(g.at(5, 3), ActCell::Door);
    g.settle();
    EXPECT_EQ(g.at(3, 3), ActCell::Player);
    ASSERT_TRUE(runUntil(g, [&] { return sf::sameSpot(posOf(g, "Door"), {5, 3, -1}); }));
}

struct OccupantCase {
    char plateCell;   // what stands in the plate's cell from the start
    bool presses;
};

// The first three leave the door shut, '.' being an empty cell; the other seven open it.
const OccupantCase kOccupants[] = {
    {'.', false}, {'B', false}, {'e', false}, {'S', true}, {'M', true}, {'d', true},
    {'|', true},  {'w', true},  {'T', true},  {'g', true},
};

class PlateOccupants : public ::testing::TestWithParam<OccupantCase> {};

TEST_P(PlateOccupants, AnythingButABoxOrASnakePressesThePlate) {
    const OccupantCase& c = GetParam();
    std::string row = "#@......#";
    // A character's index in the row is its x, so index 4 is the plate's cell. The player waits at
    // x = 1, where he cannot be the one pressing it.
    row[4] = c.plateCell;
    ScenetextGame g(plateLevel(row));
    // Long enough for the door to finish its glide, so the position check below can ask for the
    // exact end point.
    g.run(90);
    EXPECT_EQ(plateOf(g).fd, !c.presses) << c.plateCell;
    EXPECT_EQ(g.at(5, 3), c.presses ? ActCell::Empty : ActCell::Door) << c.plateCell;
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Door"), {5, c.presses ? 4.0f : 3.0f, -1})) << c.plateCell;
}

INSTANTIATE_TEST_SUITE_P(Codes, PlateOccupants, ::testing::ValuesIn(kOccupants), test_support::CaseName());

// Pressing the plate and holding it down follow different rules. A box there from the start does
// not press it, but one that arrives after something else has pressed it keeps the door open.
TEST(Plate, StaysDownWhileThePressedCellHoldsAnythingAndRisesWhenItEmpties) {
    ScenetextGame g(plateLevel("#@..S...#"));
    g.run(90);
    ASSERT_FALSE(plateOf(g).fd);
    // A box moved into the pressed cell keeps the plate down as well.
    g.hub().array2D.set(4, 3, ActCell::Box);
    g.run(30);
    EXPECT_FALSE(plateOf(g).fd);
    g.hub().array2D.set(4, 3, ActCell::Empty);
    g.run(1);
    EXPECT_TRUE(plateOf(g).fd);
    EXPECT_EQ(g.at(5, 3), ActCell::Door);
}

// A code placed in the doorway while the door is up, and whether the door may shut onto it.
struct DoorwayCase {
    ActCell doorway;
    bool shuts;
};

// The three beam codes count as free: the closing door overwrites them with its own code. The
// codes marked false must survive untouched.
const DoorwayCase kDoorways[] = {
    {ActCell::Empty, true},   {ActCell::BeamDown, true}, {ActCell::BeamLeft, true}, {ActCell::BeamRight, true},
    {ActCell::Stone, false},  {ActCell::Box, false},     {ActCell::Enemy, false},   {ActCell::Diamond, false},
    {ActCell::Player, false},
};

class PlateDoorways : public ::testing::TestWithParam<DoorwayCase> {};

TEST_P(PlateDoorways, TheDoorComesDownOnlyIntoAFreeDoorwayOrABeam) {
    const DoorwayCase& c = GetParam();
    ScenetextGame g(plateLevel("#@..S...#"));
    g.run(90);
    ASSERT_FALSE(plateOf(g).fd);
    g.hub().array2D.set(5, 3, c.doorway);
    // Both cells change between two frames, so the plate's next update sees the filled doorway and
    // its own empty cell together.
    g.hub().array2D.set(4, 3, ActCell::Empty);
    g.run(2);
    EXPECT_EQ(plateOf(g).fd, c.shuts);
    EXPECT_EQ(g.at(5, 3), c.shuts ? ActCell::Door : c.doorway);
    // A refusal is not final. The plate keeps trying, and the door shuts in the first frame after
    // the doorway clears.
    if (!c.shuts) {
        g.hub().array2D.set(5, 3, ActCell::Empty);
        g.run(1);
        EXPECT_TRUE(plateOf(g).fd);
        EXPECT_EQ(g.at(5, 3), ActCell::Door);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, PlateDoorways, ::testing::ValuesIn(kDoorways), test_support::CaseName());

TEST(Plate, GlidesAtTheHubsSpeed) {
    ScenetextLevel l = plateLevel("#@..S...#");
    // The glide speed comes from the hub, not from the plate's own fields, and serves door and
    // plate alike.
    l.hubFields = {{"speed", 2.0}};
    ScenetextGame g(l);
    g.run(1);
    g.run(30, 1.0f / 60.0f);
    // Half a second at two cells a second: both are there.
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Door"), {5, 4, -1}));
    EXPECT_TRUE(sf::sameSpot(posOf(g, "Plate"), {4, 2, -1}));
}

// The stone at x = 4 would press a working plate. With either link gone, fd keeps its starting
// value and the door's cell is not even given its Door code.
TEST(Plate, WithoutADoorOrAHubItDoesNothingAndWarnsOnce) {
    for (const char* missing : {"dver", "brd"}) {
        ScenetextLevel l = plateLevel("#@..S...#");
        l.objects[0]["behaviours"][0]["fields"].erase(missing);
        ScenetextGame g(l);
        g.run(60);
        EXPECT_TRUE(plateOf(g).fd) << missing;
        EXPECT_EQ(g.at(5, 3), ActCell::Empty) << missing;
        // One warning after 60 frames shows that the fault is reported once and not in each frame.
        EXPECT_EQ(g.e().log().warnings().size(), 1u) << missing;
    }
}

// ---------------------------------------------------------------- key locks

// A lock at (4, 3), its door at (7, 4) and the two figures of the player working it.
ScenetextLevel lockLevel(const char* type, const std::string& row, int gold, int silver,
                         sf::Json fields = sf::Json::object()) {
    ScenetextLevel l;
    l.picture = roomWith(row);
    // The hub holds the player's key counts, gold in goldKey and silver in serebrKey; the lock
    // takes from one of them.
    l.hubFields = {{"goldKey", gold}, {"serebrKey", silver}};
    sf::Json f = {{"brd", "Hub"},          {"dver", "Door"},          {"playerZolR", "FigR"},
                  {"playerZolL", "FigL"},  {"dvGoldZanR", "lockopen"}, {"aud", "dooropen"}};
    for (auto it = fields.begin(); it != fields.end(); ++it) f[it.key()] = it.value();
    l.objects.push_back({{"name", "Lock"},
                         {"position", {4, 3, -1}},
                         {"sprite", "doorkey"},
                         {"sound", {{"clip", "dooropen"}, {"length", 1.0}}},
                         {"behaviours", {{{"type", type}, {"fields", f}}}}});
    l.objects.push_back({{"name", "Door"}, {"position", {7, 4, -1}}, {"sprite", "door"}});
    // Each figure stands in the cell beside the lock where the player would be, FigR on the right
    // and FigL on the left, so it can take his place on screen while it works.
    l.objects.push_back({{"name", "FigR"}, {"position", {5, 3, -1}}, {"sprite", "player"}});
    l.objects.push_back({{"name", "FigL"}, {"position", {3, 3, -1}}, {"sprite", "player"}});
    return l;
}

// Any type other than DverSvitchGold gets the silver lock's graph.
const char* graphOf(const std::string& type) { return type == "DverSvitchGold" ? "dverzolgold" : "dverzolserb"; }
// The state in which a figure has finished its turn; the lock opens the door after the figure
// reaches it.
const char* doneOf(const std::string& type) { return type == "DverSvitchGold" ? "New State 0" : "New State 1"; }

void giveFigures(ScenetextGame& g, const std::string& type) {
    giveGraph(g, "FigR", graphOf(type));
    giveGraph(g, "FigL", graphOf(type));
}

// One lock, one starting row and the keys held. The two "after" counts hold from the first frame
// to the end of the test, and figure is null where the lock stays shut.
struct LockCase {
    const char* type;
    const char* row;
    int gold, silver;
    bool opens;
    int goldAfter, silverAfter;
    const char* figure;   // the figure that works the lock
};

// The mixed counts show that a lock leaves the other kind alone: 1 gold and 3 silver at a gold
// lock end as 0 and 3. A count of -1 is treated as having no key.
const LockCase kLocks[] = {
    {"DverSvitchGold", "#...L@..#", 2, 0, true, 1, 0, "FigR"},
    {"DverSvitchGold", "#..@L...#", 1, 3, true, 0, 3, "FigL"},
    {"DverSvitchGold", "#...L@..#", 0, 2, false, 0, 2, nullptr},
    {"DverSvitchGold", "#...L@..#", -1, 0, false, -1, 0, nullptr},
    {"DverSvitchSerb", "#...L@..#", 0, 2, true, 0, 1, "FigR"},
    {"DverSvitchSerb", "#..@L...#", 5, 1, true, 5, 0, "FigL"},
    {"DverSvitchSerb", "#...L@..#", 1, 0, false, 1, 0, nullptr},
};

// The 'L' only shows the reader where the lock is: "#...L@..#" goes into the level as "#...#@..#".
std::string rowOf(const char* row) {
    std::string r = row;
    r[4] = '#';   // the lock stands in a cell of the level's own
    return r;
}

class KeyLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(KeyLocks, AKeyOfItsKindIsUsedOnceAndTheFigureOpensTheDoorForGood) {
    const LockCase& c = GetParam();
    ScenetextGame g(lockLevel(c.type, rowOf(c.row), c.gold, c.silver));
    giveFigures(g, c.type);
    Act1LevManager& h = g.hub();
    // He starts at rest beside the lock, so this one frame takes the key, hides him and shows the
    // figure. The door stays locked until the figure is done.
    g.run(1);
    EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
    EXPECT_EQ(h.goldKey, c.goldAfter);
    EXPECT_EQ(h.serebrKey, c.silverAfter);
    if (!c.opens) {
        // The extra frames rule out a delayed reaction; without a key he keeps his input and his
        // sprite.
        g.run(120);
        EXPECT_TRUE(h.almove);
        EXPECT_TRUE(spriteOn(g, "Player"));
        EXPECT_FALSE(spriteOn(g, "FigR"));
        EXPECT_FALSE(spriteOn(g, "FigL"));
        EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
        EXPECT_EQ(h.goldKey, c.goldAfter);
        EXPECT_EQ(h.serebrKey, c.silverAfter);
        return;
    }
    // c.figure is null in the cases that stay shut, and building a string from null is undefined,
    // so it is read only after the return above.
    const std::string other = std::string(c.figure) == "FigR" ? "FigL" : "FigR";
    EXPECT_FALSE(h.almove);
    EXPECT_FALSE(spriteOn(g, "Player"));
    EXPECT_TRUE(spriteOn(g, c.figure));
    EXPECT_FALSE(spriteOn(g, other));
    // The left figure is the mirrored one, and further down the opened lock's sprite is mirrored
    // by the same rule.
    EXPECT_EQ(g.game().obj(c.figure).sprite->flipX, std::string(c.figure) == "FigL");
    ASSERT_TRUE(runUntil(g, [&] { return g.game().obj(c.figure).animator->isName(doneOf(c.type)); }));
    // The end state alone changes nothing in the grid yet: the lock reacts to it in the next
    // frame, which opens the door and gives the player back his input and sprite.
    EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
    g.run(1);
    EXPECT_EQ(g.at(7, 4), ActCell::Empty);
    EXPECT_TRUE(h.almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
    EXPECT_FALSE(spriteOn(g, c.figure));
    EXPECT_EQ(g.game().obj("Lock").sprite->sprite, "lockopen");
    EXPECT_EQ(g.game().obj("Lock").sprite->flipX, std::string(c.figure) == "FigL");
    EXPECT_EQ(g.e().sound().plays(), std::vector<std::string>{"Lock once dooropen"});
    ASSERT_TRUE(runUntil(g, [&] { return sf::sameSpot(posOf(g, "Door"), {7, 5, -1}); }));
    // Open for good: no second key, whoever stands beside it.
    g.run(120);
    EXPECT_EQ(h.goldKey, c.goldAfter);
    EXPECT_EQ(h.serebrKey, c.silverAfter);
    EXPECT_EQ(g.at(7, 4), ActCell::Empty);
    EXPECT_TRUE(h.almove);
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyLocks, ::testing::ValuesIn(kLocks), test_support::CaseName());

TEST(KeyLock, TheFirstSideTakesTheKeyAndTheOtherFindsNothingToDo) {
    ScenetextGame g(lockLevel("DverSvitchGold", rowOf("#...L@..#"), 3, 0));
    giveFigures(g, "DverSvitchGold");
    g.run(1);
    ASSERT_EQ(g.hub().goldKey, 2);
    ASSERT_TRUE(runUntil(g, [&] { return g.hub().almove; }));
    // He goes round to the left side: the lock stays open and takes no key.
    g.hub().array2D.set(3, 3, ActCell::Player);
    g.run(60);
    EXPECT_EQ(g.hub().goldKey, 2);
    EXPECT_FALSE(spriteOn(g, "FigL"));
    EXPECT_TRUE(g.hub().almove);
}

TEST(KeyLock, WaitsForThePlayerToFinishHisStep) {
    ScenetextGame g(lockLevel("DverSvitchGold", rowOf("#......@#"), 1, 0));
    giveFigures(g, "DverSvitchGold");
    g.run(1);
    step(g, "a");
    EXPECT_EQ(g.at(6, 3), ActCell::Player);
    g.settle();
    step(g, "a");
    // The code moves to x = 5 when the step begins, so this stops early in the glide.
    ASSERT_TRUE(runUntil(g, [&] { return g.at(5, 3) == ActCell::Player; }));
    // His code is beside the lock while he still glides: nothing yet.
    EXPECT_EQ(g.hub().goldKey, 1);
    EXPECT_TRUE(g.hub().almove);
    // The key goes in the frame that finds him at rest, and the same frame takes his input away.
    ASSERT_TRUE(runUntil(g, [&] { return g.hub().goldKey == 0; }));
    EXPECT_TRUE(g.hub().playerAtRest());
    EXPECT_TRUE(g.hub().fg && g.hub().fgf && g.hub().fgm);
    EXPECT_FALSE(g.hub().almove);
}

TEST(KeyLock, ADeadPlayerGetsNoInputBackWhenTheFigureFinishes) {
    ScenetextGame g(lockLevel("DverSvitchSerb", rowOf("#...L@..#"), 0, 1));
    giveFigures(g, "DverSvitchSerb");
    g.run(1);
    Act1LevManager& h = g.hub();
    ASSERT_FALSE(h.almove);
    // He dies while the figure is still at work. The door must open and his sprite return all the
    // same, but almove, which a finishing lock otherwise sets to true, has to stay false.
    killPlayer(&h, g.game().obj("Lock"), sf::Link<sf::SceneObject>(g.e().find("LosePanel")),
               sf::Link<sf::SceneObject>(g.e().find("CauseUI")));
    ASSERT_TRUE(runUntil(g, [&] { return g.at(7, 4) == ActCell::Empty; }));
    g.run(5);
    EXPECT_FALSE(h.almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
}

// The lock checks that the figure can play before it takes the key. Otherwise the key would be
// lost and the player left hidden, waiting for an end state that cannot come.
TEST(KeyLock, WithoutAFigureThatCanPlayItStaysShutAndKeepsTheKey) {
    ScenetextGame g(lockLevel("DverSvitchGold", rowOf("#...L@..#"), 1, 0));
    // No figures' graphs: the right figure has no animator.
    g.run(60);
    EXPECT_EQ(g.hub().goldKey, 1);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
    EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

TEST(KeyLock, AFigureThatStartsInTheEndStateOpensNothing) {
    ScenetextGame g(lockLevel("DverSvitchGold", rowOf("#..@L...#"), 0, 0));
    giveFigures(g, "DverSvitchGold");
    // Played after giveFigures, which replaces the animator. Being in the end state must not count
    // as finishing unless the lock started the figure, and with no keys it started none.
    g.game().obj("FigR").animator->play("New State 0");
    g.run(60);
    EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
    EXPECT_TRUE(g.game().obj("Lock").get<DverSvitchGold>()->fbf);
}

// ---------------------------------------------------------------- keyless lock

ScenetextLevel keylessLevel(const std::string& row) {
    ScenetextLevel l;
    l.picture = roomWith(row);
    // This lock has no figures, sound or key counts to set up: its fields name just the hub and
    // the door.
    l.objects.push_back({{"name", "Lock"},
                         {"position", {4, 3, -1}},
                         {"sprite", "doorkey"},
                         {"behaviours", {{{"type", "DverZolScript"}, {"fields", {{"brd", "Hub"}, {"dver", "Door"}}}}}}});
    l.objects.push_back({{"name", "Door"}, {"position", {7, 4, -1}}, {"sprite", "door"}});
    return l;
}

// Gives the player a bare graph with two states, so a test can tell by name whether the lock has
// put him into "klu4r". It replaces the animator he had.
void givePlayerLockGraph(ScenetextGame& g) {
    sf::AnimatorGraph graph;
    graph.name = "playerlock";
    graph.start = "idle";
    graph.states.push_back({"idle", 0, "", {}});
    graph.states.push_back({"klu4r", 0, "", {}});
    g.game().content.addGraph(graph);
    g.player().animator.emplace(g.game().content.graph("playerlock"));
}

TEST(KeylessLock, OpensForThePlayerOnItsRightWhoTurnsItAndKeepsHisInput) {
    ScenetextGame g(keylessLevel("#...#@..#"));
    givePlayerLockGraph(g);
    // Set beforehand so the test can see the lock clear it: trueParam() must come back empty.
    g.player().animator->setBool("right2", true);
    // One frame is enough here. The player turns the lock himself, so there is no figure to wait
    // for, and his input and sprite stay on.
    g.run(1);
    EXPECT_EQ(g.at(7, 4), ActCell::Empty);
    EXPECT_FALSE(g.game().obj("Lock").get<DverZolScript>()->fd);
    EXPECT_EQ(g.player().animator->currentStateName(), "klu4r");
    EXPECT_EQ(g.trueParam(), "");
    EXPECT_TRUE(g.hub().almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
    ASSERT_TRUE(runUntil(g, [&] { return sf::sameSpot(posOf(g, "Door"), {7, 5, -1}); }));
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

// The same lock with the player at x = 3 instead of 5: it answers to its right side alone.
TEST(KeylessLock, DoesNothingForThePlayerOnItsLeft) {
    ScenetextGame g(keylessLevel("#..@#...#"));
    givePlayerLockGraph(g);
    g.run(120);
    EXPECT_EQ(g.at(7, 4), ActCell::LockedDoor);
    EXPECT_TRUE(g.game().obj("Lock").get<DverZolScript>()->fd);
    EXPECT_EQ(g.player().animator->currentStateName(), "idle");
}

// ---------------------------------------------------------------- frame order

TEST(DoorsAndLocks, TheOutcomeDoesNotDependOnFrameOrder) {
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u}) {
        ScenetextLevel l = plateLevel();
        ScenetextGame g(l);
        // Seed 0 keeps the default order as the baseline; the other five shuffle the order in
        // which objects are updated.
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(1);
        step(g, "d");
        g.settle();
        step(g, "d");
        g.settle();
        step(g, "d");
        g.settle();
        // Waits for the code and the glide together, since the number of frames each needs may
        // differ with the order.
        ASSERT_TRUE(runUntil(g, [&] { return plateOf(g).fd && sf::sameSpot(posOf(g, "Door"), {5, 3, -1}); }))
            << seed;
        EXPECT_EQ(g.at(5, 3), ActCell::Door) << seed;
        EXPECT_EQ(g.at(6, 3), ActCell::Player) << seed;

        ScenetextGame k(lockLevel("DverSvitchGold", rowOf("#......@#"), 1, 0));
        if (seed) k.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        giveFigures(k, "DverSvitchGold");
        k.run(1);
        step(k, "a");
        k.settle();
        step(k, "a");
        // Asks for both the open door and the returned input, so the checks below look at a
        // finished turn of the lock.
        ASSERT_TRUE(runUntil(k, [&] { return k.at(7, 4) == ActCell::Empty && k.hub().almove; })) << seed;
        EXPECT_EQ(k.hub().goldKey, 0) << seed;
        EXPECT_EQ(k.at(5, 3), ActCell::Player) << seed;
        EXPECT_TRUE(spriteOn(k, "Player")) << seed;
    }
}

}  // namespace
}  // namespace stonefall::testing
