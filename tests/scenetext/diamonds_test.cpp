/*
 * Checks how diamonds fall, roll and are collected under both hubs, and how they cope with
 * incomplete scene data. A level is drawn as a picture; place() splits it into board letters and
 * diamond objects, and Act1Diamonds or Level2Diamonds builds a running game from the two. Both can
 * turn the board back into a picture, so the movement tests simply compare drawings after 600
 * frames. The pickup tests steer the player and follow the hub's counters, the "Diamcsd1"
 * preference, the sound log and the diamond's animator until the object is gone. The last tests
 * leave out or spoil fields, and load diamonds from the game's own templates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/diamonds.hpp"
#include "scenetext/second_hub.hpp"
#include "shell/pause_menu.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Serves both as the "aud" field and as the object's own sound. Its length decides how long a
// taken diamond stays in the scene, so the frame counts in the pickup tests depend on it.
const sf::Json kClip = {{"clip", "diamond"}, {"length", 0.8}};

sf::Json diamondObject(const std::string& type, const std::string& name, int x, int y,
                       sf::Json fields = sf::Json::object(), bool withSound = true) {
    sf::Json f = {{"brd", "Hub"}, {"aud", kClip}};
    // The caller's values replace the defaults, so {"brd", nullptr} unlinks the hub and {"aud",
    // nullptr} removes the clip from the field. The object's own sound is governed separately by
    // `withSound`.
    for (auto& [k, v] : fields.items()) f[k] = v;
    sf::Json o = {{"name", name}, {"position", {x, y, -1}}, {"behaviours", {{{"type", type}, {"fields", f}}}}};
    if (withSound) o["sound"] = kClip;
    return o;
}

const sf::AnimatorGraph* gameGraph(sf::Content& content, const std::string& name) {
    // Parsed on the first request for each content; later requests get the stored graph. The
    // content owns it, so the pointer must not outlive the content.
    if (!content.graph(name)) {
        const std::string file = STONEFALL_CONTENT_DIR "/animators/" + name + ".json";
        content.addGraph(sf::parseGraph(sf::readJsonFile(file), name + ".json"));
    }
    return content.graph(name);
}

// The picture's 'D' cells are diamonds of `type`, named "D1", "D2"... from the top row down,
// left to right; their cells are drawn 'd' on the board like the resting diamonds.
struct Placed {
    std::vector<std::string> picture;
    sf::Json objects = sf::Json::array();
    // Runs parallel to `objects`: names[i] is the name of objects[i].
    std::vector<std::string> names;
};

// Pictures are written top row first while the board's y grows upwards, hence y = h - 1 - row. In
// a picture of 5 rows, a 'D' in row 1 stands at y = 5 - 1 - 1 = 3.
Placed place(const std::vector<std::string>& picture, const std::string& type) {
    Placed p;
    const int h = int(picture.size());
    for (int row = 0; row < h; ++row) {
        std::string line = picture[std::size_t(row)];
        for (int i = 0; i < int(line.size()); ++i) {
            // A small 'd' in the source picture is left as it is: a diamond code on the board with
            // no object behind it, which never moves by itself.
            if (line[std::size_t(i)] != 'D') continue;
            line[std::size_t(i)] = 'd';
            // The name is made before it is stored, so the count so far plus one gives D1 for the
            // first.
            const std::string name = "D" + std::to_string(p.names.size() + 1);
            p.names.push_back(name);
            p.objects.push_back(diamondObject(type, name, i, h - 1 - row));
        }
        p.picture.push_back(line);
    }
    return p;
}

// A main-hub level with the diamonds of the picture, each with the game's own pickup graph.
struct Act1Diamonds {
    // Held by pointer because the level has to be put together in the constructor's body before
    // the game can be built from it.
    std::unique_ptr<ScenetextGame> g;
    std::vector<std::string> names;
    int w = 0, h = 0;

    // The animators are attached after the game is built but before any frame runs, so that a
    // pickup finds its graph. `seed` has no effect unless `shuffled` is set.
    Act1Diamonds(const std::vector<std::string>& picture, const std::string& type = "DiamondScript",
                 bool shuffled = false, std::uint32_t seed = 1) {
        Placed p = place(picture, type);
        ScenetextLevel l;
        l.picture = p.picture;
        l.objects = p.objects;
        g = std::make_unique<ScenetextGame>(l);
        names = p.names;
        w = int(picture[0].size());
        h = int(picture.size());
        const char* graph = type == "FiolDiamScript" ? "actfioldiam" : "actdiamond";
        for (const auto& n : names) g->game().obj(n).animator.emplace(gameGraph(g->game().content, graph));
        if (shuffled) g->e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
    }
    std::vector<std::string> picture() { return g->picture(0, 0, w, h); }
};

// A second-hub level: the resource from a picture in the main hub's letters, numbers as the
// second hub reads them, with the player at its fixed start (6, 30). The picture's bottom-left
// cell is (3, 29).
constexpr int kL2Side = 50;
// The offset puts the '@' of the pictures on the fixed start: column 3 gives x = 3 + 3 = 6, and
// the second row from the bottom gives y = 29 + 1 = 30.
constexpr int kL2x0 = 3, kL2y0 = 29;

struct Level2Diamonds {
    std::unique_ptr<TestGame> game = std::make_unique<TestGame>();
    std::vector<std::string> names;
    int w = 0, h = 0;

    // The player's start does not follow the picture, so each picture needs its '@' in column 3 of
    // the second row from the bottom. Text and graphs go into the content first, because loading
    // the scene refers to them by name.
    explicit Level2Diamonds(const std::vector<std::string>& picture, bool shuffled = false) {
        Placed p = place(picture, "Diamond2csd1");
        w = int(picture[0].size());
        h = int(picture.size());
        // Indexed by x first, then y. Cells outside the picture stay 0.
        std::vector<std::vector<int>> cells(kL2Side, std::vector<int>(kL2Side, 0));
        // The top row goes to the highest y: with 5 rows, row 0 lands at y = 29 + 4 = 33.
        for (int row = 0; row < h; ++row)
            for (int i = 0; i < w; ++i)
                cells[std::size_t(kL2x0 + i)][std::size_t(kL2y0 + h - 1 - row)] =
                    int(scenetextLegend().at(p.picture[std::size_t(row)][std::size_t(i)]));
        std::string text;
        for (int x = 0; x < kL2Side; ++x) {
            // Each text line holds one x with its values along y, so a line of the resource is a
            // column of the board.
            for (int y = 0; y < kL2Side; ++y) text += (y ? "," : "") + std::to_string(cells[std::size_t(x)][std::size_t(y)]);
            text += '\n';
        }
        game->content.addText("l2diam", text);
        // The player only needs some graph to name, so one idle state without clips will do.
        sf::AnimatorGraph g;
        g.name = "l2player";
        g.start = "idle";
        g.states.push_back({"idle", 0, "", {}});
        game->content.addGraph(g);
        // Called for its side effect: the objects below name "actdiamond", which must be in the
        // content before the load.
        gameGraph(game->content, "actdiamond");
        sf::Json objects = sf::Json::array({
            {{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
            {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
            {{"name", "Player"}, {"position", {6, 30, -1}}, {"sprite", "player"}, {"animator", "l2player"}},
            {{"name", "Hub"},
             {"behaviours", {{{"type", "Level2Manager"}, {"fields", {{"player", "Player"}, {"sw", "Sw"}}}}}}},
        });
        for (auto o : p.objects) {
            // place() counted from the picture's corner. The objects need the same shift as the
            // cells, or they would stand apart from their own codes.
            o["position"][0] = o["position"][0].get<int>() + kL2x0;
            o["position"][1] = o["position"][1].get<int>() + kL2y0;
            o["animator"] = "actdiamond";
            objects.push_back(o);
        }
        names = p.names;
        sf::Json scene = {{"name", "l2diam"}, {"buildIndex", 996}, {"objects", objects}};
        // Set before the load, so that the first frame is shuffled too.
        if (shuffled) game->e().setFrameOrder(sf::FrameOrder::Shuffle, 5);
        game->load(scene, "l2diam", 996);
    }
    Level2Manager& hub() { return *game->obj("Hub").get<Level2Manager>(); }
    void run(int frames) { game->run(frames, 1.0f / 60.0f); }
    std::vector<std::string> picture() {
        std::map<ActCell, char> reverse;
        for (const auto& [ch, c] : scenetextLegend()) reverse[c] = ch;
        std::vector<std::string> out;
        // Rows are read from the highest y down, giving the order in which the pictures are
        // written. A code without a letter shows as '?', so it can't pass for an expected cell.
        for (int y = kL2y0 + h - 1; y >= kL2y0; --y) {
            std::string row;
            for (int x = kL2x0; x < kL2x0 + w; ++x) {
                auto it = reverse.find(hub().array2D.get(x, y));
                row += it == reverse.end() ? '?' : it->second;
            }
            out.push_back(row);
        }
        return out;
    }
};

template <class T>
T* diamond(sf::Engine& e, const std::string& name) {
    sf::SceneObject* o = e.find(name);
    return o ? o->get<T>() : nullptr;
}

// --- Falling and rolling ----------------------------------------------------------------

struct MoveCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<std::string> after;
};

// GoogleTest finds this by its name and prints the case's name in place of its raw contents.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Act1DiamondMoves : public ::testing::TestWithParam<MoveCase> {};

// Both diamond types must follow the same rules on this hub, so each picture is run once for each
// of them.
TEST_P(Act1DiamondMoves, EndsWhereTheRulesLeaveIt) {
    for (const char* type : {"DiamondScript", "FiolDiamScript"}) {
        Act1Diamonds a(GetParam().picture, type);
        a.g->run(600);
        EXPECT_EQ(a.picture(), GetParam().after) << type;
        // Every diamond object stands at rest on a diamond cell of the board.
        for (const auto& n : a.names) {
            // The board and the objects are checked separately: a matching picture would not
            // reveal an object that had come to rest away from its code.
            sf::SceneObject& o = a.g->game().obj(n);
            EXPECT_EQ(a.g->at(int(o.position().x), int(o.position().y)), ActCell::Diamond) << type << " " << n;
        }
    }
}

// Off a stone, mine or diamond the right side is tried before the left, and a side is open only if
// the cell beside and the one below it both are. With D at (2, 2) on a stone at (2, 1) and both
// sides free, it ends at (3, 1). An 'x' beside it or a 'g' below that cell sends it left to (1, 1)
// instead, and 'g' below both sides keeps it in place. Beam cells count as open, and the passing
// diamond wipes them out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Act1DiamondMoves,
    ::testing::Values(
        MoveCase{"falls_to_the_floor", {"#####", "#.D.#", "#...#", "#...#", "#####"},
                 {"#####", "#...#", "#...#", "#.d.#", "#####"}},
        MoveCase{"stays_on_soil", {"#####", "#.D.#", "#.g.#", "#...#", "#####"},
                 {"#####", "#.d.#", "#.g.#", "#...#", "#####"}},
        MoveCase{"stays_on_wind", {"#####", "#.D.#", "#.w.#", "#...#", "#####"},
                 {"#####", "#.d.#", "#.w.#", "#...#", "#####"}},
        MoveCase{"stays_on_a_chest", {"#####", "#.D.#", "#.c.#", "#...#", "#####"},
                 {"#####", "#.d.#", "#.c.#", "#...#", "#####"}},
        MoveCase{"rolls_right_off_a_stone", {"#####", "#.D.#", "#.S.#", "#####"},
                 {"#####", "#...#", "#.Sd#", "#####"}},
        MoveCase{"rolls_right_off_a_mine", {"#####", "#.D.#", "#.M.#", "#####"},
                 {"#####", "#...#", "#.Md#", "#####"}},
        MoveCase{"rolls_right_off_a_diamond", {"#####", "#.D.#", "#.d.#", "#####"},
                 {"#####", "#...#", "#.dd#", "#####"}},
        MoveCase{"rolls_left_when_right_is_shut", {"#####", "#.Dx#", "#.S.#", "#####"},
                 {"#####", "#..x#", "#dS.#", "#####"}},
        MoveCase{"rolls_left_when_below_right_is_shut", {"#####", "#.D.#", "#.Sg#", "#####"},
                 {"#####", "#...#", "#dSg#", "#####"}},
        MoveCase{"stays_when_both_sides_are_shut", {"#####", "#.D.#", "#gSg#", "#####"},
                 {"#####", "#.d.#", "#gSg#", "#####"}},
        MoveCase{"rolls_into_beams", {"#####", "#.D=#", "#.S|#", "#####"},
                 {"#####", "#...#", "#.Sd#", "#####"}},
        MoveCase{"falls_through_beams", {"#####", "#.D.#", "#.|.#", "#.-.#", "#.=.#", "#...#", "#####"},
                 {"#####", "#...#", "#...#", "#...#", "#...#", "#.d.#", "#####"}}),
    [](const auto& info) { return std::string(info.param.name); });

class Level2DiamondMoves : public ::testing::TestWithParam<MoveCase> {};

// This hub is stricter than the first: a beam or a mine underneath holds the diamond where it is,
// and a beam beside it blocks the roll. Don't carry expectations over from the Act1 cases.
TEST_P(Level2DiamondMoves, EndsWhereTheRulesLeaveIt) {
    Level2Diamonds l(GetParam().picture);
    l.run(600);
    EXPECT_EQ(l.picture(), GetParam().after);
}

// The player stands at (6, 30), the '@' in each picture, out of the diamonds' way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Level2DiamondMoves,
    ::testing::Values(
        MoveCase{"falls_to_the_floor", {"#######", "#...D.#", "#.....#", "#..@..#", "#######"},
                 {"#######", "#.....#", "#.....#", "#..@d.#", "#######"}},
        MoveCase{"stays_on_a_beam", {"#######", "#...D.#", "#...|.#", "#..@..#", "#######"},
                 {"#######", "#...d.#", "#...|.#", "#..@..#", "#######"}},
        MoveCase{"rolls_right_off_a_stone", {"#######", "#...D.#", "#...S.#", "#..@..#", "#######"},
                 {"#######", "#.....#", "#...S.#", "#..@.d#", "#######"}},
        MoveCase{"stays_on_a_mine", {"#######", "#...D.#", "#...M.#", "#..@..#", "#######"},
                 {"#######", "#...d.#", "#...M.#", "#..@..#", "#######"}},
        MoveCase{"rolls_only_into_air", {"#######", "#..gD=#", "#...S.#", "#..@gg#", "#######"},
                 {"#######", "#..gd=#", "#...S.#", "#..@gg#", "#######"}},
        // It rolls left and falls onto the player's head, where it stays: this diamond is never
        // taken by landing on him.
        MoveCase{"rolls_left_off_a_diamond_onto_the_player",
                 {"#######", "#...Dx#", "#...d.#", "#..@g.#", "#######"},
                 {"#######", "#....x#", "#..dd.#", "#..@g.#", "#######"}}),
    [](const auto& info) { return std::string(info.param.name); });


// --- Collecting -------------------------------------------------------------------------

struct KindCase {
    const char* type;
    const char* graph;
    const char* pickupState;
    // Pointers to members let one test body read the red or the violet counter through
    // g.hub().*k.counted. This one counts the diamonds present in the level, `pickups` those
    // taken.
    int Act1LevManager::*counted;
    int Act1LevManager::*pickups;
    // Only the red kind writes its count to "Diamcsd1"; for the violet one the tests expect the
    // key to stay untouched.
    bool storesProgress;
};

const KindCase kKinds[] = {
    {"DiamondScript", "actdiamond", "ddestroy", &Act1LevManager::vsegoCoint, &Act1LevManager::coinAmount, true},
    {"FiolDiamScript", "actfioldiam", "FiolDDestroy", &Act1LevManager::vsegoFiolCoint,
     &Act1LevManager::fiolCoinAmount, false},
};

// Frames until `done` holds, at most `limit`; whether it came to hold.
template <class F>
bool runUntil(ScenetextGame& g, F done, int limit = 600) {
    // The condition is tested before each frame, so if it already holds no frame is run. The test
    // after the loop covers the last frame.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        g.run(1);
    }
    return done();
}

TEST(ActDiamondPickup, SteppedIntoItIsCountedPlaysItsPickupAndGoesAfterHalfItsSound) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.type);
        Act1Diamonds a({"#####", "#@D.#", "#ggg#", "#####"}, k.type);
        ScenetextGame& g = *a.g;
        // A value no pickup here could produce: the red diamond must overwrite the 7 with 1, and
        // the violet one must leave it.
        g.e().prefs().setInt("Diamcsd1", 7);
        // The diamonds add themselves to the level's total in the first frames, before anything is
        // taken.
        g.run(2);
        EXPECT_EQ(g.hub().*k.counted, 1);
        EXPECT_EQ(g.hub().*k.pickups, 0);
        g.hold("d");
        // The pointer is kept across frames. That holds only because a taken diamond stays in the
        // scene while its pickup plays; after the removal the test goes back to find().
        sf::SceneObject* d1 = g.e().find("D1");
        ASSERT_TRUE(runUntil(g, [&] { return d1->animator->currentStateName() == k.pickupState; }));
        g.release("d");
        EXPECT_EQ(g.hub().*k.pickups, 1);
        EXPECT_EQ(g.hub().*k.counted, 1);
        EXPECT_EQ(g.e().prefs().getInt("Diamcsd1"), k.storesProgress ? 1 : 7);
        int plays = 0;
        for (const auto& p : g.e().sound().plays()) plays += p == "D1 once diamond";
        EXPECT_EQ(plays, 1);
        // Half of the 0.8 s clip.
        g.run(18);
        // At 60 frames a second 0.4 s are 24 frames, so the checks after 18 and after 18 + 12 = 30
        // frames lie on either side of it.
        EXPECT_NE(g.e().find("D1"), nullptr);
        g.run(12);
        EXPECT_EQ(g.e().find("D1"), nullptr);
        g.settle();
        // The diamond must not clear its cell on removal, since by then the cell carries the
        // player's code.
        EXPECT_EQ(g.at(2, 2), ActCell::Player);
        EXPECT_EQ(g.hub().*k.pickups, 1);
    }
}

TEST(ActDiamondPickup, AFallOntoThePlayerEndsInHisHandsAndEmptiesTheDiamondsCell) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.type);
        Act1Diamonds a({"#####", "#.D.#", "#...#", "#...#", "#.@.#", "#ggg#", "#####"}, k.type);
        ScenetextGame& g = *a.g;
        sf::SceneObject* d1 = g.e().find("D1");
        ASSERT_TRUE(runUntil(g, [&] { return d1->animator->currentStateName() == k.pickupState; }));
        EXPECT_EQ(g.hub().*k.pickups, 1);
        // He stands at y = 2 and the diamond is taken in the cell above him, y = 3, without
        // entering his. That cell is emptied at the moment of the pickup, not when the object
        // goes.
        EXPECT_EQ(d1->position().y, 3.0f);
        EXPECT_EQ(a.picture(), (std::vector<std::string>{"#####", "#...#", "#...#", "#...#", "#.@.#", "#ggg#", "#####"}));
        // The default of -1 tells a key that was never written from one holding 0.
        EXPECT_EQ(g.e().prefs().getInt("Diamcsd1", -1), k.storesProgress ? 1 : -1);
        g.run(60);
        EXPECT_EQ(g.hub().*k.pickups, 1);
        EXPECT_FALSE(g.hub().dead);
    }
}

TEST(ActDiamondPickup, OneLyingOnHisHeadStaysUntilHeStepsAwayAndThenFallsIntoHisCell) {
    Act1Diamonds a({"#####", "#.D.#", "#.@.#", "#ggg#", "#####"});
    ScenetextGame& g = *a.g;
    // Being next to him is not enough: this diamond has not fallen, so it rests on him and isn't
    // counted.
    g.run(60);
    EXPECT_EQ(g.hub().coinAmount, 0);
    EXPECT_EQ(g.at(2, 3), ActCell::Diamond);
    g.hold("d");
    runUntil(g, [&] { return g.at(3, 2) == ActCell::Player; });
    g.release("d");
    g.settle();
    // The diamond drops into (2, 2) once he is in (3, 2). It lands beside him, so the count stays
    // 0.
    g.run(120);
    EXPECT_EQ(a.picture(), (std::vector<std::string>{"#####", "#...#", "#.d@#", "#ggg#", "#####"}));
    EXPECT_EQ(g.hub().coinAmount, 0);
    EXPECT_EQ(g.e().find("D1")->position(), (sf::Vec3{2, 2, -1}));
}

TEST(ActDiamondPickup, AShaftOfDiamondsFallsAndIsTakenTheSameInAnyFrameOrder) {
    // Walls on both sides rule out rolling, which leaves only the order of the fall to test. The
    // three start at y = 6, 5 and 4 and must end at 3, 2 and 1 with no gap or overlap, even if an
    // upper one runs before the one below it.
    const std::vector<std::string> ontoFloor = {"#####", "#xDx#", "#xDx#", "#xDx#", "#x.x#", "#x.x#", "#x.x#", "#####"};
    const std::vector<std::string> ontoPlayer = {"#####", "#xDx#", "#xDx#", "#xDx#", "#x.x#", "#x.x#", "#x@x#", "#####"};
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        Act1Diamonds floor(ontoFloor, "DiamondScript", seed != 0, seed);
        floor.g->run(600);
        EXPECT_EQ(floor.picture(),
                  (std::vector<std::string>{"#####", "#x.x#", "#x.x#", "#x.x#", "#xdx#", "#xdx#", "#xdx#", "#####"}));
        EXPECT_EQ(floor.g->hub().coinAmount, 0);

        // Each diamond in turn lands on him just after the one below has been taken.
        Act1Diamonds player(ontoPlayer, "DiamondScript", seed != 0, seed);
        player.g->run(600);
        EXPECT_EQ(player.picture(),
                  (std::vector<std::string>{"#####", "#x.x#", "#x.x#", "#x.x#", "#x.x#", "#x.x#", "#x@x#", "#####"}));
        EXPECT_EQ(player.g->hub().coinAmount, 3);
        EXPECT_EQ(player.g->e().prefs().getInt("Diamcsd1"), 3);
    }
}

TEST(ActDiamondPickup, TheProgressKeyHoldsTheCoinCountOfTheLatestRedDiamondObjectTaken) {
    // Two red, a violet, a red, walked through from the left.
    ScenetextLevel l;
    // The cells are drawn 'd' by hand and the objects added below, because place() gives a whole
    // picture a single type.
    l.picture = {"########", "#@dddd.#", "#gggggg#", "########"};
    const char* types[] = {"DiamondScript", "DiamondScript", "FiolDiamScript", "DiamondScript"};
    for (int i = 0; i < 4; ++i) l.objects.push_back(diamondObject(types[i], "D" + std::to_string(i + 1), 2 + i, 2));
    ScenetextGame g(l);
    for (int i = 0; i < 4; ++i)
        g.game().obj("D" + std::to_string(i + 1)).animator.emplace(gameGraph(g.game().content, i == 2 ? "actfioldiam" : "actdiamond"));
    // The key is released as soon as his code reaches x, so he doesn't go a cell too far. The two
    // frames after settling give the diamond there time to notice him.
    auto walkTo = [&](int x) {
        g.hold("d");
        runUntil(g, [&] { return g.at(x, 2) == ActCell::Player; });
        g.release("d");
        g.settle();
        g.run(2);
    };
    walkTo(3);
    EXPECT_EQ(g.e().prefs().getInt("Diamcsd1", -1), 2);
    // A red diamond out of a chest raises the count and writes nothing.
    g.hub().coinAmount += 1;
    // The violet diamond raises only its own counter. The key stays at 2 although coinAmount is
    // already 3.
    walkTo(4);
    EXPECT_EQ(g.hub().fiolCoinAmount, 1);
    EXPECT_EQ(g.e().prefs().getInt("Diamcsd1", -1), 2);
    // Two taken, one added by hand and this one make 4. The key gets the hub's coin count, not the
    // number of red objects taken, which is 3.
    walkTo(5);
    EXPECT_EQ(g.hub().coinAmount, 4);
    EXPECT_EQ(g.e().prefs().getInt("Diamcsd1", -1), 4);
    // The totals cover just the diamond objects in the level, so the one added by hand is not
    // among them.
    EXPECT_EQ(g.hub().vsegoCoint, 3);
    EXPECT_EQ(g.hub().vsegoFiolCoint, 1);
}

// --- The second hub -----------------------------------------------------------------------

TEST(Level2DiamondPickup, ItCountsOnItsOwnHubAndWritesTheProgressKey) {
    // Player at (6, 30) with a diamond to his right.
    Level2Diamonds l({"#######", "#.....#", "#..@D.#", "#######"});
    // A leftover value, to show that the pickup overwrites the key with this hub's count instead
    // of adding to it.
    l.game->e().prefs().setInt("Diamcsd1", 9);
    l.run(2);
    EXPECT_EQ(l.hub().vsegoCoint, 1);
    l.game->e().input().keyPress("d");
    sf::SceneObject* d1 = l.game->e().find("D1");
    // The limit keeps a missed pickup from hanging the test; the check after the loop then reports
    // it.
    for (int i = 0; i < 300 && d1->animator->currentStateName() != "ddestroy"; ++i) l.run(1);
    l.game->e().input().keyRelease("d");
    EXPECT_EQ(d1->animator->currentStateName(), "ddestroy");
    EXPECT_EQ(l.hub().coinAmount, 1);
    EXPECT_EQ(l.game->e().prefs().getInt("Diamcsd1"), 1);
    EXPECT_EQ(l.hub().array2D.get(7, 30), ActCell::Player);
    l.run(60);
    EXPECT_EQ(l.game->e().find("D1"), nullptr);
    EXPECT_EQ(l.hub().coinAmount, 1);
}

TEST(Level2DiamondPickup, ADiamondFallenOntoThePlayerFallsOnWhenHeStepsAway) {
    Level2Diamonds l({"#######", "#..D..#", "#.....#", "#..@..#", "#######"});
    // It falls from y = 32 to 31 and stops on his head. Unlike on the first hub, landing on him is
    // no pickup here.
    l.run(300);
    EXPECT_EQ(l.hub().coinAmount, 0);
    EXPECT_EQ(l.hub().array2D.get(6, 31), ActCell::Diamond);
    l.game->e().input().keyPress("d");
    for (int i = 0; i < 300 && l.hub().array2D.get(7, 30) != ActCell::Player; ++i) l.run(1);
    l.game->e().input().keyRelease("d");
    l.run(300);
    EXPECT_EQ(l.picture(), (std::vector<std::string>{"#######", "#.....#", "#.....#", "#..d@.#", "#######"}));
    EXPECT_EQ(l.hub().coinAmount, 0);
}

// --- Scene data ---------------------------------------------------------------------------

TEST(DiamondSceneData, MissingPartsWarnAndSkipWhatNeedsThem) {
    ScenetextLevel l;
    l.picture = {"######", "#@d.d#", "#gggg#", "######"};
    // No hub: it stays out of every count and off the board. No sound and no animator: it is
    // still taken and counted, silently, and goes at once.
    l.objects.push_back(diamondObject("DiamondScript", "Lost", 4, 2, {{"brd", nullptr}}));
    // `withSound` false drops the object's sound as well as the null "aud" field, and no animator
    // is attached, so each missing part should bring its own warning.
    l.objects.push_back(diamondObject("DiamondScript", "Bare", 2, 2, {{"aud", nullptr}}, false));
    ScenetextGame g(l);
    g.run(60);
    EXPECT_EQ(g.hub().vsegoCoint, 1);
    g.hold("d");
    // With no animator there is no state to wait for, so the object's disappearance is the sign
    // that it was taken.
    runUntil(g, [&] { return g.e().find("Bare") == nullptr; });
    g.release("d");
    EXPECT_EQ(g.hub().coinAmount, 1);
    EXPECT_EQ(g.e().prefs().getInt("Diamcsd1"), 1);
    std::string all;
    int noHub = 0;
    for (const auto& w : g.e().log().warnings()) {
        all += w + "\n";
        noHub += w.find("\"Lost\": no hub linked") != std::string::npos;
    }
    // Exactly one after more than 60 frames: the missing hub is reported once, not on each frame.
    EXPECT_EQ(noHub, 1) << all;
    EXPECT_NE(all.find("\"Bare\": no sound source"), std::string::npos) << all;
    EXPECT_NE(all.find("\"Bare\": no animator"), std::string::npos) << all;
    EXPECT_NE(g.e().find("Lost"), nullptr);
}

TEST(DiamondSceneData, ABadPickupSoundNamesTheField) {
    // In turn: not an object, no clip name, a negative length and a length that is not a number.
    for (const sf::Json& bad : {sf::Json(5), sf::Json{{"length", 1}}, sf::Json{{"clip", "x"}, {"length", -1}},
                                sf::Json{{"clip", "x"}, {"length", "long"}}}) {
        ScenetextLevel l;
        l.picture = {"####", "#@d#", "####"};
        l.objects.push_back(diamondObject("DiamondScript", "D1", 2, 1, {{"aud", bad}}));
        try {
            // The error has to come while the scene is being built, before any frame runs.
            ScenetextGame g(l);
            ADD_FAILURE() << "accepted " << bad.dump();
        } catch (const sf::SceneDataError& e) {
            EXPECT_NE(std::string(e.what()).find("aud"), std::string::npos) << e.what();
        }
    }
}

// Red starts above the player at (2, 2) and falls onto him, so it is counted; Violet comes down in
// the next column and rests at (3, 2). Here the hub object is called LevManager, not Hub, and the
// counts show that the templated diamonds reach it.
TEST(DiamondSceneData, TheGameTemplatesPlaceWorkingDiamonds) {
    auto game = TestGame::withGameContent();
    const std::vector<std::string> picture = {"######", "#.dd.#", "#....#", "#....#", "#.@..#", "#xxxx#", "######"};
    game->content.addText("csdtmpl", resourceOf(picture, 0, 0));
    sf::Json scene = {
        {"name", "csdtmpl"},
        {"include", {"scenetext_diamonds"}},
        {"objects",
         {{{"name", "Player"}, {"position", {2, 2, -1}}, {"sprite", "player"}},
          {{"name", "LevManager"}, {"behaviours", {{{"type", "Act1LevManager"}, {"fields", {{"player", "Player"}, {"almove", true}}}}}}},
          {{"name", "Red"}, {"from", "actdiamond"}, {"position", {2, 5, -1}}},
          {{"name", "Violet"}, {"from", "actfioldiam"}, {"position", {3, 5, -1}}}}}};
    game->load(scene, "csdtmpl", 995);
    game->run(240);
    Act1LevManager& hub = *game->obj("LevManager").get<Act1LevManager>();
    EXPECT_EQ(hub.vsegoCoint, 1);
    EXPECT_EQ(hub.vsegoFiolCoint, 1);
    EXPECT_EQ(hub.coinAmount, 1);
    EXPECT_EQ(hub.array2D.get(3, 2), ActCell::Diamond);
    // Gives the pickup time to finish, as the taken diamond outlives the moment it is counted.
    game->run(60);
    EXPECT_EQ(game->e().find("Red"), nullptr);

    auto game2 = TestGame::withGameContent();
    // An empty 50 by 50 board in the same layout as Level2Diamonds writes, with no player. This
    // half only checks that the template's diamond adds itself to the second hub's total.
    std::string zeros;
    for (int x = 0; x < kL2Side; ++x) {
        for (int y = 0; y < kL2Side; ++y) zeros += y ? ",0" : "0";
        zeros += '\n';
    }
    game2->content.addText("l2tmpl", zeros);
    sf::Json scene2 = {{"name", "l2tmpl"},
                       {"include", {"scenetext2_diamonds"}},
                       {"objects",
                        {{{"name", "LevManager"}, {"behaviours", {{{"type", "Level2Manager"}}}}},
                         {{"name", "Red"}, {"from", "diamond2csd1"}, {"position", {10, 10, -1}}}}}};
    game2->load(scene2, "l2tmpl", 994);
    game2->run(2);
    EXPECT_EQ(game2->obj("LevManager").get<Level2Manager>()->vsegoCoint, 1);
}

}  // namespace
}  // namespace stonefall::testing
