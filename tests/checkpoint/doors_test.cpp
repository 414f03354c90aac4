// Doors of a checkpoint board: the key lock and its door, the pressure plate, the arena trigger
// with its doors, and the bear door. A door never shuts on whatever stands in its doorway.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "checkpoint/arena.hpp"
#include "checkpoint/bear_door.hpp"
#include "checkpoint/door_markers.hpp"
#include "checkpoint/locks.hpp"
#include "checkpoint/pressure_plate.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// A board with the door templates linked to the hub (and the stone's); the door codes the
// level text has no token for print as '|' (key or plate door), '=' (bear door) and '&'
// (destroy mark).
CheckpointLevel level(Picture picture, sf::Json objects = sf::Json::array()) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"doors", "falling"};
    l.hubFields = {{"doorkey", "doorkey"}, {"doordefobject", "doordefobject"}, {"defobject", "defobject"},
                   {"stone", "stone"}};
    l.legend['|'] = "43";
    l.legend['='] = "71";
    l.legend['&'] = "59";
    l.objects = std::move(objects);
    return l;
}

template <class T>
int countOf(CheckpointGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += o->get<T>() != nullptr && !o->removalPending();
    return n;
}

template <class T>
sf::SceneObject* firstWith(CheckpointGame& g) {
    for (const auto& o : g.e().objects())
        if (o->get<T>()) return o.get();
    return nullptr;
}

int plays(CheckpointGame& g, const std::string& what) {
    auto p = g.e().events().texts("anim.play");
    return int(std::count(p.begin(), p.end(), what));
}

void tap(CheckpointGame& g, const std::string& key) {
    g.hold(key);
    g.run(1);
    g.release(key);
}

bool playerShown(CheckpointGame& g) { return g.hub().object().sprite->enabled; }

void set(CheckpointGame& g, int x, int y, PlrCell c) { g.hub().array2D.set(x, y, c); }

sf::Json plate(sf::Vec3 at, const std::string& door) {
    return {{"name", "Plate"},
            {"position", {at.x, at.y, at.z}},
            {"sprite", "doorswitch"},
            {"behaviours", {{{"type", "DoorSwitch"}, {"fields", {{"brd", "Player"}, {"dver", door}}}}}}};
}

sf::Json plateDoor(sf::Vec3 at) {
    return {{"name", "PlateDoor"},
            {"position", {at.x, at.y, at.z}},
            {"sprite", "door"},
            {"behaviours", {{{"type", "Dver2"}}}}};
}

sf::Json bearDoor(int count) {
    return {{"name", "BearDoor"},
            {"position", {3, 1, -1}},
            {"sprite", "doorgrizz"},
            {"behaviours", {{{"type", "DoorGrizz"}, {"fields", {{"brd", "Player"}, {"count", count}}}}}}};
}

// A corridor two cells tall: the lock in the upper half, its door below it in the lower half.
const Picture kLockCorridor = {
    "#######",
    "#..L..#",
    "#.....#",
    "#######",
};

}  // namespace

// ---- key lock --------------------------------------------------------------------------------

// The player standing still beside the lock, from either side and with any number of keys:
// with none nothing happens; with one or more he spends one, waits hidden while the lock turns
// (mirrored when he stands on its left), and then the lower half is the passage, the lock and
// the cell the door rose into are walls, and he walks through.
TEST(KeyLock, OpensFromEitherSideWithAKey) {
    struct Case {
        const char* name;
        int startX;        // where the player starts on the upper row
        const char* key;   // the step that brings him beside the lock
        int keys;
    };
    const Case kCases[] = {
        {"left, no key", 1, "d", 0}, {"left, one key", 1, "d", 1},   {"left, two keys", 1, "d", 2},
        {"right, no key", 5, "a", 0}, {"right, one key", 5, "a", 1}, {"right, two keys", 5, "a", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Picture p = kLockCorridor;
        p[1][std::size_t(c.startX)] = '@';
        CheckpointGame g(level(p));
        plrScrpt::key = c.keys;
        const bool left = c.startX < 3;
        g.run(1);
        // The hub made the lock, and the lock its own door below it, shut.
        ASSERT_EQ(countOf<DoorKey>(g), 1);
        sf::SceneObject* door = firstWith<Dver1>(g);
        ASSERT_NE(door, nullptr);
        EXPECT_TRUE(sf::sameSpot(door->position(), {3, 1, -1}));
        EXPECT_EQ(g.at(3, 1), PlrCell::Door);

        tap(g, c.key);
        g.settle();
        g.run(1);
        if (c.keys == 0) {
            g.run(60);
            EXPECT_EQ(plrScrpt::key, 0);
            EXPECT_TRUE(g.hub().almove);
            EXPECT_TRUE(playerShown(g));
            EXPECT_EQ(countOf<DoorKey>(g), 1);
            EXPECT_TRUE(firstWith<DoorKey>(g)->get<DoorKey>()->fd);
            EXPECT_EQ(g.at(3, 1), PlrCell::Door);
            EXPECT_EQ(g.at(3, 2), PlrCell::Lock);
            continue;
        }
        // Turning: the key is spent at once, the player stopped and hidden.
        EXPECT_EQ(plrScrpt::key, c.keys - 1);
        EXPECT_FALSE(g.hub().almove);
        EXPECT_FALSE(playerShown(g));
        EXPECT_EQ(plays(g, "doorkey DoorKeyAnim"), 1);
        EXPECT_EQ(firstWith<DoorKey>(g)->sprite->flipX, left);
        EXPECT_EQ(g.at(3, 1), PlrCell::Door);

        g.run(45);
        EXPECT_EQ(plrScrpt::key, c.keys - 1) << "one key per lock";
        EXPECT_TRUE(g.hub().almove);
        EXPECT_TRUE(playerShown(g));
        EXPECT_EQ(countOf<DoorKey>(g), 0);
        EXPECT_EQ(firstWith<Dver1>(g), nullptr) << "a door made from the template goes with its lock";
        EXPECT_EQ(g.picture(2, 1, 3, 2), (Picture{left ? "@#." : ".#@", "..."}));

        // Down and through the passage.
        tap(g, "s");
        g.settle();
        tap(g, left ? "d" : "a");
        g.settle();
        EXPECT_EQ(g.at(3, 1), PlrCell::Player);
        EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
    }
}

// A lock whose cell something else takes walls its door up for good and goes, keeping the key
// it has not taken (also from a player who arrives beside it in that very frame); one that
// goes while it turns gives the player back all the same.
TEST(KeyLock, LostLockWallsItsDoorUp) {
    struct Case {
        const char* name;
        int keys;
        int framesBefore;   // frames run before the lock's cell is taken
        int keysAfter;
    };
    const Case kCases[] = {{"while ready", 0, 2, 0}, {"while turning", 1, 2, 0}, {"as the player arrives", 1, 0, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level({
            "#######",
            "#.@L..#",
            "#.....#",
            "#######",
        }));
        plrScrpt::key = c.keys;
        g.run(c.framesBefore);
        set(g, 3, 2, PlrCell::DestroyMark);
        g.run(1);
        EXPECT_EQ(countOf<DoorKey>(g), 0);
        EXPECT_EQ(g.picture(2, 1, 3, 2), (Picture{"@&.", ".#."}));
        EXPECT_TRUE(g.hub().almove);
        EXPECT_TRUE(playerShown(g));
        EXPECT_EQ(plrScrpt::key, c.keysAfter);
        g.run(60);
        EXPECT_EQ(g.at(3, 1), PlrCell::Wall);
    }
}

// A dead player beside a lock keeps his key and his death pose in view.
TEST(KeyLock, DeadPlayerOpensNothing) {
    CheckpointGame g(level({
        "#######",
        "#.@L..#",
        "#.....#",
        "#######",
    }));
    plrScrpt::key = 1;
    g.hub().dead = true;
    g.hub().almove = false;
    g.run(60);
    EXPECT_EQ(plrScrpt::key, 1);
    EXPECT_TRUE(playerShown(g));
    EXPECT_EQ(g.at(3, 1), PlrCell::Door);
}

// A lock without an animator opens all the same, a frame after it takes the key.
TEST(KeyLock, OpensWithoutAnimator) {
    CheckpointGame g(level(
        {
            "#######",
            "#.@...#",
            "#.....#",
            "#######",
        },
        {{{"name", "Lock"},
          {"position", {3, 2, -1}},
          {"behaviours", {{{"type", "DoorKey"}, {"fields", {{"brd", "Player"}, {"dver", "doorkeydver"}}}}}}}}));
    set(g, 3, 2, PlrCell::Lock);
    plrScrpt::key = 1;
    g.run(1);
    EXPECT_EQ(plrScrpt::key, 0);
    EXPECT_FALSE(g.hub().almove);
    g.run(2);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_TRUE(playerShown(g));
    EXPECT_EQ(countOf<DoorKey>(g), 0);
    EXPECT_EQ(g.picture(2, 1, 3, 2), (Picture{"@#.", "..."}));
    EXPECT_EQ(g.e().log().warnings().size(), 1u) << "the missing animator, said once";
}

// ---- pressure plate --------------------------------------------------------------------------

// What the plate's cell holds decides: anything but a box holds the door open; the plate
// sinks a cell and the door rises one, and both come back once the cell is clear again.
TEST(PressurePlate, AnythingButABoxHoldsTheDoorOpen) {
    struct Case {
        PlrCell on;
        bool opens;
    };
    const Case kCases[] = {{PlrCell::Player, true}, {PlrCell::Stone, true}, {PlrCell::Mine, true},
                           {PlrCell::HeavyBox, true}, {PlrCell::Bear, true}, {PlrCell::Box, false},
                           {PlrCell::Empty, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(int(c.on));
        // The plate's door comes from the template: two cells to the plate's right.
        CheckpointGame g(level(
            {
                "########",
                "#@.....#",
                "########",
            },
            sf::Json::array({plate({3, 1, -1}, "doorswitchdver")})));
        g.run(1);
        sf::SceneObject& pl = g.game().obj("Plate");
        sf::SceneObject* door = firstWith<Dver2>(g);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(g.at(5, 1), PlrCell::Door);

        set(g, 3, 1, c.on);
        g.run(30);
        EXPECT_EQ(g.at(5, 1), c.opens ? PlrCell::Empty : PlrCell::Door);
        EXPECT_TRUE(sf::sameSpot(pl.position(), {3, c.opens ? 0.0f : 1.0f, -1}));
        EXPECT_TRUE(sf::sameSpot(door->position(), {5, c.opens ? 2.0f : 1.0f, -1}));
        EXPECT_EQ(pl.get<DoorSwitch>()->fd, !c.opens);

        set(g, 3, 1, PlrCell::Box);
        g.run(30);
        EXPECT_EQ(g.at(5, 1), PlrCell::Door);
        EXPECT_TRUE(sf::sameSpot(pl.position(), {3, 1, -1}));
        EXPECT_TRUE(sf::sameSpot(door->position(), {5, 1, -1}));
        EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
    }
}

// A real stone falling onto the plate holds the door open; the player walks through.
TEST(PressurePlate, StoneOnThePlateLetsThePlayerThrough) {
    CheckpointGame g(level(
        {
            "#########",
            "#..O....#",
            "#@......#",
            "#########",
        },
        {plate({3, 1, -1}, "PlateDoor"), plateDoor({6, 1, -1})}));
    g.run(60);
    ASSERT_EQ(g.at(3, 1), PlrCell::Stone);
    EXPECT_EQ(g.at(6, 1), PlrCell::Empty);
    // Over the stone and down the far side, then through the doorway.
    for (const char* k : {"w", "d", "d", "d", "s", "d", "d"}) {
        tap(g, k);
        g.settle();
    }
    EXPECT_EQ(g.at(6, 1), PlrCell::Player);
}

// The door does not come down on whoever stands in the doorway: the plate stays down and the
// door open until the doorway is free, then both come back.
TEST(PressurePlate, DoorWaitsForAFreeDoorway) {
    CheckpointGame g(level(
        {
            "########",
            "#...@..#",
            "########",
        },
        {plate({2, 1, -1}, "PlateDoor"), plateDoor({5, 1, -1})}));
    g.run(1);
    set(g, 2, 1, PlrCell::Stone);
    g.run(30);
    ASSERT_EQ(g.at(5, 1), PlrCell::Empty);
    tap(g, "d");
    g.settle();
    ASSERT_EQ(g.at(5, 1), PlrCell::Player);
    set(g, 2, 1, PlrCell::Empty);
    g.run(30);
    EXPECT_EQ(g.at(5, 1), PlrCell::Player);
    EXPECT_FALSE(g.game().obj("Plate").get<DoorSwitch>()->fd);
    tap(g, "d");
    g.settle();
    g.run(30);
    EXPECT_EQ(g.picture(4, 1, 3, 1), (Picture{".|@"}));
    EXPECT_TRUE(sf::sameSpot(g.game().obj("PlateDoor").position(), {5, 1, -1}));
    EXPECT_TRUE(g.game().obj("Plate").get<DoorSwitch>()->fd);
}

// ---- the arena -------------------------------------------------------------------------------

// The player walks along the lower row onto the trigger, under the arena door; it drops into
// the doorway behind him while counted snakes live and rises for good once none does. With
// none alive when he triggers it (or a count gone below nought) it never moves.
TEST(Arena, DoorShutsBehindThePlayerUntilEverySnakeIsDead) {
    struct Case {
        int snakes;   // counted snakes alive when the arena is triggered
        bool closes;
    };
    for (const Case& c : {Case{2, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.snakes);
        CheckpointGame g(level({
            "#########",
            "#..D....#",
            "#@...A..#",
            "#########",
        }));
        plrScrpt::zmdefcount = c.snakes;
        sf::SceneObject* door = firstWith<DefDoorScript>(g);
        ASSERT_NE(door, nullptr);
        ASSERT_NE(firstWith<DefEveryoneScript>(g), nullptr);
        for (int i = 0; i < 4; ++i) {
            tap(g, "d");
            g.settle();
        }
        ASSERT_EQ(g.at(5, 1), PlrCell::Player);
        g.run(30);
        EXPECT_TRUE(plrScrpt::booldef);
        EXPECT_TRUE(g.game().obj("DefObj").activeSelf());
        EXPECT_EQ(g.at(3, 2), PlrCell::ArenaDoor);
        EXPECT_EQ(g.at(3, 1), c.closes ? PlrCell::ArenaDoor : PlrCell::Empty);
        EXPECT_TRUE(sf::sameSpot(door->position(), {3, c.closes ? 1.0f : 2.0f, -1}));
        if (c.closes) {
            // Each death takes the count down; the door rises once it has reached nought.
            while (plrScrpt::zmdefcount > 0) {
                EXPECT_EQ(g.at(3, 1), PlrCell::ArenaDoor);
                --plrScrpt::zmdefcount;
                g.run(30);
            }
            EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
            EXPECT_TRUE(sf::sameSpot(door->position(), {3, 2, -1}));
        }
        // Open for good: nothing shuts it again.
        EXPECT_FALSE(door->get<DefDoorScript>()->f1);
        plrScrpt::zmdefcount = 3;
        g.run(30);
        EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
        EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
    }
}

// The arena door does not drop onto the player standing in its doorway; it shuts once he has
// stepped out.
TEST(Arena, DoorWaitsForAFreeDoorway) {
    CheckpointGame g(level({
        "#######",
        "#..D..#",
        "#.@...#",
        "#######",
    }));
    plrScrpt::zmdefcount = 1;
    tap(g, "d");
    g.settle();
    ASSERT_EQ(g.at(3, 1), PlrCell::Player);
    plrScrpt::booldef = true;
    g.run(30);
    EXPECT_EQ(g.at(3, 1), PlrCell::Player);
    EXPECT_TRUE(firstWith<DefDoorScript>(g)->get<DefDoorScript>()->f);
    tap(g, "d");
    g.settle();
    g.run(30);
    EXPECT_EQ(g.picture(3, 1, 2, 2), (Picture{"D.", "D@"}));
}

// ---- bear door -------------------------------------------------------------------------------

// The door goes once no more bears are alive than its count: at once when that holds at the
// load, later when the bears die, also when two deaths pass the count in one frame.
TEST(BearDoor, OpensAtOrBelowItsCount) {
    struct Case {
        int count;
        int bearsAtLoad;
        bool openAtOnce;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{1, 0, true}, Case{1, 3, false}, Case{0, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.bearsAtLoad));
        CheckpointGame g(level(
            {
                "#####",
                "#@..#",
                "#####",
            },
            sf::Json::array({bearDoor(c.count)})));
        plrScrpt::grzdefcount = c.bearsAtLoad;
        g.run(1);
        EXPECT_EQ(countOf<DoorGrizz>(g), c.openAtOnce ? 0 : 1);
        EXPECT_EQ(g.at(3, 1), c.openAtOnce ? PlrCell::Empty : PlrCell::BearDoor);
        if (!c.openAtOnce) {
            plrScrpt::grzdefcount = c.count + 1;
            g.run(5);
            EXPECT_EQ(g.at(3, 1), PlrCell::BearDoor);
            plrScrpt::grzdefcount = c.count - 1;   // two die in one frame
            g.run(1);
            EXPECT_EQ(countOf<DoorGrizz>(g), 0);
            EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
        }
        tap(g, "d");
        g.settle();
        tap(g, "d");
        g.settle();
        EXPECT_EQ(g.at(3, 1), PlrCell::Player);
    }
}

// ---- doors never shut over what lives --------------------------------------------------------

// A door whose cell holds something alive when it starts (a restore can bring a stone back
// into an open doorway) leaves that code alone and says so once.
TEST(Doors, StartNeverWritesOverAnOccupant) {
    struct Case {
        const char* name;
        Picture picture;
        sf::Json objects;
        int doorX;   // the door cell is (doorX, 1)
    };
    const Case kCases[] = {
        {"key lock", {"#####", "#.L.#", "#@..#", "#####"}, sf::Json::array(), 2},
        {"pressure plate",
         {"#####", "#...#", "#@..#", "#####"},
         {plate({1, 2, -1}, "PlateDoor"), plateDoor({2, 1, -1})},
         2},
        {"bear door", {"#####", "#...#", "#@..#", "#####"}, sf::Json::array({bearDoor(0)}), 3},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture, c.objects));
        plrScrpt::grzdefcount = 1;
        const int x = c.doorX;
        set(g, x, 1, PlrCell::Stone);
        g.run(3);
        EXPECT_EQ(g.at(x, 1), PlrCell::Stone);
        EXPECT_EQ(g.e().log().warnings().size(), 1u);
    }
}

// Missing links are scene data in error: each object says so once and never crashes.
TEST(Doors, MissingLinksWarnOnce) {
    const sf::Json kObjects[] = {
        {{"name", "NoHubLock"}, {"position", {3, 1, -1}}, {"animator", "doorkey"},
         {"behaviours", {{{"type", "DoorKey"}, {"fields", {{"dver", "doorkeydver"}}}}}}},
        {{"name", "NoDoorLock"}, {"position", {3, 1, -1}}, {"animator", "doorkey"},
         {"behaviours", {{{"type", "DoorKey"}, {"fields", {{"brd", "Player"}}}}}}},
        {{"name", "NoHubPlate"}, {"position", {3, 1, -1}},
         {"behaviours", {{{"type", "DoorSwitch"}, {"fields", {{"dver", "doorswitchdver"}}}}}}},
        {{"name", "NoDoorPlate"}, {"position", {3, 1, -1}},
         {"behaviours", {{{"type", "DoorSwitch"}, {"fields", {{"brd", "Player"}}}}}}},
        {{"name", "NoHubTrigger"}, {"position", {2, 1, -1}}, {"behaviours", {{{"type", "DefEveryoneScript"}}}}},
        {{"name", "NoSignTrigger"}, {"position", {2, 1, -1}},
         {"behaviours", {{{"type", "DefEveryoneScript"}, {"fields", {{"brd", "Player"}}}}}}},
        {{"name", "NoHubArenaDoor"}, {"position", {3, 2, -1}}, {"behaviours", {{{"type", "DefDoorScript"}}}}},
        {{"name", "NoHubBearDoor"}, {"position", {3, 1, -1}}, {"behaviours", {{{"type", "DoorGrizz"}}}}},
    };
    for (const sf::Json& o : kObjects) {
        SCOPED_TRACE(o["name"].get<std::string>());
        CheckpointGame g(level(
            {
                "#####",
                "#...#",
                "#@..#",
                "#####",
            },
            sf::Json::array({o})));
        plrScrpt::key = 1;
        tap(g, "d");   // onto (2, 1), beside (3, 1)
        g.settle();
        g.run(60);
        EXPECT_EQ(g.e().log().warnings().size(), 1u);
        EXPECT_TRUE(g.hub().almove);
        EXPECT_EQ(plrScrpt::key, 1) << "nothing took the key";
    }
}

// ---- order -----------------------------------------------------------------------------------

// A lock, a plate held down by a stone and the arena, in whatever order the objects run: the
// same board comes out, the key is spent once and the player ends up through every door.
TEST(Doors, OutcomeDoesNotDependOnFrameOrder) {
    auto play = [](bool shuffle, std::uint32_t seed) {
        CheckpointGame g(level(
            {
                "############",
                "#@...L.D...#",
                "#..O......A#",
                "###.########",
                "############",
            },
            {plate({3, 1, -1}, "PlateDoor"), plateDoor({9, 2, -1})}));
        if (shuffle) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        plrScrpt::key = 1;
        plrScrpt::zmdefcount = 1;
        // Along the upper row to the lock, then down and along the lower row through the
        // lock's passage, under the arena door and through the plate's door onto the trigger.
        for (const char* k : {"d", "d", "d"}) {
            tap(g, k);
            g.settle();
        }
        g.run(60);
        for (const char* k : {"s", "d", "d", "d", "d", "d", "d"}) {
            tap(g, k);
            g.settle();
        }
        g.run(30);
        return std::make_tuple(g.picture(0, 0, 12, 5), plrScrpt::key, plrScrpt::booldef);
    };
    const auto expected = play(false, 0);
    EXPECT_EQ(std::get<0>(expected), (Picture{
                                          "############",
                                          "#....#.D...#",
                                          "#......D..@#",
                                          "###O########",
                                          "############",
                                      }));
    EXPECT_EQ(std::get<1>(expected), 0);
    EXPECT_TRUE(std::get<2>(expected));
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(play(true, seed), expected);
    }
}
