/*
 * Checks the rolling mine in play: how it falls, crushes, rolls off round things, enters a
 * teleport, is kicked, rises on wind and blows up. A scene comes from level(), which places a mine
 * object over each position given, and equip() then adds the animation graph and the sound before
 * frames are run. The board code moves a whole cell at the start of a step while the object
 * follows in halves or glides, so tests read codes right after a frame and positions only once
 * things have settled. The mine's k counts the cells fallen and decides between a soft landing, a
 * crush and an explosion. A blast marks cells on the board, and a mine that finds a mark in its
 * own cell goes off in turn.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/mine.hpp"
#include "shell/swipe.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

sf::Json mineObject(const std::string& name, float x, float y, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"},          {"player", "Player"}, {"sw", "Sw"},
                  {"loseMenuUI", "LosePanel"}, {"StoneBUI", "StoneBUI"}, {"BombUI", "BombUI"}};
    // Given fields win over the defaults, and a null cuts the link, which the tests for faulty
    // scenes use.
    for (auto& [k, v] : fields.items()) f[k] = v;
    return {{"name", name}, {"position", {x, y, -1}}, {"behaviours", {{{"type", "BombScript"}, {"fields", f}}}}};
}

// The position has to match the cell meant for the mine in the picture, since the picture gives
// the code and this gives the object that moves it.
struct MinePlace {
    std::string name;
    float x, y;
    sf::Json fields = sf::Json::object();
};

// A level with the two cause panels of the mine, "StoneBUI" and "BombUI", both hidden.
ScenetextLevel level(const std::vector<std::string>& picture, const std::vector<MinePlace>& mines) {
    ScenetextLevel l;
    l.picture = picture;
    // Both panels start inactive, so finding one active later proves that this cause of death was
    // reported.
    l.objects.push_back({{"name", "StoneBUI"}, {"active", false}, {"ui", true}});
    l.objects.push_back({{"name", "BombUI"}, {"active", false}, {"ui", true}});
    for (const auto& m : mines) l.objects.push_back(mineObject(m.name, m.x, m.y, m.fields));
    return l;
}

// The game's own mine graph and a sound source, as the template gives them.
void equip(ScenetextGame& g, const std::string& name) {
    // The graph is added once for a game and then shared, so a level with several mines can call
    // this for each of them.
    if (!g.game().content.graph("actmine"))
        g.game().content.addGraph(
            sf::parseGraph(sf::readJsonFile(STONEFALL_CONTENT_DIR "/animators/actmine.json"), "actmine.json"));
    sf::SceneObject& o = g.game().obj(name);
    o.animator.emplace(g.game().content.graph("actmine"));
    o.addSound().clip = "minerolls";
}

ScenetextGame& equipAll(ScenetextGame& g, const std::vector<MinePlace>& mines) {
    for (const auto& m : mines) equip(g, m.name);
    return g;
}

// The reference lasts as long as the mine does. Where the mine may have blown up, ask gone()
// first.
BombScript& mineOf(ScenetextGame& g, const std::string& name = "Mine") {
    return *g.game().obj(name).get<BombScript>();
}

bool shown(ScenetextGame& g, const std::string& panel) { return g.game().obj(panel).activeSelf(); }
bool gone(ScenetextGame& g, const std::string& name = "Mine") { return g.e().find(name) == nullptr; }

sf::Vec3 at3(float x, float y, float z) { return {x, y, z}; }

// Counts over the whole board, which shows a code left behind or doubled anywhere and not just in
// the cells a test looks at.
int count(ScenetextGame& g, ActCell c) {
    int n = 0;
    for (int x = 0; x < 51; ++x)
        for (int y = 0; y < 51; ++y) n += g.at(x, y) == c;
    return n;
}

// Runs until `done` holds, at most `limit` frames; whether it came.
template <class F>
bool runUntil(ScenetextGame& g, F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        // Tested before the frame, so the loop stops in the very frame that made the condition
        // true and later checks see that state untouched.
        if (done()) return true;
        g.run(1);
    }
    return done();
}

// ---- falling onto the player ----------------------------------------------------------------

TEST(MineFall, OntoThePlayerByFallHeight) {
    // Height 0 means the mine rests on him and does nothing. One cell of fall crushes him, and
    // from two cells on the mine also explodes after the crush.
    struct Case {
        int height;        // empty cells between the mine and the player
        bool crushed;
        bool exploded;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{3, true, true}}) {
        std::vector<std::string> pic = {"###", "#M#"};
        for (int i = 0; i < c.height; ++i) pic.push_back("#.#");
        pic.push_back("#@#");
        pic.push_back("###");
        // The player is at y = 1 with c.height empty cells above him, so for height 2 the mine
        // starts at y = 4.
        const float my = float(c.height + 2);
        ScenetextGame g(level(pic, {{"Mine", 1, my}}));
        equip(g, "Mine");
        bool sawExplosion = false;
        // The state has to be looked for in each frame, because once the mine has blown up there
        // is no animator left to ask.
        for (int i = 0; i < 400 && !gone(g); ++i) {
            g.run(1);
            if (sf::SceneObject* m = g.e().find("Mine"))
                sawExplosion = sawExplosion || m->animator->currentStateName() == "minexplose";
        }
        const std::string what = "height " + std::to_string(c.height);
        EXPECT_EQ(shown(g, "StoneBUI"), c.crushed) << what;
        EXPECT_EQ(shown(g, "LosePanel"), c.crushed) << what;
        EXPECT_EQ(g.hub().dead, c.crushed) << what;
        EXPECT_EQ(g.hub().almove, !c.crushed) << what;
        // The blast after a long fall strikes him a second time.
        EXPECT_EQ(shown(g, "BombUI"), c.exploded) << what;
        EXPECT_EQ(sawExplosion, c.exploded) << what;
        EXPECT_EQ(gone(g), c.exploded) << what;
        // The player's cell keeps his code even when he is crushed and blasted; the mine comes to
        // lie at y = 2 or leaves that cell empty.
        EXPECT_EQ(g.at(1, 1), ActCell::Player) << what;
        if (c.exploded) {
            EXPECT_EQ(g.at(1, 2), ActCell::Empty) << what;
        } else {
            EXPECT_EQ(g.at(1, 2), ActCell::Mine) << what;
            EXPECT_EQ(mineOf(g).k, 0) << what;
            EXPECT_TRUE(sf::sameSpot(g.game().obj("Mine").position(), at3(1, 2, -1))) << what;
        }
        // No line in the debug log for a mine.
        EXPECT_TRUE(g.e().log().lines().empty()) << what;
    }
}

TEST(MineFall, FallsThroughAirAndTheRightBeamOnly) {
    struct Case {
        char below;
        bool falls;
    };
    for (const Case c : {Case{'.', true}, Case{'=', true}, Case{'|', false}, Case{'-', false}, Case{'g', false},
                         Case{'B', false}, Case{'e', false}}) {
        std::string mid = "#.#";
        // Only the cell below the mine changes between cases. One frame is enough to tell, because
        // a fall moves the code down and raises k to 1 as it starts, before the object has gone a
        // full cell.
        mid[1] = c.below;
        ScenetextGame g(level({"###", "#.#", "#M#", mid, "#x#", "###"}, {{"Mine", 1, 3}}));
        equip(g, "Mine");
        const ActCell before = g.at(1, 2);
        g.run(1);
        const std::string what = std::string("below: ") + c.below;
        EXPECT_EQ(g.at(1, 2), c.falls ? ActCell::Mine : before) << what;
        EXPECT_EQ(g.at(1, 3), c.falls ? ActCell::Empty : ActCell::Mine) << what;
        EXPECT_EQ(mineOf(g).k, c.falls ? 1 : 0) << what;
        // Only a roll or a kick makes it rumble.
        EXPECT_FALSE(g.game().obj("Mine").sound->playing) << what;
    }
}

// ---- rolling off round things ---------------------------------------------------------------

TEST(MineRoll, AfterAShortFallItRollsOffRoundThingsRightFirst) {
    struct Case {
        const char* what;
        char round;
        const char* sides;   // the row above the round thing, left and right of it
        int fallFrom;        // mine row; the round thing stands on row 1
        const char* result;  // row 1 afterwards; "" when it explodes
    };
    // A mine from row 3 falls one cell to row 2, rolls sideways over the round thing on row 1 and
    // drops beside it. From row 4 it falls two cells, and that makes it explode instead of
    // rolling. The right side is tried first; the left is used when a rock stands on the right.
    const std::vector<Case> cases = {
        {"diamond, right open", 'd', "..", 3, "#..dM.#"},
        {"stone, right open", 'S', "..", 3, "#..SM.#"},
        {"mine, right open", 'M', "..", 3, "#..MM.#"},
        {"stone, right shut", 'S', ".x", 3, "#.MS..#"},
        {"beams beside are open", 'S', "||", 3, "#..SM.#"},
        {"diamond, long fall", 'd', "..", 4, ""},
        {"stone, long fall", 'S', "..", 4, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pic = {"#######"};
        // The extra row on top raises the mine by one cell without moving the round thing, so the
        // two kinds of case share the rest of the picture.
        if (c.fallFrom == 4) pic.push_back("#..M..#");
        pic.push_back(c.fallFrom == 3 ? "#..M..#" : "#.....#");
        std::string beside = "#.....#";
        beside[2] = c.sides[0];
        beside[4] = c.sides[1];
        pic.push_back(beside);
        std::string bottom = "#.....#";
        bottom[3] = c.round;
        pic.push_back(bottom);
        pic.push_back("#######");
        std::vector<MinePlace> mines = {{"Mine", 3, float(c.fallFrom)}};
        // A round thing that is itself a mine needs an object of its own, so that both mines are
        // in play; the count below then expects two codes.
        if (c.round == 'M') mines.push_back({"Under", 3, 1});
        ScenetextGame g(level(pic, mines));
        equipAll(g, mines);
        g.run(600);
        if (*c.result) {
            EXPECT_EQ(g.picture(0, 1, 7, 1), (std::vector<std::string>{c.result})) << c.what;
            EXPECT_EQ(count(g, ActCell::Mine), int(mines.size())) << c.what;
            ASSERT_FALSE(gone(g)) << c.what;
            // A quarter turn per cell, clockwise to the right.
            const float turn = mineOf(g).cellX() > 3 ? -90.0f : 90.0f;
            EXPECT_FLOAT_EQ(g.game().obj("Mine").transform.rotation, turn) << c.what;
            EXPECT_EQ(mineOf(g).k, 0) << c.what;
            EXPECT_TRUE(mineOf(g).isFree()) << c.what;
        } else {
            EXPECT_TRUE(gone(g)) << c.what;
            EXPECT_EQ(g.at(3, 2), ActCell::Empty) << c.what;
            // The explosion does not harm what the mine fell on: the diamond or stone on row 1 is
            // still there.
            EXPECT_EQ(g.at(3, 1), c.round == 'd' ? ActCell::Diamond : ActCell::Stone) << c.what;
        }
    }
}

TEST(MineRoll, BothSidesShutItStaysWithItsFallCountCleared) {
    ScenetextGame g(level({"#####", "#.M.#", "#x.x#", "#.S.#", "#####"}, {{"Mine", 2, 3}}));
    equip(g, "Mine");
    g.run(200);
    // It falls one cell, from y = 3 to y = 2, and finds rocks on both sides. Clearing k there
    // matters: a count left at 1 would add to a later fall and set the mine off too early.
    EXPECT_EQ(g.picture(0, 1, 5, 3), (std::vector<std::string>{"#...#", "#xMx#", "#.S.#"}));
    EXPECT_EQ(mineOf(g).k, 0);
    // Never rolled: still the degree it was built with.
    EXPECT_FLOAT_EQ(g.game().obj("Mine").transform.rotation, 1.0f);
}

TEST(MineRoll, TheRollTurnsAnEighthPerHalfCell) {
    ScenetextGame g(level({"#####", "#.M.#", "#...#", "#.S.#", "#####"}, {{"Mine", 2, 3}}));
    equip(g, "Mine");
    // The mine is at (2, 2) after its fall. In the frame that begins the roll the code is already
    // in (3, 2) and the old cell is empty, while the object heads for the halfway point, x = 2.5.
    ASSERT_TRUE(runUntil(g, [&] { return !mineOf(g).isFree(); }));
    EXPECT_FLOAT_EQ(mineOf(g).target().x, 2.5f);
    EXPECT_EQ(g.at(3, 2), ActCell::Mine);
    EXPECT_EQ(g.at(2, 2), ActCell::Empty);
    EXPECT_TRUE(g.game().obj("Mine").sound->playing);
    g.run(1);
    EXPECT_FLOAT_EQ(g.game().obj("Mine").transform.rotation, -45.0f);
    // Being free again means that the second half has been ordered, with x = 3 as its target. The
    // angle follows one frame later, from -45 to -90 degrees.
    ASSERT_TRUE(runUntil(g, [&] { return mineOf(g).isFree(); }));
    EXPECT_FLOAT_EQ(mineOf(g).target().x, 3.0f);
    g.run(1);
    EXPECT_FLOAT_EQ(g.game().obj("Mine").transform.rotation, -90.0f);
    // Then it drops off the stone's side and the landing stops the rolling sound.
    g.run(120);
    EXPECT_EQ(g.picture(0, 1, 5, 1), (std::vector<std::string>{"#.SM#"}));
    EXPECT_FALSE(g.game().obj("Mine").sound->playing);
}

// ---- the entry teleport ---------------------------------------------------------------------

TEST(MineTeleport, TakenAfterAShortFallExplodesAfterALongOne) {
    {
        // One cell of fall brings the mine onto the entry with k = 1. It is taken: the object and
        // its code are gone, and the entry keeps its own code.
        ScenetextGame g(level({"###", "#M#", "#.#", "#T#", "###"}, {{"Mine", 1, 3}}));
        equip(g, "Mine");
        g.run(200);
        EXPECT_TRUE(gone(g));
        EXPECT_EQ(g.at(1, 2), ActCell::Empty);
        EXPECT_EQ(g.at(1, 1), ActCell::TeleportIn);
        EXPECT_EQ(count(g, ActCell::Mine), 0);
    }
    {
        ScenetextGame g(level({"###", "#M#", "#.#", "#.#", "#T#", "###"}, {{"Mine", 1, 4}}));
        equip(g, "Mine");
        // The second fallen cell changes the code to FallingMine, so during this fall the entry
        // finds no Mine code to take and the mine reaches the explosion.
        ASSERT_TRUE(runUntil(g, [&] { return mineOf(g).k == 2; }));
        // No teleport copies this code.
        EXPECT_EQ(g.at(1, 2), ActCell::FallingMine);
        EXPECT_EQ(count(g, ActCell::Mine), 0);
        ASSERT_TRUE(runUntil(g, [&] { return !mineOf(g).jiv; }));
        // jiv drops first and the animator enters the explosion state in the next frame, so the
        // name can only be checked after one more.
        g.run(1);
        EXPECT_EQ(g.game().obj("Mine").animator->currentStateName(), "minexplose");
        g.run(10);
        EXPECT_TRUE(gone(g));
        EXPECT_EQ(g.at(1, 2), ActCell::Empty);
        EXPECT_EQ(g.at(1, 1), ActCell::TeleportIn);
    }
}

TEST(MineTeleport, AMinePushedOverTheEntryIsTakenAtRest) {
    ScenetextGame g(level({"#####", "#@M.#", "#xxT#", "#####"}, {{"Mine", 2, 2}}));
    equip(g, "Mine");
    g.run(1);
    // The kick moves the mine from (2, 2) to (3, 2), right above the entry at (3, 1). It has not
    // fallen at all, so a mine with k at 0 is taken as well.
    g.hold("d");
    g.run(1);
    g.release("d");
    EXPECT_EQ(g.at(3, 2), ActCell::Mine);
    g.run(200);
    EXPECT_TRUE(gone(g));
    EXPECT_EQ(g.picture(0, 1, 5, 2), (std::vector<std::string>{"#.@.#", "#xxT#"}));
}

// ---- the kick -------------------------------------------------------------------------------

struct KickCase {
    const char* what;
    // Either the key or the swipe drives the kick, never both: with a key given, the swipe field
    // is not used.
    const char* key;   // nullptr: the swipe points the way
    KeypadDir swipe;
    int dx;            // the mine stands next to the player this way and goes on this way
    bool fgmCleared;   // the kick does not wait for fgm
    const char* first;
    const char* second;
};

class MineKick : public ::testing::TestWithParam<KickCase> {};

TEST_P(MineKick, TwoHalfCellsAndAQuarterTurn) {
    const KickCase& c = GetParam();
    // For dx = 1 the player starts at 3, the mine at 4 and its goal is 5; for dx = -1 it is 3, 2
    // and 1.
    const int px = 3, mx = 3 + c.dx;
    ScenetextGame g(level({"#######", "#.....#", "#..@..#", "#######"}, {{"Mine", float(mx), 1}}));
    equip(g, "Mine");
    g.run(1);
    // The mine must be known to be in place before the kick, otherwise the player would just walk
    // and the later checks would point at the wrong cause.
    ASSERT_EQ(g.at(mx, 1), ActCell::Mine);
    if (c.fgmCleared) g.hub().fgm = false;
    if (c.key)
        g.hold(c.key);
    else
        g.e().find("Sw")->get<Sw>()->dir = c.swipe;
    g.run(1);
    if (c.key)
        g.release(c.key);
    else
        g.e().find("Sw")->get<Sw>()->dir = KeypadDir::None;
    // After a single frame the board already shows the end of the kick, with both codes one cell
    // further.
    EXPECT_EQ(g.at(px, 1), ActCell::Empty) << c.what;
    EXPECT_EQ(g.at(mx, 1), ActCell::Player) << c.what;
    EXPECT_EQ(g.at(mx + c.dx, 1), ActCell::Mine) << c.what;
    EXPECT_FALSE(g.hub().fgm) << c.what;
    EXPECT_TRUE(g.hub().fg && g.hub().fgf) << c.what;
    EXPECT_EQ(g.trueParam(), c.first) << c.what;
    EXPECT_EQ(g.hub().n, c.dx > 0 ? KeypadDir::Right : KeypadDir::Left) << c.what;
    // The objects lag behind the codes: to the right the player first heads for 3.5 and the mine
    // for 4.5, the middle of their steps.
    EXPECT_FLOAT_EQ(g.hub().pospl.x, float(px) + 0.5f * float(c.dx)) << c.what;
    EXPECT_FLOAT_EQ(mineOf(g).target().x, float(mx) + 0.5f * float(c.dx)) << c.what;
    EXPECT_FLOAT_EQ(mineOf(g).xa, c.dx > 0 ? -45.0f : 45.0f) << c.what;
    EXPECT_TRUE(g.game().obj("Mine").sound->playing) << c.what;
    // After 32 frames the second half is under way, which shows in the parameter changing from its
    // first to its second name.
    g.run(32);
    EXPECT_EQ(g.trueParam(), c.second) << c.what;
    g.settle();
    g.run(40);
    EXPECT_TRUE(sf::sameSpot(g.player().position(), at3(float(mx), 1, -2))) << c.what;
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Mine").position(), at3(float(mx + c.dx), 1, -1))) << c.what;
    EXPECT_FLOAT_EQ(g.game().obj("Mine").transform.rotation, c.dx > 0 ? -90.0f : 90.0f) << c.what;
    EXPECT_TRUE(mineOf(g).isFree()) << c.what;
    EXPECT_FALSE(g.game().obj("Mine").sound->playing) << c.what;
    // The counts catch a code left in a cell that the mine or the player has passed through.
    EXPECT_EQ(count(g, ActCell::Mine), 1);
    EXPECT_EQ(count(g, ActCell::Player), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, MineKick,
    ::testing::Values(KickCase{"right by key", "d", KeypadDir::None, 1, false, "kr1", "kr2"},
                      KickCase{"left by key", "a", KeypadDir::None, -1, false, "kl1", "kl2"},
                      KickCase{"right by swipe", nullptr, KeypadDir::Right, 1, false, "kr1", "kr2"},
                      KickCase{"left by swipe", nullptr, KeypadDir::Left, -1, false, "kl1", "kl2"},
                      KickCase{"right with fgm cleared", "d", KeypadDir::None, 1, true, "kr1", "kr2"},
                      KickCase{"left with fgm cleared", "a", KeypadDir::None, -1, true, "kl1", "kl2"}), test_support::CaseName());

TEST(MineKickRules, OnlyAirWindAndTheDownBeamLetItThrough) {
    struct Case {
        char beyond;
        bool moves;
    };
    for (const Case c : {Case{'.', true}, Case{'w', true}, Case{'|', true}, Case{'-', false}, Case{'=', false},
                         Case{'d', false}, Case{'S', false}, Case{'B', false}, Case{'g', false}, Case{'e', false},
                         Case{'x', false}, Case{'T', false}, Case{'M', false}}) {
        // Index 4 is the cell beyond the mine. The player stands at 2 and the mine at 3, so a
        // successful kick ends with the player at 3 and the mine at 4.
        std::string row = "#.@M.#";
        row[4] = c.beyond;
        ScenetextGame g(level({"######", row, "######"}, {{"Mine", 3, 1}}));
        equip(g, "Mine");
        g.run(1);
        // The code is read from the running board and not worked out from the picture's character,
        // and a refused kick must leave exactly this code behind.
        const ActCell beyond = g.at(4, 1);
        g.hold("d");
        g.run(1);
        g.release("d");
        g.settle();
        g.run(40);
        const std::string what = std::string("beyond: ") + c.beyond;
        if (c.moves) {
            // Wind and the beam end like air: the mine's code simply takes the cell. Nothing in
            // this level would write them again.
            EXPECT_EQ(g.picture(0, 1, 6, 1), (std::vector<std::string>{"#..@M#"})) << what;
        } else {
            EXPECT_EQ(g.at(2, 1), ActCell::Player) << what;
            EXPECT_EQ(g.at(3, 1), ActCell::Mine) << what;
            EXPECT_EQ(g.at(4, 1), beyond) << what;
            EXPECT_TRUE(sf::sameSpot(g.game().obj("Mine").position(), at3(3, 1, -1))) << what;
        }
    }
}

TEST(MineKickRules, NoKickWhileAMoveWaitsInputIsOffOrThePlayerIsElsewhere) {
    struct Case {
        const char* what;
        bool everyFrame;   // hold the condition: the hub would otherwise end it
        // A plain function pointer is enough because the lambdas below capture nothing; one that
        // captured a variable would not convert to it.
        void (*prepare)(ScenetextGame&);
    };
    const std::vector<Case> cases = {
        {"fg cleared", false, [](ScenetextGame& g) { g.hub().fg = false; }},
        {"fgf cleared", false, [](ScenetextGame& g) { g.hub().fgf = false; }},
        {"input off", false, [](ScenetextGame& g) { g.hub().almove = false; }},
        {"player dead", false, [](ScenetextGame& g) {
             g.hub().almove = false;
             g.hub().dead = true;
         }},
        {"player still gliding", true, [](ScenetextGame& g) { g.player().setPosition({1.5f, 1, -2}); }},
        {"player above-left of the mine", false,
         [](ScenetextGame& g) {
             g.hub().array2D.set(2, 1, ActCell::Empty);
             // His code, pospl and his object have to move together, or the hub and the mine would
             // disagree about where he stands.
             g.hub().array2D.set(2, 2, ActCell::Player);
             g.hub().pospl = {2, 2, -2};
             g.player().setPosition(g.hub().pospl);
         }},
        {"mine exploding", false, [](ScenetextGame& g) { mineOf(g).jiv = false; }},
    };
    for (const Case& c : cases) {
        ScenetextGame g(level({"#######", "#.....#", "#.@M..#", "#######"}, {{"Mine", 3, 1}}));
        equip(g, "Mine");
        g.run(1);
        c.prepare(g);
        // The key stays down for 20 frames, so a kick that was merely delayed by a frame or two
        // would still show up as a failure.
        g.hold("d");
        for (int i = 0; i < 20; ++i) {
            if (c.everyFrame) c.prepare(g);
            g.run(1);
        }
        EXPECT_EQ(g.at(3, 1), ActCell::Mine) << c.what;
        EXPECT_EQ(g.at(4, 1), ActCell::Empty) << c.what;
        EXPECT_TRUE(sf::sameSpot(g.game().obj("Mine").position(), at3(3, 1, -1))) << c.what;
    }
}

// ---- wind -----------------------------------------------------------------------------------

TEST(MineWind, RisesOverWindAndEachRiseStartsTheFallCountAgain) {
    // Over a wind machine with air above it goes up, drops back and goes up again; the drop is
    // never more than one cell, so it never goes off, whatever it had fallen before.
    ScenetextGame g(level({"#####", "#...#", "#.M.#", "#.v.#", "#####"}, {{"Mine", 2, 2, {{"k", 5}}}}));
    // The mine starts with k at 5, more than enough to explode. The first rise must bring it back
    // to 0, or the next landing would set the mine off.
    equip(g, "Mine");
    g.run(1);
    EXPECT_EQ(mineOf(g).k, 0);
    EXPECT_EQ(g.picture(1, 1, 3, 3), (std::vector<std::string>{".M.", "...", ".v."}));
    EXPECT_FLOAT_EQ(mineOf(g).target().y, 3.0f);
    int rises = 0;
    // The first rise has already set the target to 3, so it is not counted; a rise counts when the
    // target's y grows from one frame to the next.
    float lastY = 3;
    for (int i = 0; i < 600; ++i) {
        g.run(1);
        ASSERT_FALSE(gone(g));
        ASSERT_TRUE(mineOf(g).jiv);
        // The mine may drop by one cell between rises but never by two, so k stays at 0 or 1 and
        // the mine stays whole.
        ASSERT_LE(mineOf(g).k, 1);
        if (mineOf(g).target().y > lastY) ++rises;
        lastY = mineOf(g).target().y;
    }
    EXPECT_GE(rises, 3);
    EXPECT_EQ(count(g, ActCell::Mine), 1);
}

TEST(MineWind, AWindCellLiftsItOnlyIntoAir) {
    ScenetextGame g(level({"#####", "#.x.#", "#.M.#", "#.w.#", "#####"}, {{"Mine", 2, 2}}));
    equip(g, "Mine");
    // The rock above blocks the rise and the wind below blocks the fall, so the mine has to hang
    // still between them without gathering any fall count.
    g.run(120);
    EXPECT_EQ(g.picture(1, 1, 3, 3), (std::vector<std::string>{".x.", ".M.", ".w."}));
    EXPECT_EQ(mineOf(g).k, 0);
}

// ---- the blast ------------------------------------------------------------------------------

TEST(MineBlast, MarksWhatItDestroysAndLeavesTheRest) {
    ScenetextGame g(level({"#####", "#BgS#", "#eMd#", "#x|T#", "#####"}, {{"Mine", 2, 2}}));
    equip(g, "Mine");
    g.hub().almove = false;   // a mark sets it off whether or not anyone plays
    g.run(1);
    // The mark is written into the mine's own cell by hand, which is how a neighbouring blast
    // would set it off.
    g.hub().array2D.set(2, 2, ActCell::BlastMark);
    g.run(1);
    EXPECT_FALSE(mineOf(g).jiv);
    g.run(1);
    EXPECT_EQ(g.game().obj("Mine").animator->currentStateName(), "minexplose");
    // Nothing yet: the blast comes a tenth of a second later.
    EXPECT_EQ(g.picture(1, 1, 3, 3), (std::vector<std::string>{"BgS", "e*d", "x|T"}));
    // Counting starts with the frame that entered the explosion state. The range from 5 to 7
    // leaves a frame of play around the tenth of a second.
    int frames = 1;
    while (!gone(g) && frames < 20) {
        g.run(1);
        ++frames;
    }
    EXPECT_TRUE(gone(g));
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    // Three of the eight neighbours turn into marks: both cells on the left and in the middle of
    // the top row, and the one on the left of the mine. The stone, the diamond, the rock, the beam
    // and the teleport keep their codes, and the mine's own cell becomes empty.
    EXPECT_EQ(g.picture(1, 1, 3, 3), (std::vector<std::string>{"**S", "*.d", "x|T"}));
    EXPECT_FALSE(shown(g, "BombUI"));
    EXPECT_EQ(g.e().log().warnings().size(), 0u);
}

TEST(MineBlast, BlastsSpreadFromMineToMineAndKillTheNeighbour) {
    ScenetextGame g(level({"######", "#@MM.#", "#xxxx#", "######"}, {{"A", 2, 2}, {"B", 3, 2}}));
    equipAll(g, {{"A", 2, 2}, {"B", 3, 2}});
    g.run(1);
    // Marking the right mine starts the chain. It stands at x = 3, so its blast reaches the mine
    // at x = 2 but not the player at x = 1.
    g.hub().array2D.set(3, 2, ActCell::BlastMark);
    g.run(1);
    ASSERT_FALSE(mineOf(g, "B").jiv);
    ASSERT_TRUE(runUntil(g, [&] { return gone(g, "B"); }, 20));
    // The player stands two cells from the first blast: untouched, but the mine beside him is
    // marked and goes off in its own next frame.
    EXPECT_FALSE(shown(g, "BombUI"));
    EXPECT_EQ(g.at(2, 2), ActCell::BlastMark);
    EXPECT_EQ(g.at(3, 2), ActCell::Empty);
    g.run(1);
    EXPECT_FALSE(mineOf(g, "A").jiv);
    ASSERT_TRUE(runUntil(g, [&] { return gone(g, "A"); }, 20));
    EXPECT_TRUE(shown(g, "BombUI"));
    EXPECT_TRUE(shown(g, "LosePanel"));
    EXPECT_FALSE(shown(g, "StoneBUI"));
    EXPECT_TRUE(g.hub().dead);
    EXPECT_FALSE(g.hub().almove);
    // The player is killed but his cell is not marked, so his code survives while both mines have
    // cleared theirs.
    EXPECT_EQ(g.picture(1, 2, 4, 1), (std::vector<std::string>{"@..."}));
}

TEST(MineBlast, AMarkSetsItOffInTheMiddleOfAFall) {
    ScenetextGame g(level({"###", "#M#", "#.#", "#.#", "#.#", "#x#", "###"}, {{"Mine", 1, 5}}));
    equip(g, "Mine");
    g.run(20);
    ASSERT_EQ(g.at(1, 4), ActCell::Mine);
    // The mine is still gliding here although its code is already in (1, 4). The mark has to go
    // into that cell, not into the one the object appears to be leaving.
    ASSERT_FALSE(mineOf(g).atRest());
    g.hub().array2D.set(1, 4, ActCell::BlastMark);
    g.run(1);
    EXPECT_FALSE(mineOf(g).jiv);
    EXPECT_TRUE(runUntil(g, [&] { return gone(g); }, 20));
    EXPECT_EQ(g.at(1, 4), ActCell::Empty);
    EXPECT_EQ(count(g, ActCell::Mine), 0);
    // The mark that set the mine off is cleared with it; a mark left over would wait there for the
    // next mine.
    EXPECT_EQ(count(g, ActCell::BlastMark), 0);
}

// Set off halfway through a roll to the right: the mark in the cell its code is in sets it off
// at once, and the blast and the clearing are about that cell.
TEST(MineBlast, SetOffHalfwayThroughARightRollItBlastsWhereItsCodeIs) {
    ScenetextGame g(level({"#####", "#.M.#", "#...#", "#.S.#", "#####"}, {{"Mine", 2, 3}}));
    equip(g, "Mine");
    // This stops in the frame in which the roll begins, with the code already in (3, 2) and the
    // object still on its way from x = 2 to x = 2.5.
    ASSERT_TRUE(runUntil(g, [&] { return !mineOf(g).isFree(); }));
    ASSERT_EQ(g.at(3, 2), ActCell::Mine);
    g.hub().array2D.set(3, 2, ActCell::BlastMark);
    g.run(1);
    EXPECT_FALSE(mineOf(g).jiv);
    EXPECT_TRUE(runUntil(g, [&] { return gone(g); }, 20));
    EXPECT_EQ(g.at(3, 2), ActCell::Empty);
    EXPECT_EQ(g.at(2, 2), ActCell::Empty);
    EXPECT_EQ(count(g, ActCell::Mine), 0);
    EXPECT_EQ(count(g, ActCell::BlastMark), 0);
}

TEST(MineBlast, TheBlastLeavesACellSomethingElseHasTakenAlone) {
    // By the time the blast comes, its own cell shows someone else's code: that code stays.
    ScenetextGame g(level({"#####", "#...#", "#.M.#", "#xxx#", "#####"}, {{"Mine", 2, 2}}));
    equip(g, "Mine");
    g.run(1);
    g.hub().array2D.set(2, 2, ActCell::BlastMark);
    // The first of the two frames sets the mine off and the second starts the explosion. The blast
    // itself is still to come, which leaves time to put a stone into the cell.
    g.run(2);
    ASSERT_FALSE(mineOf(g).jiv);
    g.hub().array2D.set(2, 2, ActCell::Stone);
    g.run(10);
    EXPECT_TRUE(gone(g));
    EXPECT_EQ(g.at(2, 2), ActCell::Stone);
}

// ---- scene data in error --------------------------------------------------------------------

TEST(MineLinks, AMissingLinkOrPartIsOneWarningAndNoCrash) {
    struct Case {
        const char* what;
        sf::Json fields;
        bool withAnimator;
        bool onBoard;
        bool kicked;
    };
    // Without a hub the mine never writes its code. Without a player it stands on the board and
    // reacts to marks but cannot be kicked. Without an animator both the kick and the explosion
    // still work.
    const std::vector<Case> cases = {
        {"no hub", {{"brd", nullptr}}, true, false, false},
        {"no player", {{"player", nullptr}}, true, true, false},
        {"no animator: it still blows up", sf::Json::object(), false, true, true},
    };
    for (const Case& c : cases) {
        // The picture leaves the mine's cell empty: only the mine itself puts its code there.
        ScenetextGame g(level({"######", "#.@..#", "######"}, {{"Mine", 3, 1, c.fields}}));
        if (c.withAnimator) equip(g, "Mine");
        g.run(1);
        EXPECT_EQ(g.at(3, 1) == ActCell::Mine, c.onBoard) << c.what;
        g.hold("d");
        g.run(1);
        g.release("d");
        g.run(120);
        EXPECT_EQ(mineOf(g).cellX() == 4, c.kicked) << c.what;
        if (c.onBoard) {
            // The mark has to follow the mine: it is at x = 4 in the case where it was kicked and
            // still at 3 where it was not.
            const int x = mineOf(g).cellX();
            g.hub().array2D.set(x, 1, ActCell::BlastMark);
            g.run(10);
            EXPECT_TRUE(gone(g)) << c.what;
            EXPECT_EQ(g.at(x, 1), ActCell::Empty) << c.what;
        }
        // By now well over 100 frames have run, so a warning given in each frame, or a second one
        // from the blast, would show here.
        EXPECT_EQ(g.e().log().warnings().size(), 1u) << c.what;
    }
}

TEST(MineLinks, MissingPanelsStillKill) {
    ScenetextGame g(level({"###", "#M#", "#.#", "#.#", "#@#", "###"},
                          {{"Mine", 1, 4, {{"loseMenuUI", nullptr}, {"StoneBUI", nullptr}, {"BombUI", nullptr}}}}));
    equip(g, "Mine");
    // A fall of two cells, from y = 4 to y = 2, both crushes him and explodes, so each of the
    // three missing panels would have been wanted along the way. The kill still has to set dead
    // and take away control.
    g.run(400);
    EXPECT_TRUE(g.hub().dead);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_TRUE(gone(g));
    EXPECT_GE(g.e().log().warnings().size(), 1u);
}

// ---- order ----------------------------------------------------------------------------------

TEST(MineOrder, OutcomeDoesNotDependOnFrameOrder) {
    // One mine falls onto a diamond, rolls off and drops far enough to go off beside a second,
    // which goes off in turn; meanwhile the player kicks a third along the floor to a rock.
    const std::vector<std::string> pic = {
        "############",
        "#......M...#",
        "#..........#",
        "#......d...#",
        "#..........#",
        "#@M..x...M.#",
        "############",
    };
    // A falls one cell onto the diamond at (7, 3), rolls right into column 8 and then drops three
    // cells to (8, 1), where it explodes next to D. C is the mine the player kicks along row 1.
    const std::vector<MinePlace> mines = {{"A", 7, 5}, {"C", 2, 1}, {"D", 9, 1}};
    auto play = [&](bool shuffle, std::uint32_t seed) {
        ScenetextGame g(level(pic, mines));
        equipAll(g, mines);
        if (shuffle) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        // The key is held for the whole run, so the player kicks C cell by cell from x = 2 until
        // the rock at x = 5 stops it at 4.
        g.hold("d");
        g.run(600);
        g.release("d");
        g.run(120);
        std::vector<std::string> out = g.picture(0, 0, 12, 7);
        // The seven picture rows come first, then the two panels as one entry and then the three
        // mines in the order of the list, so the mines are at indexes 8 to 10.
        out.push_back(std::string(shown(g, "StoneBUI") ? "S" : "-") + (shown(g, "BombUI") ? "B" : "-"));
        for (const auto& m : mines) out.push_back(m.name + (gone(g, m.name) ? " gone" : " here"));
        return out;
    };
    // The run in the engine's own order is the reference. It is checked by itself first, since
    // eight shuffled runs that agree with a wrong result would prove nothing.
    const auto expected = play(false, 0);
    EXPECT_EQ(expected[3], "#......d...#");
    EXPECT_EQ(expected[5], "#..@Mx.....#") << "the kicked mine stops at the rock; both blasts leave air";
    EXPECT_EQ(expected[8], "A gone");
    EXPECT_EQ(expected[9], "C here");
    EXPECT_EQ(expected[10], "D gone");
    for (std::uint32_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(play(true, seed), expected) << "seed " << seed;
}

// ---- the game's template --------------------------------------------------------------------

TEST(MineContent, TheTemplatePlacedInALevelFallsAndGoesOff) {
    auto game = TestGame::withGameContent();
    std::vector<std::string> picture = {"#######", "#..M..#", "#.....#", "#.....#", "#@....#", "#######"};
    // The text is stored under the scene's own name, which is how the hub finds the picture for
    // it.
    game->content.addText("minetest", resourceOf(picture, 0, 0));
    auto panel = [](const char* name) { return sf::Json{{"name", name}, {"active", false}, {"ui", true}}; };
    sf::Json scene = {
        {"name", "minetest"},
        {"include", {"scenetext_tiles", "scenetext_mine"}},
        {"objects",
         {{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
          {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
          {{"name", "Player"}, {"position", {1, 1, -2}}, {"sprite", "player"}, {"animator", "player"}},
          panel("loseMenuUI"), panel("StoneBUI"), panel("BombUI"),
          {{"name", "LevManager"},
           {"behaviours",
            {{{"type", "Act1LevManager"},
              {"fields",
               {{"player", "Player"}, {"sw", "Sw"}, {"mcamera", "Main Camera"}, {"edgewall", "edgewall"},
                {"wall", "wall"}, {"backgr", "backgr"}, {"almove", true}, {"speed", 4}}}}}}},
          {{"name", "Mine 1"}, {"from", "actmine"}, {"position", {3, 4, -1}}}}}};
    // The mine in this scene gives just a name, a template and a place. Its behaviour, graph and
    // sound must come from the template, where the other tests supply them through mineObject()
    // and equip().
    game->load(scene, "minetest", 997);
    game->run(1);
    Act1LevManager& hub = *game->obj("LevManager").get<Act1LevManager>();
    EXPECT_EQ(hub.array2D.get(3, 3), ActCell::Mine);
    bool sawExplosion = false;
    // From (3, 4) the mine falls three cells to the floor at y = 1, more than the two that make it
    // explode. The loop ends early once it is gone.
    for (int i = 0; i < 200 && game->e().find("Mine 1"); ++i) {
        game->run(1);
        if (sf::SceneObject* m = game->e().find("Mine 1"))
            sawExplosion = sawExplosion || m->animator->currentStateName() == "minexplose";
    }
    EXPECT_TRUE(sawExplosion);
    EXPECT_EQ(game->e().find("Mine 1"), nullptr);
    EXPECT_EQ(hub.array2D.get(3, 1), ActCell::Empty);
    // The player at (1, 1) is two cells away from the blast at (3, 1), so he stays unharmed and no
    // cause panel opens.
    EXPECT_FALSE(game->obj("BombUI").activeSelf());
    EXPECT_FALSE(hub.dead);
}

}  // namespace
}  // namespace stonefall::testing
