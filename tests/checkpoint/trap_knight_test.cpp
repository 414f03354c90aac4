// The spike trap and the knight: the trap kills a player who comes to rest in it, answers an
// enemy's mark and is destroyed by a stone standing on it; the knight blocks the way until a
// stone on its head or a spike beside its lower half kills it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkpoint/knight.hpp"
#include "checkpoint/spike_trap.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

// The tests turn seconds into frames with int(seconds / kDt). The cast drops the fraction, so a
// count may fall one frame short of the exact figure; checks against a timed event need a margin
// on both sides.
constexpr float kDt = 1.0f / 60.0f;

// 'k' and 'm' show the knight's lower half and an enemy's trap mark in board pictures.
CheckpointLevel level(Picture picture, sf::Json objects = sf::Json::array()) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    // The "falling" group goes in with the trap and knight because several tests need real stones
    // that drop by themselves.
    l.include = {"trap_knight", "falling"};
    l.hubFields = {{"szhip", "szhip"}, {"richar", "richar"}, {"stone", "stone"}};
    // Objects given here come on top of what the picture shows and bring no cell code with them. A
    // test that places a trap or knight this way, without its character in the picture, writes the
    // code into the board by hand.
    l.objects = std::move(objects);
    l.legend['k'] = "63";
    l.legend['m'] = "68";
    return l;
}

// Leaves out objects whose removal is already pending, so something destroyed counts as gone even
// while it is still in the engine's list. The pointers belong to the engine and must not be used
// once their object has been removed.
template <class T>
std::vector<T*> live(CheckpointGame& g) {
    std::vector<T*> out;
    for (const auto& o : g.e().objects())
        if (auto* b = o->get<T>(); b && !o->removalPending()) out.push_back(b);
    return out;
}

// Matches on part of the text and returns a count, so a test can tell a warning given once from
// one repeated frame after frame.
int warningsWith(CheckpointGame& g, const std::string& part) {
    const auto& w = g.e().log().warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

// Unlike the warning count, this compares the whole text: "show LosePanel" does not match a longer
// entry that merely contains it.
int eventsOf(CheckpointGame& g, const std::string& kind, const std::string& text) {
    auto t = g.e().events().texts(kind);
    return int(std::count(t.begin(), t.end(), text));
}

// An object without an animator gives an empty string, so a state comparison fails as an ordinary
// expectation and does not dereference null.
std::string stateOf(sf::SceneObject& o) { return o.animator ? o.animator->currentStateName() : ""; }

// ---- the spike trap ------------------------------------------------------------------------------

struct TrapStep {
    const char* name;
    Picture picture;
    const char* key;
    bool blinking;   // struck shortly before, on his last life
    // The animation state the hub must be in once the trap has killed him.
    const char* death;
};

// Every picture has the trap at (2, 1), counting rows from the bottom with y = 0, so the test can
// check that one cell whatever the direction. The step down has no side of its own and expects the
// right-hand death.
const TrapStep kTrapSteps[] = {
    {"step right", {"#####", "#...#", "#@^.#", "#####"}, "d", false, "DieEnemyRight"},
    {"step left", {"#####", "#...#", "#.^@#", "#####"}, "a", false, "DieEnemyLeft"},
    {"step down", {"#####", "#.@.#", "#.^.#", "#####"}, "s", false, "DieEnemyRight"},
    {"blinking, one life left", {"#####", "#...#", "#@^.#", "#####"}, "d", true, "DieEnemyRight"},
};

// Runs one step into the trap and notes two frame numbers: the first at which the player is at
// rest and the first at which he is dead. The death must fall on the arrival frame or the one
// after it, which rules out both a kill in mid-glide and a trap that lets him stand there.
TEST(SpikeTrap, KillsThePlayerOnceHisStepIntoItEnds) {
    for (const TrapStep& c : kTrapSteps) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture));
        g.run(2);
        plrScrpt& hub = g.hub();
        if (c.blinking) {
            hub.mig = true;
            // The blink is dated to the present moment, as if the blow had only just landed, so
            // this case shows that a fresh blink gives no protection from the trap.
            hub.pressedSpaceTime = g.e().time();
            hub.life = 1;
        }
        // Read after the set-up above, so the blinking case compares against 1 and not against the
        // life he started with.
        const int lives = hub.life;
        // The key is down for a single frame, enough to start one step. The check that follows
        // proves he is on his way, since otherwise an arrival found by the loop would mean
        // nothing.
        g.hold(c.key);
        g.run(1);
        g.release(c.key);
        ASSERT_FALSE(hub.atRest()) << "the step did not start";
        // Both stay at -1 until seen. If he never arrives, the assertion after the loop stops the
        // case; if he never dies, death remains -1 and fails the comparison with arrival.
        int arrival = -1, death = -1;
        for (int f = 1; f <= 60 && death < 0; ++f) {
            g.run(1);
            if (arrival < 0 && hub.atRest()) arrival = f;
            if (hub.dead) death = f;
        }
        ASSERT_GT(arrival, 0);
        EXPECT_GE(death, arrival) << "he died while still gliding in";
        EXPECT_LE(death, arrival + 1) << "he lived on at rest in the trap";
        EXPECT_FALSE(hub.almove);
        EXPECT_EQ(hub.anim->currentStateName(), c.death);
        EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
        EXPECT_EQ(hub.life, lives) << "the trap takes no life";
        EXPECT_EQ(hub.mig, c.blinking) << "the trap leaves the blink alone";
        // The dead player keeps his code in the trap's cell; the trap does not write its own back
        // over him.
        EXPECT_EQ(g.at(2, 1), PlrCell::Player);
        // It kills once: the panel is not shown again frame after frame.
        g.run(120);
        EXPECT_EQ(eventsOf(g, "panel", "show LosePanel"), 1);
        EXPECT_EQ(live<szhipScript>(g).size(), 1u) << "the player never removes the trap";
    }
}

// The enemy here is a bare object with no behaviour, so whatever happens to the cell after the
// mark is the work of the trap and the hub's cell bookkeeping.
TEST(SpikeTrap, AnswersAnEnemyMarkAndStays) {
    CheckpointGame g(level({"#####", "#@.^#", "#####"}));
    g.run(2);
    szhipScript* trap = live<szhipScript>(g).at(0);
    // A stand-in for an enemy stepping in: it marks the cell as its own.
    sf::SceneObject& enemy = g.e().createObject("Enemy", {3, 1, 0});
    // The cell is taken in the enemy's name, and the same object gives it up further down. That
    // pairing is what tests that an enemy's clean-up cannot wipe out the trap's code.
    g.hub().occupy(3, 1, PlrCell::TrapHitMark, enemy);
    g.run(1);
    EXPECT_EQ(g.at(3, 1), PlrCell::SpikeTrap) << "written back in the frame it was marked";
    EXPECT_EQ(stateOf(trap->object()), "SzhipHit");
    // The enemy dying there and clearing its cell leaves the trap's code.
    g.hub().vacate(3, 1, enemy);
    EXPECT_EQ(g.at(3, 1), PlrCell::SpikeTrap);
    // Three seconds let the hit animation play out, so the trap must be back in its idle state and
    // still present.
    g.run(int(3.0f / kDt));
    EXPECT_EQ(live<szhipScript>(g).size(), 1u);
    EXPECT_EQ(stateOf(trap->object()), "New State");
    EXPECT_FALSE(g.hub().dead);
}

TEST(SpikeTrap, AStoneStandingOnItDestroysItAndFallsIn) {
    struct Case {
        const char* name;
        Picture picture;
        sf::FrameOrder order;
        std::uint32_t seed;
    };
    // Here the stone starts at (2, 2), directly on the trap at (2, 1). In the other picture it
    // starts at (2, 4) and drops three cells to reach the same end, so one expected picture serves
    // both.
    const Picture resting = {"#####", "#...#", "#...#", "#.O.#", "#@^.#", "#####"};
    const Picture falling = {"#####", "#.O.#", "#...#", "#...#", "#@^.#", "#####"};
    const Case cases[] = {
        {"resting, creation order", resting, sf::FrameOrder::Creation, 1},
        {"resting, shuffled", resting, sf::FrameOrder::Shuffle, 5},
        {"falling three cells, creation order", falling, sf::FrameOrder::Creation, 1},
        {"falling three cells, shuffled", falling, sf::FrameOrder::Shuffle, 11},
        {"falling three cells, shuffled again", falling, sf::FrameOrder::Shuffle, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture));
        // Set before the first frame, so the whole run, the trap's first step included, uses the
        // chosen order.
        g.e().setFrameOrder(c.order, c.seed);
        g.run(int(2.0f / kDt));
        EXPECT_EQ(g.picture(0, 0, 5, 6), (Picture{"#####", "#...#", "#...#", "#...#", "#@O.#", "#####"}));
        // The event log is asked because the trap object is gone by now and has no current state
        // left to read.
        EXPECT_TRUE(g.e().events().has("anim.state", "szhip SzhipDie"));
        EXPECT_TRUE(live<szhipScript>(g).empty()) << "removed once its animation reached \"outdie\"";
        EXPECT_FALSE(g.hub().dead);
    }
}

// The player dead in the trap under a stone: the stone destroys the trap, which must not clear
// his cell.
TEST(SpikeTrap, AStoneAboveThePlayerInItLeavesHisCell) {
    CheckpointGame g(level({"#####", "#...#", "#@^.#", "#####"}));
    g.run(2);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.run(30);
    ASSERT_TRUE(g.hub().dead);
    // Only the code is written, with no stone object behind it. Nothing can fall into the cell, so
    // a change at (2, 1) could come only from the trap's own destruction.
    g.hub().array2D.set(2, 2, PlrCell::Stone);
    g.run(60);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    EXPECT_TRUE(g.e().events().has("anim.state", "szhip SzhipDie"));
}

// A stone that arrives over the trap while the player glides into it destroys the trap all the
// same: the player keeps his cell, and no trap is left to kill him when his glide ends.
TEST(SpikeTrap, AStoneArrivingAsThePlayerGlidesInDestroysItAndSparesHim) {
    CheckpointGame g(level({"#####", "#...#", "#@^.#", "#####"}));
    g.run(2);
    g.hold("d");
    g.run(1);
    g.release("d");
    ASSERT_EQ(g.at(2, 1), PlrCell::Player);
    ASSERT_FALSE(g.hub().atRest());
    g.hub().array2D.set(2, 2, PlrCell::Stone);   // the stone's code, as it lands above
    g.run(1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    // The code stood above the trap for a single frame. The trap must have reacted within it, and
    // nothing remains overhead during the second that follows.
    g.hub().array2D.set(2, 2, PlrCell::Empty);
    g.run(60);
    EXPECT_TRUE(g.e().events().has("anim.state", "szhip SzhipDie"));
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    EXPECT_FALSE(g.hub().dead);
    EXPECT_TRUE(g.hub().almove);
}

// Once destroyed, the trap kills no one who steps into its old cell while its last animation plays.
TEST(SpikeTrap, ADestroyedTrapKillsNoOne) {
    CheckpointGame g(level({"#####", "#...#", "#@^.#", "#####"}));
    g.run(2);
    g.hub().array2D.set(2, 2, PlrCell::Stone);   // a stone's code, with no stone to fall in
    g.run(1);
    // The trap gives up its cell in the same frame it sees the stone's code, well before its
    // object goes away; the rest of the test lives in that gap.
    ASSERT_EQ(g.at(2, 1), PlrCell::Empty);
    g.hub().array2D.set(2, 2, PlrCell::Empty);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    // A working trap kills within a frame of his coming to rest, as the first trap test requires,
    // so three more frames would be enough to show a wrong kill.
    g.run(3);
    ASSERT_EQ(g.at(2, 1), PlrCell::Player);
    // Guards the test itself: were the object already gone, surviving in the cell would prove
    // nothing about a trap in its last animation.
    EXPECT_EQ(live<szhipScript>(g).size(), 1u) << "still playing its last animation";
    g.run(int(1.0f / kDt));
    EXPECT_FALSE(g.hub().dead);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_TRUE(live<szhipScript>(g).empty());
}

TEST(SpikeTrap, MissingLinksAndParts) {
    // No hub: one warning, nothing else.
    {
        // The picture's '^' gives the hub a trap of its own at (3, 1) as well. The warning is
        // therefore matched by the name "Loose trap", which belongs to the placed one alone.
        CheckpointGame g(level({"#####", "#@.^#", "#####"},
                               sf::Json::array({{{"name", "Loose trap"},
                                                 {"from", "szhip"},
                                                 {"position", {3, 1, -1}},
                                                 {"behaviours", {{{"fields", {{"brd", nullptr}}}}}}}})));
        g.run(120);
        EXPECT_EQ(warningsWith(g, "spike trap \"Loose trap\" has no hub link"), 1);
    }
    // No animator: warned at start; a stone removes it at once, since "outdie" never comes.
    {
        // Built from the bare behaviour type and not from the "szhip" template, which is how it
        // comes to have no animator.
        sf::Json bare = {{"name", "Bare trap"},
                         {"position", {3, 1, -1}},
                         {"behaviours", {{{"type", "szhipScript"}, {"fields", {{"brd", "Player"}}}}}}};
        CheckpointGame g(level({"#####", "#@...#", "#####"}, sf::Json::array({bare})));
        // The picture has an empty cell here and the trap was placed as an object, so its code is
        // written by hand.
        g.hub().array2D.set(3, 1, PlrCell::SpikeTrap);
        g.run(2);
        EXPECT_EQ(warningsWith(g, "spike trap \"Bare trap\" has no animator"), 1);
        g.hub().array2D.set(3, 2, PlrCell::Stone);
        g.run(2);
        EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
        EXPECT_EQ(g.e().find("Bare trap"), nullptr);
    }
    // No lose panel: the player still dies, with one warning.
    {
        CheckpointGame g(level({"#####", "#@...#", "#####"},
                               sf::Json::array({{{"name", "Trap"},
                                                 {"from", "szhip"},
                                                 {"position", {2, 1, -1}},
                                                 {"behaviours", {{{"fields", {{"losepanel", nullptr}}}}}}}})));
        g.hub().array2D.set(2, 1, PlrCell::SpikeTrap);
        g.run(2);
        g.hold("d");
        g.run(1);
        g.release("d");
        g.run(30);
        EXPECT_TRUE(g.hub().dead);
        EXPECT_EQ(warningsWith(g, "no lose panel"), 1);
    }
}

// ---- the knight ----------------------------------------------------------------------------------

rbIcharScript* theKnight(CheckpointGame& g) {
    auto k = live<rbIcharScript>(g);
    return k.empty() ? nullptr : k[0];
}

TEST(Knight, WritesItsLowerHalfAndMirrorsByItsCode) {
    struct Case {
        const char* name;
        Picture picture;
        float scaleX;
    };
    // In each picture the knight's upper cell is (2, 3), so the lower half belongs at (2, 2). The
    // second case shows that it replaces a wall code as readily as an empty one.
    const Case cases[] = {
        {"over an empty cell", {"#####", "#.R.#", "#...#", "#@..#", "#####"}, 1},
        {"over a wall", {"#####", "#.R.#", "#.#.#", "#@..#", "#####"}, 1},
        {"mirrored", {"#####", "#.r.#", "#...#", "#@..#", "#####"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckpointGame g(level(c.picture));
        g.run(1);
        EXPECT_EQ(g.at(2, 2), PlrCell::KnightLowerHalf);
        ASSERT_NE(theKnight(g), nullptr);
        EXPECT_FLOAT_EQ(theKnight(g)->object().transform.scale.x, c.scaleX);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
}

TEST(Knight, NeverWritesOverThePlayerOrOffTheBoard) {
    {
        CheckpointGame g(level({"#####", "#.R.#", "#.@.#", "#####"}));
        g.run(2);
        EXPECT_EQ(g.at(2, 1), PlrCell::Player);
        EXPECT_EQ(warningsWith(g, "stands on the player"), 1);
        // The cell above the head belongs to the picture's wall row; its code is simply
        // overwritten to supply the cause of death.
        g.hub().array2D.set(2, 3, PlrCell::Stone);
        g.run(2);
        EXPECT_EQ(g.at(2, 2), PlrCell::Empty);
        EXPECT_EQ(g.at(2, 1), PlrCell::Player) << "its death leaves the player's cell";
    }
    {
        // On the bottom row its lower half lies outside the board.
        CheckpointGame g(level({"#...#", "#@.R#"}));
        g.run(2);
        ASSERT_NE(theKnight(g), nullptr);
        // The knight stands at (3, 0), so its lower half would be at y = -1. It must still die of
        // a stone at (3, 1) and clear the one cell it has on the board.
        g.hub().array2D.set(3, 1, PlrCell::Stone);
        g.run(2);
        EXPECT_EQ(g.at(3, 0), PlrCell::Empty);
        EXPECT_FALSE(theKnight(g)->alive());
    }
}

struct Cause {
    const char* name;
    // With the upper cell at (3, 3), an offset of (-1, -1) means (2, 2), the cell left of the
    // lower half at (3, 2).
    int dx, dy;   // from the upper cell
    PlrCell code;
    bool kills;
};

// A spike kills only when it is level with the lower half and sliding towards it. The entries that
// spare the knight change one thing at a time: the direction, the height, the column or the kind
// of object.
const Cause kCauses[] = {
    {"a stone on its head", 0, 1, PlrCell::Stone, true},
    {"a right-sliding spike left of its lower half", -1, -1, PlrCell::SpikeRight, true},
    {"a left-sliding spike right of its lower half", 1, -1, PlrCell::SpikeLeft, true},
    {"a left-sliding spike left of its lower half", -1, -1, PlrCell::SpikeLeft, false},
    {"a right-sliding spike right of its lower half", 1, -1, PlrCell::SpikeRight, false},
    {"a right-sliding spike beside its head", -1, 0, PlrCell::SpikeRight, false},
    {"a left-sliding spike beside its head", 1, 0, PlrCell::SpikeLeft, false},
    {"a stone beside its head", 1, 1, PlrCell::Stone, false},
    {"a stone two cells up", 0, 2, PlrCell::Stone, false},
    {"a mine on its head", 0, 1, PlrCell::Mine, false},
    {"a box on its head", 0, 1, PlrCell::Box, false},
};

TEST(Knight, DiesOnlyOfAStoneOnItsHeadOrASpikeComingUpBesideItsLowerHalf) {
    // Both facings run through the same table without swapping sides, because mirroring the
    // picture must not change which side a spike kills from.
    for (const char* knight : {"R", "r"}) {
        for (const Cause& c : kCauses) {
            SCOPED_TRACE(std::string(c.name) + (knight[0] == 'r' ? ", mirrored" : ""));
            CheckpointGame g(level({"#######", "#.....#", "#.." + std::string(knight) + "..#", "#.....#",
                                    "#@....#", "#######"}));
            // One frame for the knight to write its lower half before the cause appears.
            g.run(1);
            const int x = 3, y = 3;
            g.hub().array2D.set(x + c.dx, y + c.dy, c.code);
            g.run(1);
            rbIcharScript* k = theKnight(g);
            ASSERT_NE(k, nullptr);
            if (!c.kills) {
                g.run(int(2.0f / kDt));
                EXPECT_TRUE(k->alive());
                // Compared with Empty and not with one knight code, since the two facings are
                // marked by different characters in the picture.
                EXPECT_NE(g.at(x, y), PlrCell::Empty);
                EXPECT_EQ(g.at(x, y - 1), PlrCell::KnightLowerHalf);
                EXPECT_EQ(live<rbIcharScript>(g).size(), 1u);
                continue;
            }
            EXPECT_FALSE(k->alive());
            EXPECT_EQ(g.at(x, y), PlrCell::Empty);
            EXPECT_EQ(g.at(x, y - 1), PlrCell::Empty);
            EXPECT_EQ(stateOf(k->object()), "die");
            EXPECT_EQ(g.at(x + c.dx, y + c.dy), c.code) << "what killed it is left alone";
            // The removal is due 0.5 s after the death. The checks fall at about 0.4 s and 0.6 s,
            // on either side of it, so a frame lost in rounding does no harm.
            g.run(int(0.4f / kDt));
            EXPECT_EQ(live<rbIcharScript>(g).size(), 1u) << "removed only 0.5 s later";
            g.run(int(0.2f / kDt));
            EXPECT_TRUE(live<rbIcharScript>(g).empty());
            EXPECT_EQ(eventsOf(g, "anim.state", "richar die"), 1) << "it dies once";
        }
    }
}

// A real stone: the knight dies as soon as the stone's code is above its head, and the stone
// falls on through the freed cells, whatever order the objects run in.
TEST(Knight, AFallingStoneKillsItAndFallsThrough) {
    // The stone starts at y = 7 and the knight fills y = 4 and y = 3. The stone has to come down
    // to y = 5 to kill it, and then needs both cells freed to reach the floor at y = 1.
    const Picture start = {"#####", "#.O.#", "#...#", "#...#", "#.R.#", "#...#", "#...#", "#@..#", "#####"};
    const Picture end = {"#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", "#@O.#", "#####"};
    for (std::uint32_t seed : {0u, 3u, 17u, 41u}) {
        SCOPED_TRACE(seed);
        CheckpointGame g(level(start));
        // Seed 0 stands for the engine's default order; the others shuffle it.
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(1);
        EXPECT_EQ(g.at(2, 3), PlrCell::KnightLowerHalf);
        g.run(int(2.0f / kDt));
        EXPECT_EQ(g.picture(0, 0, 5, 9), end);
        EXPECT_TRUE(live<rbIcharScript>(g).empty());
        EXPECT_FALSE(g.hub().dead);
    }
}

TEST(Knight, BlocksThePlayerAndIsNotHurtByHim) {
    for (int row : {1, 2}) {   // beside its lower half, beside its head
        SCOPED_TRACE(row);
        Picture p = {"######", "#..R.#", "#....#", "######"};
        // Pictures list the top row first, so row y of these four is p[3 - y]: row 1 puts the
        // player in p[2], beside the lower half, and row 2 in p[1], beside the head.
        p[std::size_t(3 - row)][2] = '@';
        CheckpointGame g(level(p));
        g.run(2);
        g.hold("d");
        g.run(int(1.0f / kDt));
        g.release("d");
        EXPECT_EQ(g.at(2, row), PlrCell::Player);
        // The target is checked as well as the cell, since a step that had been started would show
        // there first.
        EXPECT_FLOAT_EQ(g.hub().pospl.x, 2);
        ASSERT_NE(theKnight(g), nullptr);
        EXPECT_TRUE(theKnight(g)->alive());
        EXPECT_EQ(g.at(3, 2), PlrCell::Knight);
        EXPECT_EQ(g.at(3, 1), PlrCell::KnightLowerHalf);
        EXPECT_EQ(g.hub().life, 3);
    }
}

// What plays the death besides the knight itself: its second object, if it has one.
TEST(Knight, SecondObjectPlaysTheDeathToo) {
    struct Case {
        const char* name;
        sf::Json rd;   // null: keep the template's link
        const char* secondPlays;
        int warnings;
    };
    const Case cases[] = {
        {"its own template's link: a placed copy", nullptr, nullptr, 0},
        {"a separate object", "Legs", "Legs die", 0},
        {"none", "", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sf::Json fields = sf::Json::object();
        // Three outcomes: a null rd adds no field and leaves the template's link in place, an
        // empty string becomes an explicit null that cuts the link, and a name such as "Legs"
        // links to that object.
        if (c.rd.is_string()) fields["rd"] = c.rd.get<std::string>().empty() ? sf::Json() : c.rd;
        // "Legs" exists in every case, far outside the picture at (10, 10), and has the knight's
        // animator so that it can enter the same death state. Only the case that names it links to
        // it.
        sf::Json objects = sf::Json::array(
            {{{"name", "Legs"}, {"position", {10, 10, 0}}, {"animator", "richar"}},
             {{"name", "Knight"}, {"from", "richar"}, {"position", {3, 2, -1}},
              {"behaviours", {{{"fields", fields}}}}}});
        CheckpointGame g(level({"######", "#....#", "#....#", "#@...#", "######"}, objects));
        g.hub().array2D.set(3, 2, PlrCell::Knight);
        g.run(2);
        EXPECT_EQ(warningsWith(g, "knight \"Knight\" has no second object"), c.warnings);
        EXPECT_EQ(g.at(3, 1), PlrCell::KnightLowerHalf);
        g.hub().array2D.set(3, 3, PlrCell::Stone);
        g.run(2);
        EXPECT_TRUE(g.e().events().has("anim.state", "Knight die"));
        if (c.secondPlays) {
            EXPECT_TRUE(g.e().events().has("anim.state", c.secondPlays));
        }
        EXPECT_EQ(g.at(3, 2), PlrCell::Empty);
        EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    }
    // The hub's knights link themselves: their one picture plays it.
    CheckpointGame g(level({"#####", "#.R.#", "#...#", "#@..#", "#####"}));
    g.run(2);
    EXPECT_EQ(warningsWith(g, "second object"), 0);
    g.hub().array2D.set(2, 4, PlrCell::Stone);
    g.run(2);
    // The knight and its second object are the same here, so the death must be played once and not
    // once for each role.
    EXPECT_EQ(eventsOf(g, "anim.play", "richar die"), 1);
}

TEST(Knight, WithoutAHubItWarnsOnceAndDoesNothing) {
    sf::Json objects = sf::Json::array({{{"name", "Knight"},
                                         {"from", "richar"},
                                         {"position", {3, 2, -1}},
                                         {"behaviours", {{{"fields", {{"brd", nullptr}}}}}}}});
    // The picture has no knight, so the placed one is the only one, and its missing link keeps it
    // from touching the board.
    CheckpointGame g(level({"######", "#....#", "#....#", "#@...#", "######"}, objects));
    g.run(2);
    g.hub().array2D.set(3, 3, PlrCell::Stone);
    g.run(60);
    EXPECT_EQ(warningsWith(g, "knight \"Knight\" has no hub link"), 1);
    EXPECT_TRUE(theKnight(g)->alive());
    // Without the hub it has not even written its lower half, and the stone's code above it has no
    // effect.
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
}

}  // namespace
