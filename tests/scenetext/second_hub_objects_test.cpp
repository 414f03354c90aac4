/*
 * Drives small levels frame by frame to check how a lever, its gates, the start object and a web
 * act on the shared hub. A pull flips the lever's fff, clears its swf until the pull is over and
 * turns almove off. The gates follow those two flags and write or clear 501 in the hub's cells,
 * while their sprites catch up later. The usual scene has the player at (6, 30) and the lever at
 * (7, 30), and runs one frame before a key is sent so that the objects have put their codes on the
 * board.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/pause_flag.hpp"
#include "support/second_hub_objects_fixture.hpp"

namespace stonefall::testing {
namespace {

using namespace second_hub_objects;

// --- Lever and gate --------------------------------------------------------------------------

TEST(Level2Lever, APullTurnsInputOffShowsBothPosesAndClosesItsGates) {
    // The pull lasts 0.4 s and a gate's movement 0.5 s, both counted from the same tap. The checks
    // below therefore fall at different points: right after the tap, at about 0.2 s, just short of
    // 0.4 s, at the end of the pull and past 0.5 s. Two gates show that one lever drives more than
    // one.
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate A", 8, 30), gate("Gate B", 8, 31)}});
    g.run(1);
    EXPECT_EQ(g.at(7, 30), 88);
    EXPECT_EQ(g.at(8, 30), 0);
    EXPECT_EQ(g.sprite("Gate A"), "gateOpen");
    ASSERT_TRUE(g.hub().almove);

    g.tap("d");
    EXPECT_FALSE(g.lever().swf);
    EXPECT_FALSE(g.lever().fff);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_EQ(g.trueParams(), "pmr1");
    EXPECT_EQ(g.sprite("Lever"), "leverPulled");
    g.run(1);   // the gates see the pull at the latest one frame after it began
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.at(8, 31), 501);
    EXPECT_EQ(g.sprite("Gate A"), "gateMoving");
    // The player did not step into the lever.
    EXPECT_EQ(g.hub().pospl.x, 6.0f);

    g.runFor(0.2f);
    EXPECT_EQ(g.trueParams(), "pmr2");
    EXPECT_EQ(g.sprite("Lever"), "lever");
    EXPECT_FALSE(g.hub().almove);
    EXPECT_EQ(g.sprite("Gate B"), "gateMoving");

    // 0.2 s and 0.15 s make about 0.35 s, still inside the 0.4 s pull, so swf must be false.
    // untilPullEnds then finds the end itself, and the test need not rely on an exact frame.
    g.runFor(0.15f);
    EXPECT_FALSE(g.lever().swf);
    g.untilPullEnds();
    EXPECT_TRUE(g.lever().swf);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_EQ(g.trueParams(), "right2");
    EXPECT_EQ(g.sprite("Gate A"), "gateMoving");   // 0.5 s from the start of the pull

    g.runFor(0.15f);
    EXPECT_EQ(g.sprite("Gate A"), "gateClosed");
    EXPECT_EQ(g.sprite("Gate B"), "gateClosed");
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.warnings(), 0) << g.allWarnings();
}

TEST(Level2Lever, ASecondPullOpensTheGatesAgain) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.tap("d");
    g.runFor(0.7f);
    ASSERT_EQ(g.at(8, 30), 501);
    g.tap("d");
    EXPECT_TRUE(g.lever().fff);
    g.run(1);
    EXPECT_EQ(g.at(8, 30), 0);
    EXPECT_EQ(g.sprite("Gate"), "gateMoving");
    g.runFor(0.7f);
    EXPECT_EQ(g.sprite("Gate"), "gateOpen");
    EXPECT_EQ(g.at(8, 30), 0);
    EXPECT_TRUE(g.hub().almove);
}

TEST(Level2Lever, InputHeldDuringAPullFlipsTheFlagOnce) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.hold("d");
    // The key is let go at 0.35 s, before the 0.4 s pull ends. Held past that end it would start a
    // second pull and turn fff back to true, so the false below stands for a single flip.
    g.runFor(0.35f);
    g.release("d");
    g.runFor(0.7f);
    EXPECT_FALSE(g.lever().fff);
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.sprite("Gate"), "gateClosed");
}

TEST(Level2Lever, HeldOnAPullRepeatsOnlyOnceEachEnds) {
    // 0.4 s a pull: holding the key for 1.0 s makes three pulls (at 0, 0.4+ and 0.8+).
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    int pulls = 0;
    bool wasIdle = true;
    g.hold("d");
    for (int i = 0; i < 60; ++i) {
        g.run(1);
        // A pull is counted on the frame where swf falls from true to false, so wasIdle may be
        // updated only after this test. Three pulls take fff from true to false, true and false
        // again, which is why the gate ends up closed.
        if (wasIdle && !g.lever().swf) ++pulls;
        wasIdle = g.lever().swf;
    }
    g.release("d");
    EXPECT_EQ(pulls, 3);
    g.runFor(1.0f);
    EXPECT_FALSE(g.lever().fff);
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.sprite("Gate"), "gateClosed");
}

struct NoPullCase {
    const char* what;
    std::vector<std::string> picture;
    sf::Vec3 leverAt;
    const char* key;
};

// Only a player at rest on the lever's left pulls it; the other sides do nothing.
TEST(Level2Lever, IsPulledOnlyFromItsLeft) {
    // Both the cell and the direction have to match. In the last case the lever stands in its
    // usual place and only the key is wrong; in the one before, the key is right but the lever is
    // one row too high.
    const std::vector<NoPullCase> cases = {
        {"player to the right pressing a", kBesideLever, {5, 30, -1}, "a"},
        {"player below pressing w", kBesideLever, {6, 31, -1}, "w"},
        {"player above pressing s", {"x.....x", "x..@..x", "x.....x", "xxxxxxx"}, {6, 29, -1}, "s"},
        {"lever up to the right", kBesideLever, {7, 31, -1}, "d"},
        {"pressing another key", kBesideLever, {7, 30, -1}, "a"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> pic = c.picture;
        Game g({pic, {lever(c.leverAt), gate("Gate", 4, 31)}});
        g.run(1);
        g.hold(c.key);
        g.runFor(0.5f);
        g.release(c.key);
        g.runFor(0.5f);
        EXPECT_TRUE(g.lever().fff) << c.what;
        EXPECT_TRUE(g.lever().swf) << c.what;
        EXPECT_EQ(g.at(4, 31), 0) << c.what;
        EXPECT_EQ(g.param("pmr1"), false) << c.what;
    }
}

TEST(Level2Lever, AMovingPlayerDoesNotPull) {
    // The player at (5, 30) walks right to (6, 30); while he glides the lever ignores "d".
    Game g({{"x.....x", "x.@...x", "xxxxxxx"}, sf::Json::array({lever({7, 30, -1})})});
    g.run(1);
    // He starts at his fixed (6, 30), so move him left first.
    g.hub().setCell(6, 30, ActCell::Empty);
    g.hub().setCell(5, 30, ActCell::Player);
    // Moving him by hand takes writes that must agree: the two cell codes, the hub's target pospl
    // and the object's own position. With the object left at (6, 30) he would already be gliding
    // before the key goes down.
    g.hub().pospl = {5, 30, -1};
    g.obj("Player").setPosition({5, 30, -1});
    g.hold("d");
    g.run(1);
    // The step has begun: the player is not at rest, his new cell is next to the lever.
    ASSERT_FALSE(g.hub().playerAtRest());
    bool pulledWhileMoving = false;
    for (int i = 0; i < 60 && !g.hub().playerAtRest(); ++i) {
        g.run(1);
        // Rest is checked again after the frame because he may arrive during it, and from then on
        // a pull is allowed. Only one seen while he is still gliding counts against the lever.
        if (!g.hub().playerAtRest() && !g.lever().swf) pulledWhileMoving = true;
    }
    EXPECT_FALSE(pulledWhileMoving);
    g.release("d");
}

TEST(Level2Lever, TheSwipePullsToo) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.obj("Sw").get<Sw>()->dir = KeypadDir::Right;
    g.run(1);
    g.obj("Sw").get<Sw>()->dir = KeypadDir::None;
    EXPECT_FALSE(g.lever().fff);
    g.runFor(0.6f);
    EXPECT_EQ(g.at(8, 30), 501);
}

TEST(Level2Lever, APullWhilePausedWaitsForTheGameToResume) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    pauseFlag(g) = true;
    // With the time scale at 0 the tap is still read: the pull starts and the gate closes its
    // cell, but the 0.4 s do not pass. After 120 frames the lever still shows pmr1, and it takes
    // game time at scale 1 to end the pull.
    g.e().setTimeScale(0);
    g.tap("d");
    EXPECT_FALSE(g.lever().swf);
    EXPECT_FALSE(g.lever().fff);
    g.run(120);
    EXPECT_FALSE(g.lever().swf);
    EXPECT_EQ(g.trueParams(), "pmr1");
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.sprite("Gate"), "gateMoving");
    pauseFlag(g) = false;
    g.e().setTimeScale(1);
    g.runFor(0.5f);
    EXPECT_TRUE(g.lever().swf);
    EXPECT_TRUE(g.hub().almove);
}

// A gate never writes over another code: it closes only over air and opens only itself.
TEST(Level2Gate, LeavesAnOccupiedCellToItsOccupant) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30), gate("Free", 8, 31)}});
    g.run(1);
    g.hub().setCell(8, 30, ActCell::Stone);
    g.tap("d");
    g.runFor(0.7f);
    EXPECT_EQ(g.at(8, 30), 4);
    EXPECT_EQ(g.sprite("Gate"), "gateOpen");
    EXPECT_EQ(g.at(8, 31), 501);
    EXPECT_EQ(g.sprite("Free"), "gateClosed");
    // Opening: the freed gate opens, and a code that is no closed gate stays.
    g.tap("d");
    g.runFor(0.7f);
    EXPECT_EQ(g.at(8, 30), 4);
    EXPECT_EQ(g.at(8, 31), 0);
    EXPECT_EQ(g.sprite("Free"), "gateOpen");
}

// A closing held up by an occupant is finished once the cell is free, so the next pull opens
// the gate with its lever and it never runs a pull out of step.
TEST(Level2Gate, AHeldUpClosingEndsWhenItsCellFreesAfterThePull) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.hub().setCell(8, 30, ActCell::Stone);
    g.tap("d");
    g.runFor(0.7f);
    ASSERT_FALSE(g.lever().fff);
    EXPECT_EQ(g.at(8, 30), 4);
    g.hub().setCell(8, 30, ActCell::Empty);   // the stone moves on
    g.run(1);
    EXPECT_EQ(g.at(8, 30), 501);
    EXPECT_EQ(g.sprite("Gate"), "gateClosed");
    // The next pull opens it, in step with its lever.
    g.tap("d");
    g.runFor(0.7f);
    EXPECT_TRUE(g.lever().fff);
    EXPECT_EQ(g.at(8, 30), 0);
    EXPECT_EQ(g.sprite("Gate"), "gateOpen");
}

TEST(Level2Gate, ClosesWhenItsCellFreesUpDuringThePull) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.hub().setCell(8, 30, ActCell::Stone);
    g.tap("d");
    // At 0.1 s the pull has about 0.3 s left. The gate goes on looking at its cell in that time,
    // so it closes soon after the stone is gone instead of giving up after its first look.
    g.runFor(0.1f);
    EXPECT_EQ(g.at(8, 30), 4);
    g.hub().setCell(8, 30, ActCell::Empty);
    g.runFor(0.1f);
    EXPECT_EQ(g.at(8, 30), 501);
    g.runFor(0.5f);
    EXPECT_EQ(g.sprite("Gate"), "gateClosed");
}

TEST(Level2Gate, IgnoresTheFlagBetweenPulls) {
    Game g({kBesideLever, {lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    g.lever().fff = false;
    g.runFor(0.5f);
    EXPECT_EQ(g.at(8, 30), 0);
    EXPECT_EQ(g.sprite("Gate"), "gateOpen");
}

TEST(Level2Gate, APullEndsTheSameInEveryFrameOrder) {
    for (std::uint32_t seed : {1u, 2u, 3u, 11u, 29u}) {
        // The seed shuffles the order of the per-frame steps, so a gate may run before or after
        // the lever in the frame of the tap. The results are compared only once the pull is over,
        // and again 0.3 s later when the gates' 0.5 s have passed too, so a difference of one
        // frame cannot matter.
        Scene s{kBesideLever,
                {gate("Gate A", 8, 30), lever({7, 30, -1}), gate("Gate B", 8, 31), kStartObject},
                true,
                seed};
        Game g(s);
        g.run(1);
        EXPECT_FALSE(g.hub().almove) << seed;
        g.tap("d");
        g.runFor(0.3f);
        g.untilPullEnds();
        EXPECT_EQ(g.trueParams(), "right2") << seed;
        g.runFor(0.3f);
        EXPECT_EQ(g.at(8, 30), 501) << seed;
        EXPECT_EQ(g.at(8, 31), 501) << seed;
        EXPECT_EQ(g.sprite("Gate A"), "gateClosed") << seed;
        EXPECT_EQ(g.sprite("Gate B"), "gateClosed") << seed;
        EXPECT_TRUE(g.hub().almove) << seed;
    }
}

// --- Start object ----------------------------------------------------------------------------

TEST(Level2Start, InputStaysOffUntilTheFirstPullEnds) {
    // The start object turns almove off, which stops walking but not the lever: "a" moves nobody,
    // yet "d" begins a pull. The end of that pull turns walking on, so almove is still false after
    // 0.2 s and true after 0.5 s.
    Game g({kBesideLever, {kStartObject, lever({7, 30, -1}), gate("Gate", 8, 30)}});
    g.run(1);
    EXPECT_FALSE(g.hub().almove);
    g.hold("a");
    g.runFor(0.5f);
    g.release("a");
    EXPECT_EQ(g.hub().pospl.x, 6.0f);   // no step while input is off
    g.tap("d");
    g.runFor(0.2f);
    EXPECT_FALSE(g.hub().almove);
    g.runFor(0.3f);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_FALSE(g.lever().fff);
    EXPECT_EQ(g.at(8, 30), 501);
    g.hold("a");
    g.runFor(0.5f);
    g.release("a");
    EXPECT_LT(g.hub().pospl.x, 6.0f);
}

TEST(Level2Start, APullGivesNoInputBackToADeadPlayer) {
    Game g({kBesideLever, sf::Json::array({lever({7, 30, -1})})});
    g.run(1);
    g.tap("d");
    // He dies after the pull has begun. The pull still runs out and swf returns to true, but its
    // end must leave almove off.
    g.hub().dead = true;
    g.runFor(0.6f);
    EXPECT_TRUE(g.lever().swf);
    EXPECT_FALSE(g.hub().almove);
}

// --- Web -------------------------------------------------------------------------------------

TEST(Level2Web, TearsOnceWhenThePlayerWalksInAndGoesAfterHalfItsSound) {
    Game g({kBesideLever, sf::Json::array({web(7, 30, 1.0f)})});
    g.run(1);
    EXPECT_EQ(g.at(7, 30), 8);
    g.hold("d");
    // He steps into the web and stays: holding "d" further runs into the wall at (9, 30)...
    // the web cell is entered after the step's first half.
    int frames = 0;
    while (g.at(7, 30) != 3 && frames < 120) g.run(1), ++frames;
    g.release("d");
    ASSERT_EQ(g.at(7, 30), 3);
    // Tearing goes in stages. One frame after the player's code is in the cell the web no longer
    // counts as present, one frame later its animation shows, and the object itself stays for a
    // while longer. Its removal must leave the cell alone, since that now holds the player's 3.
    g.run(1);
    ASSERT_NE(g.e().find("Web"), nullptr);
    EXPECT_FALSE(g.obj("Web").get<WebDestroy>()->present());
    g.run(1);
    EXPECT_EQ(g.obj("Web").animator->currentStateName(), "webdestroy");
    // The two waits of 0.3 s lie on either side of 0.5 s, half of the 1.0 given to the web above.
    g.runFor(0.3f);
    const auto plays = g.e().sound().plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0], "Web once webtear");
    ASSERT_NE(g.e().find("Web"), nullptr);
    g.runFor(0.3f);
    EXPECT_EQ(g.e().find("Web"), nullptr);
    EXPECT_EQ(g.at(7, 30), 3);   // the player's code stays
    EXPECT_EQ(g.e().sound().plays().size(), 1u);
}

// --- Missing links ---------------------------------------------------------------------------

TEST(Level2Objects, MissingLinksSkipWithOneWarningEach) {
    // The lever has no brd, the gate no SWitch, and the last two objects have no fields at all.
    // Four warnings after a whole second of frames mean that each object complains once and not on
    // every frame. The tap can pull nothing, so almove stays on and the gate's cell stays 0.
    Game g({kBesideLever,
            {lever({7, 30, -1}, {{"brd", nullptr}}),
             gate("Gate", 8, 30, {{"SWitch", nullptr}}),
             {{"name", "Begin"}, {"behaviours", {{{"type", "PlayerBegin2csd1"}}}}},
             {{"name", "Web"}, {"position", {5, 30, -1}}, {"behaviours", {{{"type", "WebDestroy"}}}}}}});
    g.tap("d");
    g.runFor(1.0f);
    EXPECT_EQ(g.warnings(), 4) << g.allWarnings();
    EXPECT_TRUE(g.hub().almove);
    EXPECT_EQ(g.at(8, 30), 0);
}

// --- The sample level ------------------------------------------------------------------------

TEST(Level2Sample, TheWebTearsAndTheLeverShutsItsGateColumn) {
    auto game = TestGame::withGameContent();
    game->e().loadSceneNow("secondhub");
    game->run(1);
    Level2Manager& hub = *game->obj("LevManager").get<Level2Manager>();
    // Holds a key until the hub's target is in the wanted cell, then waits until he is at rest and
    // fg, fgf and fgm are all true. pospl moves in half steps and int() cuts the fraction, so on
    // the way right 8.5 still counts as 8 and the key stays down until 9. The frame limits end the
    // loops if he gets stuck.
    auto walk = [&](const char* key, int x, int y) {
        game->e().input().keyPress(key);
        for (int i = 0; i < 600 && !(int(hub.pospl.x) == x && int(hub.pospl.y) == y); ++i) game->run(1);
        game->e().input().keyRelease(key);
        for (int i = 0; i < 120 && !(hub.playerAtRest() && hub.fg && hub.fgf && hub.fgm); ++i) game->run(1);
    };
    EXPECT_EQ(hub.cellAt(10, 32), ActCell::Lever);
    // The way to (9, 30) leads through the web, and the 40 frames after it give the web time to
    // go. From (9, 32) he is directly left of the lever at (10, 32), the side from which it can be
    // pulled.
    walk("d", 9, 30);
    game->run(40);
    EXPECT_EQ(game->e().find("Web"), nullptr);
    walk("w", 9, 32);
    ASSERT_EQ(hub.cellAt(9, 32), ActCell::Player);
    game->e().input().keyPress("d");
    game->run(1);
    game->e().input().keyRelease("d");
    game->run(45);
    for (int y = 30; y <= 33; ++y) EXPECT_EQ(hub.cellAt(11, y), ActCell::ClosedGate) << y;
    EXPECT_EQ(game->obj("Gate 1").sprite->sprite, "gateClosed");
    EXPECT_TRUE(hub.almove);
    EXPECT_TRUE(game->e().log().warnings().empty());
}

}  // namespace
}  // namespace stonefall::testing
