/*
 * Checks the lever and the gates it works: a pull from the left locks the player's input, shows
 * the pulling figure in his place and orders the gates to open or shut, and the end of the
 * animation gives everything back. The lever and the gates meet on the board, where a gate's cell
 * holds the order or the code for shut or open. Tests build the level with leverLevel(), add the
 * animation graphs with animate() before the first frame, and then run frames, often until the
 * lever's swf is true again. swf is true while the lever is idle and false during a pull.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/lever.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"
#include "support/pause_flag.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

bool runUntil(ScenetextGame& g, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        // The condition is tested before a frame is run, so a state that already holds costs no
        // frame.
        if (done()) return true;
        g.run(1);
    }
    return done();
}

void giveGraph(ScenetextGame& g, const std::string& objName, const std::string& graph) {
    // The content holds one copy of a graph and both gates share it, so it is loaded only on the
    // first request within a game.
    if (!g.game().content.graph(graph))
        g.game().content.addGraph(sf::parseGraph(
            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR "/animators/") + graph + ".json"), graph + ".json"));
    g.game().obj(objName).animator.emplace(g.game().content.graph(graph));
}

// A room with the player at (1, 1), the lever at (2, 1) and a column of two gates at (4, 1)
// and (4, 2); `picture` may put the player elsewhere.
const std::vector<std::string> kRoom = {
    "#######",
    "#.....#",
    "#.....#",
    "#@....#",
    "#######",
};

ScenetextLevel leverLevel(const std::vector<std::string>& picture = kRoom, sf::Json leverFields = sf::Json::object()) {
    ScenetextLevel l;
    l.picture = picture;
    sf::Json f = {{"brd", "Hub"}, {"sw", "Sw"}, {"playerSw", "Figure"}, {"swdw", {"Gate1", "Gate2"}},
                  {"aud", "leverpull"}};
    // Given fields replace the defaults of the same name or are added to them; a null value cuts a
    // link. The lever must stay the first object in the list, because a test moves it through
    // objects[0].
    for (auto it = leverFields.begin(); it != leverFields.end(); ++it) f[it.key()] = it.value();
    l.objects.push_back({{"name", "Lever"}, {"position", {2, 1, -1}}, {"sprite", "lever"}, {"sound", sf::Json::object()},
                         {"behaviours", {{{"type", "SWScript"}, {"fields", f}}}}});
    l.objects.push_back({{"name", "Figure"}, {"position", {1, 1, 1}}, {"sprite", "player"}});
    for (int i = 1; i <= 2; ++i)
        l.objects.push_back(
            {{"name", "Gate" + std::to_string(i)},
             {"position", {4, i, -1}},
             {"sprite", "gateClosed"},
             {"behaviours",
              {{{"type", "SWDaugter"}, {"fields", {{"brd", "Hub"}, {"swup", "gateClosed"}, {"swdown", "gateOpen"}}}}}}});
    return l;
}

void animate(ScenetextGame& g) {
    giveGraph(g, "Lever", "lever");
    giveGraph(g, "Figure", "leverfigure");
    giveGraph(g, "Gate1", "gate");
    giveGraph(g, "Gate2", "gate");
}

SWScript& leverOf(ScenetextGame& g) { return *g.game().obj("Lever").get<SWScript>(); }

bool playerShown(ScenetextGame& g) { return g.player().sprite->enabled; }

int pullSounds(ScenetextGame& g) {
    int n = 0;
    for (const auto& p : g.e().sound().plays())
        if (p.find("leverpull") != std::string::npos) ++n;
    return n;
}

// Holds "d" for one frame, then runs until the lever is idle again.
bool pullAndWait(ScenetextGame& g) {
    g.hold("d");
    g.run(1);
    g.release("d");
    // Read before waiting: once the wait is over swf is true again, whether or not a pull ever
    // began. The wait stands first in the return so that it is not skipped.
    const bool began = !leverOf(g).swf;
    return runUntil(g, [&] { return leverOf(g).swf; }) && began;
}

TEST(Lever, APullOpensTheGatesAndTheNextShutsThem) {
    for (std::uint32_t seed : {0u, 3u, 11u}) {
        ScenetextGame g(leverLevel());
        animate(g);
        // Seed 0 keeps the engine's own order; the others shuffle which object updates first, so
        // the outcome may not rest on the lever running before its gates.
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(2);
        EXPECT_EQ(g.at(2, 1), ActCell::Lever);
        EXPECT_EQ(g.at(4, 1), ActCell::ShutGate) << seed;
        EXPECT_EQ(g.at(4, 2), ActCell::ShutGate);

        g.hold("d");
        g.run(1);
        g.release("d");
        const SWScript& lever = leverOf(g);
        EXPECT_FALSE(lever.swf);
        EXPECT_FALSE(g.hub().almove);
        EXPECT_FALSE(playerShown(g));
        EXPECT_FLOAT_EQ(g.game().obj("Figure").position().z, SWScript::kFigureShown);
        EXPECT_EQ(pullSounds(g), 1);
        // The gates get one more frame because they may have had their turn before the lever gave
        // the order in the frame of the pull.
        g.run(1);
        EXPECT_EQ(g.at(4, 1), ActCell::Empty) << seed;
        EXPECT_EQ(g.at(4, 2), ActCell::Empty);
        EXPECT_EQ(g.game().obj("Gate1").sprite->sprite, "gateOpen");
        ASSERT_TRUE(runUntil(g, [&] { return lever.swf; }));
        EXPECT_TRUE(g.hub().almove);
        EXPECT_TRUE(playerShown(g));
        EXPECT_FLOAT_EQ(g.game().obj("Figure").position().z, SWScript::kFigureHidden);
        EXPECT_FALSE(lever.iswerh);
        // The gates stay open while nothing pulls.
        g.run(60);
        EXPECT_EQ(g.at(4, 1), ActCell::Empty);
        EXPECT_EQ(pullSounds(g), 1);

        // The second pull works the other way: the gates shut and iswerh changes back to true. fff
        // is still true after both.
        ASSERT_TRUE(pullAndWait(g));
        EXPECT_EQ(g.at(4, 1), ActCell::ShutGate) << seed;
        EXPECT_EQ(g.at(4, 2), ActCell::ShutGate);
        EXPECT_EQ(g.game().obj("Gate2").sprite->sprite, "gateClosed");
        EXPECT_TRUE(lever.iswerh);
        EXPECT_TRUE(g.hub().almove);
        EXPECT_EQ(pullSounds(g), 2);
        EXPECT_TRUE(lever.fff);
    }
}

TEST(Lever, ASwipeRightPullsItButOnlyFromItsLeft) {
    ScenetextGame g(leverLevel());
    animate(g);
    g.run(1);
    // The swipe is set for a single frame and then cleared by hand, so that it does not start
    // another pull.
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Right;
    g.run(1);
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::None;
    EXPECT_FALSE(leverOf(g).swf);

    // Right of, above and below the lever nothing is pulled.
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"right of it", {"#######", "#.....#", "#.....#", "#..@..#", "#######"}, "a"},
        {"above it", {"#######", "#.....#", "#.@...#", "#.....#", "#######"}, "s"},
        {"below it", {"#######", "#.....#", "#.x...#", "#.....#", "#.@...#", "#######"}, "w"},
    };
    for (const Case& c : cases) {
        ScenetextLevel l = leverLevel(c.picture);
        // In this taller picture the player stands at (2, 1), so the lever is moved up to (2, 2)
        // to be directly above him.
        if (std::string(c.what) == "below it") l.objects[0]["position"] = {2, 2, -1};
        ScenetextGame h(l);
        animate(h);
        h.run(1);
        // He first pushes towards the lever, then presses "d", the key that does pull it from the
        // left side. Neither may start a pull from here.
        for (const char* key : {c.key, "d"}) {
            h.hold(key);
            h.run(5);
            h.release(key);
        }
        EXPECT_TRUE(leverOf(h).swf) << c.what;
        EXPECT_EQ(h.at(4, 1), ActCell::ShutGate) << c.what;
    }
}

TEST(Lever, ALiveThingInAGateCellRefusesThePullBeamsAndWindGiveWay) {
    struct Case {
        ActCell occupant;
        bool refused;
    };
    const std::vector<Case> cases = {
        {ActCell::Diamond, true},     {ActCell::Stone, true},      {ActCell::Mine, true},
        {ActCell::Box, true},         {ActCell::Enemy, true},      {ActCell::TeleportIn, true},
        {ActCell::TeleportOut, true}, {ActCell::PushedStone, true}, {ActCell::FallingMine, true},
        {ActCell::Player, true},      {ActCell::WindMachine, true}, {ActCell::BeamDown, false},
        {ActCell::Wind, false},       {ActCell::BeamRight, false},
    };
    for (const Case& c : cases) {
        ScenetextGame g(leverLevel());
        animate(g);
        g.run(1);
        // The first pull opens both gates and plays the first sound. The occupant is then put into
        // the upper gate's cell, so the pull under test is one that would shut them.
        ASSERT_TRUE(pullAndWait(g));   // open
        g.hub().array2D.set(4, 2, c.occupant);
        g.hold("d");
        g.run(1);
        g.release("d");
        const auto what = static_cast<int>(c.occupant);
        // A refused pull leaves no trace: the lever stays idle, the player keeps control and the
        // sound count remains at 1.
        EXPECT_EQ(leverOf(g).swf, c.refused) << what;
        EXPECT_EQ(g.hub().almove, c.refused) << what;
        EXPECT_EQ(pullSounds(g), c.refused ? 1 : 2) << what;
        g.run(120);
        EXPECT_EQ(g.at(4, 2), c.refused ? c.occupant : ActCell::ShutGate) << what;
        // One blocked cell holds back both gates: the lower one stays open too, although its own
        // cell is free.
        EXPECT_EQ(g.at(4, 1), c.refused ? ActCell::Empty : ActCell::ShutGate) << what;
        if (!c.refused) continue;
        // Once the cell is free again the lever works.
        g.hub().array2D.set(4, 2, ActCell::Empty);
        ASSERT_TRUE(pullAndWait(g)) << what;
        EXPECT_EQ(g.at(4, 2), ActCell::ShutGate) << what;
    }
}

TEST(Lever, PulledWhilePausedItWaitsForTimeToRun) {
    ScenetextGame g(leverLevel());
    animate(g);
    g.run(1);
    pauseFlag(g) = true;
    g.e().setTimeScale(0);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(120);
    // With time stopped the pull has begun but cannot end, so swf stays false through 120 frames.
    EXPECT_FALSE(leverOf(g).swf);
    EXPECT_EQ(g.at(4, 1), ActCell::Empty);   // the order is carried out; the animations wait
    g.e().setTimeScale(1);
    pauseFlag(g) = false;
    ASSERT_TRUE(runUntil(g, [&] { return leverOf(g).swf; }));
    EXPECT_TRUE(g.hub().almove);
}

TEST(Lever, AKillDuringAPullIsNotUndoneByItsEnd) {
    ScenetextGame g(leverLevel());
    animate(g);
    g.run(1);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.hub().dead = true;   // as every kill leaves it
    ASSERT_TRUE(runUntil(g, [&] { return leverOf(g).swf; }));
    // The end of a pull normally sets almove again. With dead set during the pull it must not, or
    // a killed player could walk on.
    EXPECT_FALSE(g.hub().almove);
}

TEST(Lever, WithNoHubItWarnsOnceAndKeepsItsFlags) {
    // A null brd leaves the lever without a board, and fff starts as false to show that it is not
    // touched. Thirty frames with the key held still give one warning, not one a frame.
    ScenetextGame g(leverLevel(kRoom, {{"brd", nullptr}, {"fff", false}}));
    animate(g);
    g.hold("d");
    g.run(30);
    int warnings = 0;
    for (const auto& w : g.e().log().warnings())
        if (w.find("SWScript") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(leverOf(g).swf);
    EXPECT_FALSE(leverOf(g).fff);
}

TEST(Gate, AnOrderWrittenWhileItMovesWaitsForTheEndOfItsAnimation) {
    ScenetextGame g(leverLevel());
    animate(g);
    g.run(2);   // the first frame's closing is under way
    SWDaugter& gate = *g.game().obj("Gate1").get<SWDaugter>();
    // The flag is cleared by hand and the order is written straight into the gate's cell, without
    // a pull from the lever.
    gate.df = false;   // as while it moves
    g.hub().array2D.set(4, 1, ActCell::GateOpenMark);
    g.run(10);
    EXPECT_EQ(g.at(4, 1), ActCell::GateOpenMark);   // the order blocks meanwhile
    // The mark has to turn into Empty by itself: no further order is given after the one above.
    ASSERT_TRUE(runUntil(g, [&] { return g.at(4, 1) == ActCell::Empty; }, 60));
    // Carried out only once the closing had reached its end.
    EXPECT_GE(g.e().time(), 0.5f);
}

}  // namespace
}  // namespace stonefall::testing
