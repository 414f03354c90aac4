#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "checkpoint/box.hpp"
#include "checkpoint/explosive_box.hpp"
#include "checkpoint/falling_stone.hpp"
#include "checkpoint/hit.hpp"
#include "checkpoint/teleport.hpp"
#include "shell/swipe.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

// A teleport placed from the game's own template, with its partner and any fields of its own.
sf::Json teleport(const std::string& type, const std::string& name, sf::Vec3 at, const std::string& partner,
                  const sf::Json& extra = sf::Json::object()) {
    sf::Json fields = extra;
    if (!partner.empty() && !fields.contains("obj2")) fields["obj2"] = partner;
    return {{"name", name}, {"from", type}, {"position", {at.x, at.y, at.z}}, {"behaviours", {{{"fields", fields}}}}};
}

// A right-bound teleport at `a` whose partner, a left-bound one, stands at `b`.
CheckpointLevel level(std::vector<std::string> picture, sf::Vec3 a = {2, 1, 0}, sf::Vec3 b = {7, 1, 0},
                      const sf::Json& inFields = sf::Json::object(), const sf::Json& outFields = sf::Json::object()) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"falling", "box", "explosive_box", "teleports"};
    l.hubFields = {{"stone", "stone"}, {"box", "box"}, {"boxTnt", "boxTnt"}, {"box2", "box2"}};
    // The marks, so that pictures show them.
    l.legend['%'] = "59";
    l.legend['&'] = "49";
    l.legend['('] = "54";
    l.legend[')'] = "56";
    l.objects = sf::Json::array({teleport("TeleportLeftRight", "TpIn", a, "TpOut", inFields),
                                 teleport("TeleportRightLeft", "TpOut", b, "TpIn", outFields)});
    return l;
}

template <class T>
std::vector<T*> all(CheckpointGame& g) {
    std::vector<T*> out;
    for (const auto& o : g.e().objects())
        if (auto* b = o->get<T>(); b && !o->removalPending()) out.push_back(b);
    return out;
}

int playerCodes(CheckpointGame& g) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == PlrCell::Player;
    return n;
}

int warningsAbout(CheckpointGame& g, const std::string& what) {
    const auto& w = g.e().log().warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(what) != std::string::npos; }));
}

Sw& swipe(CheckpointGame& g) { return *g.e().find("Sw")->get<Sw>(); }

// Teleport A at (2, 1) with a wall after it; its partner B at (7, 1) with a wall before it, so
// the hub's own step never competes with a jump.
const std::vector<std::string> kInA = {"##########", "#.@#..#..#", "##########"};
const std::vector<std::string> kInB = {"##########", "#..#..#@.#", "##########"};

}  // namespace

// The player at rest in an entry and pressing its way lands at once in the exit; only his cell,
// his target, the camera and his facing change.
TEST(TeleportPlayer, JumpsAtOnceWithTheCamera) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        KeypadDir dir;
        bool bySwipe;
        int fromX, toX;
    };
    for (const Case& c : {Case{"right by key", kInA, KeypadDir::Right, false, 2, 7},
                          Case{"right by swipe", kInA, KeypadDir::Right, true, 2, 7},
                          Case{"left by key", kInB, KeypadDir::Left, false, 7, 2},
                          Case{"left by swipe", kInB, KeypadDir::Left, true, 7, 2}}) {
        CheckpointGame g(level(c.picture));
        plrScrpt& h = g.hub();
        h.kxcamera = 1;
        h.kycamera = -1;
        sf::SceneObject& cam = *g.e().find("Main Camera");
        const float playerZ = h.object().position().z, camZ = cam.position().z;
        const float posplZ = h.pospl.z, poscamZ = h.poscamera.z;
        if (c.bySwipe)
            swipe(g).dir = c.dir;
        else
            g.hold(keyOf(c.dir));
        g.run(1);
        EXPECT_EQ(g.at(c.fromX, 1), PlrCell::Empty) << c.name;
        EXPECT_EQ(g.at(c.toX, 1), PlrCell::Player) << c.name;
        EXPECT_EQ(playerCodes(g), 1) << c.name;
        EXPECT_EQ(h.occupantAt(c.toX, 1), h.object().id()) << c.name;
        EXPECT_EQ(h.pospl, (sf::Vec3{float(c.toX), 1, posplZ})) << c.name;
        EXPECT_EQ(h.object().position(), (sf::Vec3{float(c.toX), 1, playerZ})) << c.name;
        EXPECT_EQ(h.poscamera, (sf::Vec3{float(c.toX), 1, poscamZ})) << c.name;
        EXPECT_EQ(cam.position(), (sf::Vec3{float(c.toX), 1, camZ})) << c.name;
        EXPECT_EQ(h.r1, c.dir) << c.name;
        EXPECT_EQ(h.kxcamera, 1) << c.name;
        EXPECT_EQ(h.kycamera, -1) << c.name;
        // Held on, the input does not fire the partner, which answers only the other way: the
        // player walks on by his own steps.
        const int on = c.dir == KeypadDir::Right ? 1 : -1;
        g.run(30);
        EXPECT_EQ(h.pospl.x, float(c.toX + on)) << c.name;
        EXPECT_EQ(g.at(c.toX + on, 1), PlrCell::Player) << c.name;
        EXPECT_EQ(playerCodes(g), 1) << c.name;
    }
}

// Coming out of the left-bound teleport the player shows the pose of a step left from the exit:
// into air, or the next pose of the walk cycle on the hub's own counter.
TEST(TeleportPlayer, LeftBoundArrivesWithTheLeftStepPose) {
    struct Case {
        const char* name;
        const char* floor;   // y = 0; (1, 0) lies below and left of the exit
        int fa;
        const char* pose;
        int faAfter;
    };
    for (const Case& c : {Case{"air", "#.########", 2, "New State 7", 2},
                          Case{"ground, fa 0", "##########", 0, "New State 14", 1},
                          Case{"ground, fa 2", "##########", 2, "New State 11", 3},
                          Case{"ground, fa 3", "##########", 3, "New State 13", 0},
                          Case{"ground, fa 7 from scene data", "##########", 7, "New State 13", 0}}) {
        CheckpointGame g(level({"##########", "#..#..#@.#", c.floor}));
        g.hub().fa = c.fa;
        g.hold("a");
        g.run(1);
        ASSERT_EQ(g.at(2, 1), PlrCell::Player) << c.name;
        EXPECT_TRUE(g.hub().anim->isName(c.pose)) << c.name << ": " << g.hub().anim->currentStateName();
        EXPECT_EQ(g.hub().fa, c.faAfter) << c.name;
    }
    // The right-bound one leaves the walk counter alone.
    CheckpointGame g(level(kInA));
    g.hub().fa = 2;
    g.hold("d");
    g.run(1);
    ASSERT_EQ(g.at(7, 1), PlrCell::Player);
    EXPECT_EQ(g.hub().fa, 2);
}

// Whatever stops a jump leaves the board and the player as they were (a step of his own aside).
TEST(TeleportPlayer, NoJump) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        const char* key;
        std::function<void(CheckpointGame&)> setup;
        int endX;   // where the player's target is after the frame
    };
    auto none = [](CheckpointGame&) {};
    for (const Case& c : {
             Case{"exit taken", {"##########", "#.@#..#x.#", "##########"}, "d", none, 2},
             // With the exit taken the hub's own step rule decides: here he walks on.
             Case{"exit taken, free ahead", {"##########", "#.@...#x.#", "##########"}, "d", none, 3},
             Case{"other way", {"##########", "##@#..#..#", "##########"}, "a", none, 2},
             Case{"hammer on", kInA, "d", [](CheckpointGame& g) { g.hub().hammer = true; }, 2},
             Case{"hook on", kInA, "d", [](CheckpointGame& g) { g.hub().cruck = true; }, 2},
             Case{"still gliding in",
                  kInA,
                  "d",
                  [](CheckpointGame& g) { g.hub().object().setPosition({1.5f, 1, g.hub().pospl.z}); },
                  2},
             // Killed where he stands (a burn leaves his code in his cell): a death is final.
             Case{"dead", kInA, "d", [](CheckpointGame& g) { killPlayer(g.hub(), "DieEnemyRight", {}); }, 2},
         }) {
        CheckpointGame g(level(c.picture));
        c.setup(g);
        const auto before = g.picture(0, 0, 10, 3);
        g.hold(c.key);
        g.run(1);
        EXPECT_EQ(g.hub().pospl.x, float(c.endX)) << c.name;
        EXPECT_NE(g.at(7, 1), PlrCell::Player) << c.name;
        EXPECT_EQ(playerCodes(g), 1) << c.name;
        if (c.endX == 2) {
            EXPECT_EQ(g.picture(0, 0, 10, 3), before) << c.name;
        }
    }
}

// A stone, box or explosive box pushed ahead of the player into an entry is removed by its mark
// and made anew at the exit, from which a carry mark moves it one cell on.
namespace {
struct SendCase {
    const char* name;
    std::vector<std::string> picture;
    const char* key;
    int entryX, exitX, beyondX;
    PlrCell code, entryMark, exitMark;
};
void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }
}  // namespace

class TeleportSend : public ::testing::TestWithParam<SendCase> {};

int objectsOf(CheckpointGame& g, PlrCell code) {
    switch (code) {
    case PlrCell::Stone: return int(all<stoneRotate>(g).size());
    case PlrCell::Box: return int(all<BoxScript>(g).size());
    case PlrCell::TntBox: return int(all<BoxTNTscript>(g).size());
    default: return -1;
    }
}

sf::Vec3 onlyPosition(CheckpointGame& g, PlrCell code) {
    switch (code) {
    case PlrCell::Stone: return all<stoneRotate>(g).at(0)->pos;
    case PlrCell::Box: return all<BoxScript>(g).at(0)->pos;
    default: return all<BoxTNTscript>(g).at(0)->pos;
    }
}

// The object standing in the entry at the start.
sf::Behaviour& oldOne(CheckpointGame& g, PlrCell code) {
    switch (code) {
    case PlrCell::Stone: return *all<stoneRotate>(g).at(0);
    case PlrCell::Box: return *all<BoxScript>(g).at(0);
    default: return *all<BoxTNTscript>(g).at(0);
    }
}

TEST_P(TeleportSend, RemovedAtTheEntryMadeAnewAtTheExit) {
    const SendCase& c = GetParam();
    CheckpointGame g(level(c.picture));
    const sf::Vec3 pospl = g.hub().pospl;
    // The old object is held back for the first frame, so that the marks can be seen before it
    // acts on its own.
    sf::Behaviour& old = oldOne(g, c.code);
    old.enabled = false;
    g.hold(c.key);
    g.run(1);
    g.release(c.key);
    EXPECT_EQ(g.at(c.entryX, 1), c.entryMark);
    EXPECT_EQ(g.at(c.exitX, 1), c.exitMark);
    EXPECT_EQ(objectsOf(g, c.code), 2);
    EXPECT_EQ(g.hub().pospl, pospl) << "the player does not move";
    old.enabled = true;
    g.run(90);
    EXPECT_EQ(g.at(c.entryX, 1), PlrCell::Empty);
    EXPECT_EQ(g.at(c.exitX, 1), PlrCell::Empty);
    EXPECT_EQ(g.at(c.beyondX, 1), c.code);
    ASSERT_EQ(objectsOf(g, c.code), 1);
    EXPECT_EQ(onlyPosition(g, c.code), (sf::Vec3{float(c.beyondX), 1, -1}));
    // Nothing went off: the player is unhurt and no blast mark is left anywhere.
    EXPECT_EQ(g.hub().life, 3);
    EXPECT_FALSE(g.e().events().has("anim.play", "boxTnt minexplose"));
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 3; ++y) EXPECT_NE(g.at(x, y), PlrCell::DestroyMark) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TeleportSend,
    ::testing::Values(
        SendCase{"stone_right", {"##########", "#@O#..#..#", "##########"}, "d", 2, 7, 8, PlrCell::Stone,
                 PlrCell::DestroyMark, PlrCell::CarryRightMark},
        SendCase{"box_right", {"##########", "#@x#..#..#", "##########"}, "d", 2, 7, 8, PlrCell::Box,
                 PlrCell::DestroyMark, PlrCell::CarryRightMark},
        SendCase{"explosive_box_right", {"##########", "#@X#..#..#", "##########"}, "d", 2, 7, 8, PlrCell::TntBox,
                 PlrCell::RemoveMark, PlrCell::CarryRightMark},
        SendCase{"stone_left", {"##########", "#..#..#O@#", "##########"}, "a", 7, 2, 1, PlrCell::Stone,
                 PlrCell::DestroyMark, PlrCell::CarryLeftMark},
        SendCase{"explosive_box_left", {"##########", "#..#..#X@#", "##########"}, "a", 7, 2, 1, PlrCell::TntBox,
                 PlrCell::RemoveMark, PlrCell::CarryLeftMark}),
    [](const auto& info) { return std::string(info.param.name); });

// What the rule refuses to send stays where it is, and nothing new is made.
TEST(TeleportSendRefused, WhatTheRuleRefusesStays) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::function<void(CheckpointGame&)> setup;
    };
    auto none = [](CheckpointGame&) {};
    for (const Case& c : {
             Case{"the cell beyond the exit taken", {"##########", "#@O#..#.x#", "##########"}, none},
             Case{"the exit taken", {"##########", "#@O#..#x.#", "##########"}, none},
             Case{"the player not behind", {"##########", "#.O#@.#..#", "##########"}, none},
             Case{"a heavy box", {"##########", "#@B#..#..#", "##########"}, none},
             Case{"a mine", {"##########", "#@M#..#..#", "##########"}, none},
             Case{"hammer on", {"##########", "#@O#..#..#", "##########"},
                  [](CheckpointGame& g) { g.hub().hammer = true; }},
         }) {
        CheckpointGame g(level(c.picture));
        c.setup(g);
        const std::size_t objects = g.e().objects().size();
        const PlrCell entry = g.at(2, 1);
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.at(2, 1), entry) << c.name;
        EXPECT_EQ(g.picture(7, 1, 2, 1), std::vector<std::string>{c.picture[1].substr(7, 2)}) << c.name;
        EXPECT_EQ(g.e().objects().size(), objects) << c.name;
    }
}

// A stone pushed in from two cells away comes out at the exit; the player, still pressing
// right, steps into the emptied entry, follows it through and pushes it on. The outcome is the
// same whatever order the objects take their steps in.
TEST(TeleportScenario, StoneGoesThroughAndThePlayerFollows) {
    for (std::uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        CheckpointGame g(level({"##########", "#@O.##...#", "##########"}, {3, 1, 0}, {6, 1, 0}));
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.hold("d");
        std::set<sf::ObjectId> stones;
        for (int i = 0; i < 300; ++i) {
            g.run(1);
            for (stoneRotate* st : all<stoneRotate>(g)) stones.insert(st->object().id());
            EXPECT_LE(playerCodes(g), 1) << "seed " << seed << " frame " << i;
        }
        EXPECT_EQ(g.picture(0, 0, 10, 3), (std::vector<std::string>{"##########", "#...##.@O#", "##########"}))
            << "seed " << seed;
        EXPECT_EQ(stones.size(), 2u) << "sent once: seed " << seed;
        ASSERT_EQ(all<stoneRotate>(g).size(), 1u);
        EXPECT_EQ(all<stoneRotate>(g)[0]->pos, (sf::Vec3{8, 1, -1}));
        EXPECT_EQ(g.hub().pospl.x, 7);
    }
}

// Scene data in error skips the action with one warning, never a crash and never a stray mark.
TEST(TeleportSceneData, MissingLinksWarnOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        sf::Json inFields;
        const char* warning;
        int jumpTo;   // where the player's target should be after the run
    };
    for (const Case& c : {
             Case{"no stone template", {"##########", "#@O#..#..#", "##########"}, {{"stn", nullptr}}, "(stn)", 1},
             Case{"no box template", {"##########", "#@x#..#..#", "##########"}, {{"bx", nullptr}}, "(bx)", 1},
             Case{"no explosive box template", {"##########", "#@X#..#..#", "##########"}, {{"bx3", nullptr}},
                  "(bx3)", 1},
             Case{"no hub", kInA, {{"brd", nullptr}}, "no hub link (brd)", 2},
             Case{"no partner", kInA, {{"obj2", nullptr}}, "no partner (obj2)", 2},
         }) {
        CheckpointGame g(level(c.picture, {2, 1, 0}, {7, 1, 0}, c.inFields));
        const std::size_t objects = g.e().objects().size();
        const auto before = g.picture(0, 0, 10, 3);
        g.hold("d");
        g.run(20);
        EXPECT_EQ(g.picture(0, 0, 10, 3), before) << c.name;
        EXPECT_EQ(g.e().objects().size(), objects) << c.name;
        EXPECT_EQ(g.hub().pospl.x, float(c.jumpTo)) << c.name;
        EXPECT_EQ(warningsAbout(g, c.warning), 1) << c.name;
    }
}

// An exit on or beyond the border: off the board nothing matches and nothing is written.
TEST(TeleportSceneData, BorderExits) {
    // The exit beyond the board: neither the player nor a stone goes.
    for (const auto& picture : {kInA, std::vector<std::string>{"##########", "#@O#..#..#", "##########"}}) {
        CheckpointGame g(level(picture, {2, 1, 0}, {40, 1, 0}));
        const std::size_t objects = g.e().objects().size();
        const auto before = g.picture(0, 0, 32, 3);
        g.hold("d");
        g.run(5);
        EXPECT_EQ(g.picture(0, 0, 32, 3), before);
        EXPECT_EQ(g.e().objects().size(), objects);
    }
    // The exit in the last column: the player may land there, a stone has no cell to move on to.
    {
        CheckpointGame g(level(kInA, {2, 1, 0}, {31, 1, 0}));
        g.hold("d");
        g.run(1);
        EXPECT_EQ(g.at(31, 1), PlrCell::Player);
        EXPECT_EQ(g.hub().pospl.x, 31);
    }
    {
        CheckpointGame g(level({"##########", "#@O#..#..#", "##########"}, {2, 1, 0}, {31, 1, 0}));
        const std::size_t objects = g.e().objects().size();
        g.hold("d");
        g.run(5);
        EXPECT_EQ(g.at(2, 1), PlrCell::Stone);
        EXPECT_EQ(g.at(31, 1), PlrCell::Empty);
        EXPECT_EQ(g.e().objects().size(), objects);
    }
}

// A player burnt in an entry who holds its key goes nowhere until the burn is over: the jump's
// step pose must not replace the burn, whose end is what gives him input back.
TEST(TeleportPlayer, ABurningPlayerIsNotSentAndGetsInputBack) {
    CheckpointGame g(level(kInB));
    g.run(2);
    strikePlayer(g.hub(), HitForm::Burn, {}, "Ozog");
    g.hold("a");
    g.run(3);
    EXPECT_EQ(g.at(7, 1), PlrCell::Player);
    EXPECT_EQ(g.hub().anim->currentStateName(), "Ozog");
    // The burn runs its course; then the held key sends him.
    for (int i = 0; i < 600 && !g.hub().almove; ++i) {
        g.run(1);
        pollBurnEnd(g.hub(), {});
    }
    ASSERT_TRUE(g.hub().almove);
    g.run(1);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    EXPECT_EQ(g.at(7, 1), PlrCell::Empty);
}
