/*
 * Plays short scripted scenes on a small drawn board and checks how a pushable box shares that
 * board with the hub that moves the player. A scene is built from a picture plus Box objects, run
 * for a counted number of frames, and then read three ways: the cells of the hub's array2D, the
 * hub's step fields, and the positions of the scene objects. The cells change in the frame a push
 * starts while the objects glide after them, so the two are checked at different moments. Blast
 * marks are written into the board by hand. A first frame has to run before a box stands on the
 * board.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/box.hpp"
#include "scenetext/kill.hpp"
#include "shell/swipe.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Builds the scene data for one box. Entries in `fields` are laid over the three default links, so
// passing {"brd", nullptr} replaces "Hub" and gives a box without a hub, while "player" and "sw"
// stay linked.
sf::Json boxObject(const std::string& name, float x, float y, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    // The additional pair of braces around the behaviour makes "behaviours" a list holding one
    // object. The z of -1 is the box's own depth; the player stands at -2, and the position checks
    // below compare z as well.
    return {{"name", name}, {"position", {x, y, -1}}, {"behaviours", {{{"type", "Box"}, {"fields", f}}}}};
}

// Picture rows run from top to bottom, and the last row is y = 0. In a four-row picture the second
// row is therefore y = 2, which is where the boxes of the two-row rooms are placed.
ScenetextLevel level(const std::vector<std::string>& picture, const std::vector<sf::Json>& boxes) {
    ScenetextLevel l;
    l.picture = picture;
    for (const auto& b : boxes) l.objects.push_back(b);
    return l;
}

// The game's own box graph on a box of a test scene, so "boxdestroy" plays as in a level.
void giveGraph(ScenetextGame& g, const std::string& boxName) {
    // A graph is parsed and added once per game; a further call for another box finds it by name
    // and uses it again.
    if (!g.game().content.graph("actbox"))
        g.game().content.addGraph(
            sf::parseGraph(sf::readJsonFile(STONEFALL_CONTENT_DIR "/animators/actbox.json"), "actbox.json"));
    // Puts a fresh animator on the box. The blast tests do this before the first frame, and
    // without it there would be no current state to compare with "boxdestroy".
    g.game().obj(boxName).animator.emplace(g.game().content.graph("actbox"));
}

// Dereferences the behaviour directly, so the named object has to carry a Box.
Box& boxOf(ScenetextGame& g, const std::string& name = "Box") { return *g.game().obj(name).get<Box>(); }

sf::Vec3 at3(float x, float y, float z) { return {x, y, z}; }

// Counts the cells of one kind over x and y from 0 to 50. A push rewrites several cells at once,
// and a total of one shows that neither the box nor the player was left behind twice or lost.
int count(ScenetextGame& g, ActCell c) {
    int n = 0;
    for (int x = 0; x < 51; ++x)
        for (int y = 0; y < 51; ++y) n += g.at(x, y) == c;
    return n;
}

// The player at (3, 3) in the middle of an open room.
const std::vector<std::string> kRoom = {
    "#######",
    "#.....#",
    "#.....#",
    "#..@..#",
    "#.....#",
    "#.....#",
    "#######",
};

// One push from the middle of kRoom. Exactly one of `key` and `swipe` gives the direction, and dx,
// dy must name the same direction, since the box's start cell and the expected results are
// computed from them.
struct PushCase {
    const char* what;
    const char* key;       // nullptr: the swipe points the way
    KeypadDir swipe;
    int dx, dy;            // the box stands next to the player this way and moves on this way
    // The hub's k before the push. Its parity chooses the pose of a vertical push: 0 gives "top2",
    // 1 gives "top1".
    int kBefore;
    // Expected trueParam() in the first half of the player's step.
    const char* first;
    // Expected trueParam() once he is past the middle of the step.
    const char* second;
};

class BoxPush : public ::testing::TestWithParam<PushCase> {};

// Checks one push at three moments: right after the frame that starts it, just past the player's
// half-way point, and at rest. For "right by key" the box starts at (4, 3), the player ends there
// and the box ends at (5, 3).
TEST_P(BoxPush, BoxMovesAWholeCellWhileThePlayerWalksBehindIt) {
    const PushCase& c = GetParam();
    const int bx = 3 + c.dx, by = 3 + c.dy;
    ScenetextGame g(level(kRoom, {boxObject("Box", float(bx), float(by))}));
    g.hub().k = c.kBefore;
    g.run(1);
    // The picture has '.' in this cell, so the Box value comes from the box object entering itself
    // during the first frame.
    ASSERT_EQ(g.at(bx, by), ActCell::Box);
    // The input lasts for a single frame. Held longer, it could start a second push once the
    // player has arrived, and the final positions would be one cell off.
    if (c.key)
        g.hold(c.key);
    else
        g.e().find("Sw")->get<Sw>()->dir = c.swipe;
    g.run(1);
    if (c.key)
        g.release(c.key);
    else
        g.e().find("Sw")->get<Sw>()->dir = KeypadDir::None;
    // All three cells have changed already in the frame of the push, though both objects have
    // hardly moved. Whatever reads the board from now on sees the move as done.
    EXPECT_EQ(g.at(3, 3), ActCell::Empty) << c.what;
    EXPECT_EQ(g.at(bx, by), ActCell::Player) << c.what;
    EXPECT_EQ(g.at(bx + c.dx, by + c.dy), ActCell::Box) << c.what;
    // A started step shows as fg down with fgf and fgm still up; the waiting cases further below
    // clear these flags one at a time to block a push.
    EXPECT_FALSE(g.hub().fg) << c.what;
    EXPECT_TRUE(g.hub().fgf && g.hub().fgm) << c.what;
    EXPECT_EQ(g.trueParam(), c.first) << c.what;
    EXPECT_EQ(int(g.hub().n), int(c.dx > 0 ? KeypadDir::Right : c.dx < 0 ? KeypadDir::Left
                                              : c.dy > 0 ? KeypadDir::Up : KeypadDir::Down));
    // A vertical push adds one to k and a horizontal one leaves it: "up by swipe" goes from 5 to
    // 6, while "left by swipe" stays at 3.
    EXPECT_EQ(g.hub().k, c.kBefore + (c.dy != 0));
    // Half a cell for the player, the whole cell as the box's target.
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 3 + 0.5f * float(c.dx));
    EXPECT_FLOAT_EQ(g.hub().pospl.y, 3 + 0.5f * float(c.dy));
    // With the frame of the push this makes 33 frames, enough for the player to pass the middle of
    // his cell and switch to the second pose.
    g.run(32);
    EXPECT_EQ(g.trueParam(), c.second) << c.what;
    g.settle();
    g.run(2);
    EXPECT_TRUE(sf::sameSpot(g.player().position(), at3(float(bx), float(by), -2))) << c.what;
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(float(bx + c.dx), float(by + c.dy), -1))) << c.what;
    // Checked again at rest, because the second half of the step must not count k a second time.
    EXPECT_EQ(g.hub().k, c.kBefore + (c.dy != 0));
    EXPECT_EQ(count(g, ActCell::Box), 1);
    EXPECT_EQ(count(g, ActCell::Player), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, BoxPush,
    ::testing::Values(PushCase{"right by key", "d", KeypadDir::None, 1, 0, 0, "right1", "right2"},
                      PushCase{"left by key", "a", KeypadDir::None, -1, 0, 0, "left1", "left2"},
                      PushCase{"right by swipe", nullptr, KeypadDir::Right, 1, 0, 0, "right1", "right2"},
                      PushCase{"left by swipe", nullptr, KeypadDir::Left, -1, 0, 3, "left1", "left2"},
                      // The climbing pose of a push is the one the hub's own step would not take.
                      PushCase{"up, k even", "w", KeypadDir::None, 0, 1, 0, "top2", "topn"},
                      PushCase{"up, k odd", "w", KeypadDir::None, 0, 1, 1, "top1", "topn"},
                      PushCase{"up by swipe, k odd", nullptr, KeypadDir::Up, 0, 1, 5, "top1", "topn"},
                      PushCase{"down, k even", "s", KeypadDir::None, 0, -1, 2, "bot2", "botn"},
                      PushCase{"down, k odd", "s", KeypadDir::None, 0, -1, 1, "bot1", "botn"},
                      PushCase{"down by swipe, k even", nullptr, KeypadDir::Down, 0, -1, 0, "bot2", "botn"}), test_support::CaseName());

// Puts each kind of cell behind the box in turn and pushes once. Where the box may go, it replaces
// what stood there; where it may not, neither the board, the player's target nor the box changes.
TEST(BoxPushRules, OnlyAirBeamsAndWindLetTheBoxThrough) {
    struct Case {
        char beyond;
        bool moves;
    };
    const std::vector<Case> cases = {
        {'.', true},  {'|', true},  {'-', true},  {'=', true},  {'w', true},  {'d', false}, {'g', false},
        {'c', false}, {'e', false}, {'B', false}, {'S', false}, {'M', false}, {'x', false}, {'#', false},
        {'p', false}, {'T', false}, {'*', false}, {'v', false},
    };
    for (const Case& c : cases) {
        std::string row = "#.@..#";
        // In "#.@..#" the player is at x = 2 and the box at x = 3, so index 4 is the cell the box
        // would enter.
        row[4] = c.beyond;
        ScenetextGame g(level({"######", row, "######"}, {boxObject("Box", 3, 1)}));
        g.run(1);
        // Read after the first frame, when the board is filled, so that a refused push is compared
        // with the cell as the game holds it and not with the picture's letter.
        const ActCell beyond = g.at(4, 1);
        g.hold("d");
        g.run(1);
        g.release("d");
        g.settle();
        g.run(2);
        const std::string what = std::string("beyond: ") + c.beyond;
        if (c.moves) {
            // The letter that was beyond the box is gone: a beam or wind cell is overwritten by
            // the box and not pushed along.
            EXPECT_EQ(g.picture(0, 1, 6, 1), (std::vector<std::string>{"#..@B#"})) << what;
            EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(4, 1, -1))) << what;
        } else {
            EXPECT_EQ(g.at(2, 1), ActCell::Player) << what;
            EXPECT_EQ(g.at(3, 1), ActCell::Box) << what;
            EXPECT_EQ(g.at(4, 1), beyond) << what;
            // The player's target has to stay at 2 too. A target of 2.5 would mean that he had set
            // off into a box that does not move.
            EXPECT_FLOAT_EQ(g.hub().pospl.x, 2) << what;
            EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(3, 1, -1))) << what;
        }
    }
}

// Each case takes away one condition of a push and holds "d" for 20 frames. The box must keep its
// cell and its place throughout, so a push is not merely delayed by a frame or two.
TEST(BoxPushRules, NothingMovesWhileAMoveWaitsOrThePlayerIsElsewhere) {
    struct Case {
        const char* what;
        bool everyFrame;   // hold the condition: the hub would otherwise end it
        void (*prepare)(ScenetextGame&);
    };
    const std::vector<Case> cases = {
        {"fg cleared", false, [](ScenetextGame& g) { g.hub().fg = false; }},
        {"fgf cleared", false, [](ScenetextGame& g) { g.hub().fgf = false; }},
        {"fgm cleared", false, [](ScenetextGame& g) { g.hub().fgm = false; }},
        {"input off", false, [](ScenetextGame& g) { g.hub().almove = false; }},
        {"player still gliding", true, [](ScenetextGame& g) { g.player().setPosition({1.5f, 2, -2}); }},
        {"player below-left of the box", false,
         [](ScenetextGame& g) {
             // Cell, target and object are moved together, so the player is properly at rest at
             // (2, 1). What remains to stop the push is that the box at (3, 2) is not in his row.
             g.hub().array2D.set(2, 2, ActCell::Empty);
             g.hub().array2D.set(2, 1, ActCell::Player);
             g.hub().pospl = {2, 1, -2};
             g.player().setPosition(g.hub().pospl);
         }},
    };
    for (const Case& c : cases) {
        ScenetextGame g(level({"#######", "#.....#", "#.@...#", "#.....#", "#######"}, {boxObject("Box", 3, 2)}));
        g.run(1);
        c.prepare(g);
        g.hold("d");
        for (int i = 0; i < 20; ++i) {
            if (c.everyFrame) c.prepare(g);
            g.run(1);
        }
        EXPECT_EQ(g.at(3, 2), ActCell::Box) << c.what;
        EXPECT_EQ(g.at(4, 2), ActCell::Empty) << c.what;
        EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(3, 2, -1))) << c.what;
    }
}

TEST(BoxPushRules, NeverFallsAndWaitsForTheNextPushAfterEachMove) {
    // The box stands over air; "d" held pushes it cell by cell, one push per step of the player.
    ScenetextGame g(level({"#########", "#.@.....#", "#.......#", "#########"}, {boxObject("Box", 3, 2)}));
    g.run(120);
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(3, 2, -1)));
    EXPECT_EQ(g.at(3, 2), ActCell::Box);
    g.hold("d");
    int pushes = 0;
    float last = 3;
    // Four pushes never reach the limit of 10, so all 600 frames run. That leaves ample time with
    // the box against the wall and "d" still down, where a fifth push would show.
    for (int i = 0; i < 600 && pushes < 10; ++i) {
        g.run(1);
        // The box's cell changes when a push starts, not when the glide ends, so each change is
        // one push: 3 to 4, 5, 6 and 7.
        if (boxOf(g).cellX() != int(last)) {
            ++pushes;
            last = float(boxOf(g).cellX());
        }
        // Checked in every frame, because a box or player that is doubled or missing for one frame
        // would not show in the final picture.
        ASSERT_EQ(count(g, ActCell::Box), 1);
        ASSERT_EQ(count(g, ActCell::Player), 1);
    }
    EXPECT_EQ(pushes, 4);   // to the wall and no further
    EXPECT_EQ(g.picture(0, 1, 9, 2), (std::vector<std::string>{"#.....@B#", "#.......#"}));
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(7, 2, -1)));
}

TEST(BoxPushRules, OutcomeDoesNotDependOnFrameOrder) {
    // The first box is pushed against the second and stops there; the player walks round below
    // and back up, and cannot push the second box into the first. Whatever the order of the
    // steps, the same board.
    const std::vector<std::string> pic = {"#########", "#.@.....#", "#.......#", "#########"};
    // Plays one fixed list of inputs and returns the two inner rows. The shuffle is set before the
    // first frame, so it also covers the order in which the objects start.
    auto play = [&](bool shuffle, std::uint32_t seed) {
        ScenetextGame g(level(pic, {boxObject("Box", 3, 2), boxObject("Box2", 5, 2)}));
        if (shuffle) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        // "d" brings the first box to x = 4 against the second at 5, with the player at 3. He goes
        // down, right to x = 7 and up again, then left to 6, where the second box is held by the
        // first.
        for (auto [key, frames] : std::vector<std::pair<const char*, int>>{
                 {"d", 300}, {"s", 150}, {"d", 400}, {"w", 150}, {"a", 300}}) {
            g.hold(key);
            g.run(frames);
            g.release(key);
            // Every leg ends at rest, since a key pressed in the middle of a step would make the
            // next leg depend on where the last one stopped.
            g.settle();
        }
        g.run(60);
        return g.picture(0, 1, 9, 2);
    };
    const auto expected = play(false, 0);
    // The unshuffled run is first checked against the written board; otherwise the seeds could all
    // agree on a wrong result.
    EXPECT_EQ(expected, (std::vector<std::string>{"#...BB@.#", "#.......#"}));
    for (std::uint32_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(play(true, seed), expected) << "seed " << seed;
}

// The box stands two cells from the player and almove is off from the start, so neither a push nor
// the player's input can play a part in the break-up.
TEST(BoxBlast, ABoxAtRestBreaksUpAlsoWithInputOff) {
    ScenetextGame g(level(kRoom, {boxObject("Box", 5, 3)}));
    giveGraph(g, "Box");
    g.hub().almove = false;
    g.run(1);
    g.hub().array2D.set(5, 3, ActCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.at(5, 3), ActCell::Empty);
    // The cell is free one frame after the mark; the animator's state is looked at one frame
    // later.
    g.run(1);
    EXPECT_EQ(g.game().obj("Box").animator->currentStateName(), "boxdestroy");
    // A new mark in the emptied cell is no longer the box's business.
    g.hub().array2D.set(5, 3, ActCell::BlastMark);
    // By now 22 frames have passed since the box took the mark. At 60 frames a second half a
    // second is 30, so the object must still exist here and be gone after 12 more.
    g.run(20);
    EXPECT_EQ(g.at(5, 3), ActCell::BlastMark);
    ASSERT_NE(g.e().find("Box"), nullptr);
    g.run(12);   // 0.5 s after the blast
    EXPECT_EQ(g.e().find("Box"), nullptr);
    EXPECT_EQ(g.e().log().warnings().size(), 0u);
}

// A broken box leaves the board at once while its object remains for half a second. Within that
// time it lies right in the player's way and must not act on his key.
TEST(BoxBlast, ABrokenBoxIsNotPushed) {
    ScenetextGame g(level(kRoom, {boxObject("Box", 4, 3)}));
    giveGraph(g, "Box");
    g.run(1);
    g.hub().array2D.set(4, 3, ActCell::BlastMark);
    g.run(1);
    g.hold("d");
    g.run(1);
    // The cell is free now: the hub walks the player into it; the box does nothing.
    EXPECT_EQ(g.at(5, 3), ActCell::Empty);
    // A push to the right shows "right1" as well, so this value proves only that he walks. The
    // empty cell at (5, 3) and the unmoved object show that the box took no part.
    EXPECT_EQ(g.trueParam(), "right1");
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(4, 3, -1)));
}

TEST(BoxBlast, AMarkOnAGlidingBoxWaitsUntilItArrives) {
    ScenetextGame g(level(kRoom, {boxObject("Box", 4, 3)}));
    giveGraph(g, "Box");
    g.run(1);
    g.hold("d");
    g.run(1);
    g.release("d");
    ASSERT_EQ(g.at(5, 3), ActCell::Box);
    // The box has entered its new cell on the board but its object has just left x = 4. The mark
    // overwrites the Box value there and has to survive until the object catches up.
    g.hub().array2D.set(5, 3, ActCell::BlastMark);
    g.run(20);
    EXPECT_EQ(g.at(5, 3), ActCell::BlastMark);
    EXPECT_EQ(g.game().obj("Box").animator->currentStateName(), "New State");
    // The glide takes about 60 frames, and this brings the total since the push to 81. The
    // break-up is then some 20 frames old, short of the 30 after which the object is removed and
    // could not be asked for its state.
    g.run(60);   // the box arrives after a second at speed 1
    EXPECT_EQ(g.at(5, 3), ActCell::Empty);
    EXPECT_EQ(g.game().obj("Box").animator->currentStateName(), "boxdestroy");
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), at3(5, 3, -1)));
}

TEST(BoxBlast, ABoxStoppedByAKillKeepsItsMark) {
    ScenetextGame g(level(kRoom, {boxObject("Box", 4, 3)}));
    giveGraph(g, "Box");
    g.run(1);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(20);
    // Kills the player about a third of the way into the box's glide. The links to the panels are
    // left empty, as nothing here looks at them.
    killPlayer(&g.hub(), g.game().obj("Box"), {}, {}, nullptr);
    g.hub().array2D.set(5, 3, ActCell::BlastMark);
    // Taken before another frame runs, so even one further frame of gliding would be noticed.
    const sf::Vec3 stopped = g.game().obj("Box").position();
    g.run(120);
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Box").position(), stopped));
    EXPECT_GT(stopped.x, 4.0f);
    EXPECT_LT(stopped.x, 5.0f);
    EXPECT_EQ(g.at(5, 3), ActCell::BlastMark);
    EXPECT_EQ(g.game().obj("Box").animator->currentStateName(), "New State");
    // The player's second half still ends in the box's old cell.
    EXPECT_TRUE(sf::sameSpot(g.player().position(), at3(4, 3, -2)));
}

// Overwrites one link at a time with null. Exactly one warning after more than 120 frames shows
// that the missing link is not reported again in every frame.
TEST(BoxLinks, AMissingLinkIsOneWarningAndNoCrash) {
    struct Case {
        const char* what;
        sf::Json fields;
        // Whether the box enters its cell on the board. That takes the hub but not the player,
        // hence false in the first case and true in the second.
        bool onBoard;
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"no hub", {{"brd", nullptr}}, false, false},
        {"no player", {{"player", nullptr}}, true, false},
        {"no swipe detector: the keys still push", {{"sw", nullptr}}, true, true},
    };
    for (const Case& c : cases) {
        ScenetextGame g(level(kRoom, {boxObject("Box", 4, 3, c.fields)}));
        g.run(1);
        EXPECT_EQ(g.at(4, 3) == ActCell::Box, c.onBoard) << c.what;
        g.hold("d");
        g.run(1);
        g.release("d");
        g.run(120);
        EXPECT_EQ(boxOf(g).cellX() == 5, c.pushed) << c.what;
        EXPECT_EQ(g.e().log().warnings().size(), 1u) << c.what;
    }
}

// Uses the game's own content in place of the fixture's hand-made box: both boxes come from the
// "actbox" template, which must bring the Box behaviour, its links and its animator without any
// help from the scene.
TEST(BoxContent, TheTemplatePlacedInALevelIsPushedAndBreaksUp) {
    auto game = TestGame::withGameContent();
    std::vector<std::string> picture = {"#######", "#.....#", "#.@...#", "#.....#", "#######"};
    game->content.addText("boxtest", resourceOf(picture, 0, 0));
    sf::Json scene = {
        {"name", "boxtest"},
        {"include", {"scenetext_tiles", "scenetext_box"}},
        {"objects",
         {{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
          {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
          {{"name", "Player"}, {"position", {2, 2, -2}}, {"sprite", "player"}, {"animator", "player"}},
          {{"name", "LevManager"},
           {"behaviours",
            {{{"type", "Act1LevManager"},
              {"fields",
               {{"player", "Player"}, {"sw", "Sw"}, {"mcamera", "Main Camera"}, {"edgewall", "edgewall"},
                {"wall", "wall"}, {"backgr", "backgr"}, {"almove", true}, {"speed", 4}}}}}}},
          {{"name", "Box 1"}, {"from", "actbox"}, {"position", {3, 2, -1}}},
          {{"name", "Box 2"}, {"from", "actbox"}, {"position", {3, 1, -1}}}}}};
    game->load(scene, "boxtest", 997);
    game->run(1);
    Act1LevManager& hub = *game->obj("LevManager").get<Act1LevManager>();
    EXPECT_EQ(hub.array2D.get(3, 2), ActCell::Box);
    EXPECT_EQ(hub.array2D.get(3, 1), ActCell::Box);
    game->e().input().keyPress("d");
    game->run(1);
    game->e().input().keyRelease("d");
    game->run(20);
    EXPECT_EQ(hub.array2D.get(4, 2), ActCell::Box);
    // Marks only the lower box. The upper one, already pushed to x = 4, must outlive the blast,
    // which the last line checks.
    hub.array2D.set(3, 1, ActCell::BlastMark);
    game->run(2);
    EXPECT_EQ(game->obj("Box 2").animator->currentStateName(), "boxdestroy");
    // Longer than the 30 frames between a blast and the removal of the object.
    game->run(40);
    EXPECT_EQ(game->e().find("Box 2"), nullptr);
    EXPECT_EQ(hub.array2D.get(3, 1), ActCell::Empty);
    EXPECT_NE(game->e().find("Box 1"), nullptr);
}

}  // namespace
}  // namespace stonefall::testing
