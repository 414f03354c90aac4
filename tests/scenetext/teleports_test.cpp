#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "scenetext/mine.hpp"
#include "scenetext/stones.hpp"
#include "scenetext/teleports.hpp"
#include "shell/swipe.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Quarter-second frames: a whole cell is four frames at the hub's speed of 1.
constexpr float kDt = 0.25f;

sf::Json stoneObject(const std::string& type, const std::string& name, int x, int y) {
    sf::Json fields = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}};
    if (type != "Stone1" && type != "StoneObj") {
        fields["loseMenuUI"] = "LosePanel";
        fields["StoneUI"] = "CauseUI";
    }
    return {{"name", name},
            {"position", {x, y, -1}},
            {"sound", {{"clip", "stoneroll"}, {"length", 1.0}}},
            {"behaviours", {{{"type", type}, {"fields", fields}}}}};
}

sf::Json mineObject(const std::string& name, int x, int y) {
    sf::Json fields = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"},
                       {"loseMenuUI", "LosePanel"}, {"StoneBUI", "CauseUI"}, {"BombUI", "CauseUI"}};
    return {{"name", name},
            {"position", {x, y, -1}},
            {"sound", {{"clip", "minerolls"}, {"length", 0.5}}},
            {"behaviours", {{{"type", "BombScript"}, {"fields", fields}}}}};
}

sf::Json entryObject(int x, int y, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}, {"tlpC", "Exit"}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    return {{"name", "Entry"}, {"position", {x, y, -1}}, {"behaviours", {{{"type", "TeleportYellow"}, {"fields", f}}}}};
}

sf::Json exitObject(int x, int y, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"},          {"player", "Player"},   {"sw", "Sw"},
                  {"tlpY", "Entry"},       {"prefStn", "copyStone"}, {"prefMine", "copyMine"}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    return {{"name", "Exit"}, {"position", {x, y, -1}}, {"behaviours", {{{"type", "TeleportCunui"}, {"fields", f}}}}};
}

// A level with the entry and the exit where given and the two templates the exit makes its
// copies from; `before` objects are made (and step) before the teleports, `after` ones after.
ScenetextLevel level(const std::vector<std::string>& picture, int ex, int ey, int ox, int oy,
                     const std::vector<sf::Json>& before, const std::vector<sf::Json>& after = {},
                     bool exitFirst = false) {
    ScenetextLevel l;
    l.picture = picture;
    for (const auto& o : before) l.objects.push_back(o);
    if (exitFirst) {
        l.objects.push_back(exitObject(ox, oy));
        l.objects.push_back(entryObject(ex, ey));
    } else {
        l.objects.push_back(entryObject(ex, ey));
        l.objects.push_back(exitObject(ox, oy));
    }
    for (const auto& o : after) l.objects.push_back(o);
    sf::Json stone = stoneObject("Stone1", "copyStone", 0, 0);
    stone.erase("position");
    sf::Json mine = mineObject("copyMine", 0, 0);
    mine.erase("position");
    l.templates.push_back(stone);
    l.templates.push_back(mine);
    return l;
}

template <class T>
std::vector<sf::SceneObject*> objectsWith(ScenetextGame& g) {
    std::vector<sf::SceneObject*> found;
    for (const auto& o : g.e().objects())
        if (o->get<T>()) found.push_back(o.get());
    return found;
}

// Copies are the objects the exit made: named after their template.
int copies(ScenetextGame& g, const std::string& tmpl) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += o->name.rfind(tmpl, 0) == 0;
    return n;
}

TeleportCunui& exitOf(ScenetextGame& g) { return *g.game().obj("Exit").get<TeleportCunui>(); }
TeleportYellow& entryOf(ScenetextGame& g) { return *g.game().obj("Entry").get<TeleportYellow>(); }

// The entry at (2, 2) and the exit at (6, 2), each on rock; the player far off at (8, 1).
const std::vector<std::string> kPair = {
    "##########",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#.x...x.@#",
    "##########",
};

TEST(Teleports, AStoneFallingOntoTheEntryIsCopiedOnTopOfTheExitAtOnceAndVanishesWhenItLands) {
    ScenetextGame g(level(kPair, 2, 2, 6, 2, {stoneObject("Stone1", "Stone", 2, 4)}));
    g.run(1, kDt);
    // The stone has set off for the cell above the entry; the copy is already on the exit.
    EXPECT_EQ(g.at(2, 2), ActCell::TeleportIn);
    EXPECT_EQ(g.at(6, 2), ActCell::TeleportOut);
    EXPECT_EQ(g.at(2, 3), ActCell::Stone);
    EXPECT_EQ(g.at(6, 3), ActCell::Stone);
    EXPECT_EQ(copies(g, "copyStone"), 1);
    EXPECT_NE(g.e().find("Stone"), nullptr);
    EXPECT_FALSE(exitOf(g).vl);
    g.run(12, kDt);
    EXPECT_EQ(g.e().find("Stone"), nullptr);
    EXPECT_EQ(g.at(2, 3), ActCell::Empty);
    ASSERT_EQ(copies(g, "copyStone"), 1);
    // The copy is an ordinary stone resting on the exit, with its own code in its cell.
    std::vector<sf::SceneObject*> stones = objectsWith<Stone1>(g);
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_TRUE(sf::sameSpot(stones[0]->position(), {6, 3, -1}));
    EXPECT_EQ(g.at(6, 3), ActCell::Stone);
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

TEST(Teleports, AMineArrivingAfterAShortFallIsCopiedAsAMine) {
    ScenetextGame g(level(kPair, 2, 2, 6, 2, {mineObject("Mine", 2, 4)}));
    g.run(16, kDt);
    EXPECT_EQ(g.e().find("Mine"), nullptr);
    EXPECT_EQ(copies(g, "copyMine"), 1);
    EXPECT_EQ(copies(g, "copyStone"), 0);
    EXPECT_EQ(g.at(6, 3), ActCell::Mine);
    EXPECT_EQ(g.at(2, 3), ActCell::Empty);
    EXPECT_FALSE(exitOf(g).vk);
}

// Whatever stands on top of the exit, an arrival that takes itself away is lost.
struct BlockedCase {
    const char* what;
    bool mine;
};

class TeleportsBlocked : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(TeleportsBlocked, AnArrivalWhileTheExitsTopIsTakenVanishesWithoutACopy) {
    const BlockedCase& c = GetParam();
    std::vector<std::string> pic = kPair;
    pic[4][6] = 'x';   // rock on top of the exit, at (6, 3)
    ScenetextGame g(level(pic, 2, 2, 6, 2, {c.mine ? mineObject("Arrival", 2, 4) : stoneObject("Stone1", "Arrival", 2, 4)}));
    g.run(16, kDt);
    EXPECT_EQ(g.e().find("Arrival"), nullptr) << c.what;
    EXPECT_EQ(copies(g, "copyStone") + copies(g, "copyMine"), 0) << c.what;
    EXPECT_EQ(g.at(6, 3), ActCell::Rock) << c.what;
    EXPECT_EQ(g.at(2, 3), ActCell::Empty) << c.what;
    EXPECT_FALSE(exitOf(g).vl || exitOf(g).vk) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Arrivals, TeleportsBlocked,
                         ::testing::Values(BlockedCase{"stone", false}, BlockedCase{"mine", true}), test_support::CaseName());

TEST(Teleports, AMineFallingMoreThanOneCellOntoTheEntryIsNotCopied) {
    ScenetextGame g(level(kPair, 2, 2, 6, 2, {mineObject("Mine", 2, 5)}));
    g.run(24, kDt);
    EXPECT_EQ(copies(g, "copyMine"), 0);
    EXPECT_FALSE(exitOf(g).vk);
    EXPECT_NE(g.at(6, 3), ActCell::Mine);
    // The entry keeps its place.
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Entry").position(), {2, 2, -1}));
}

TEST(Teleports, AStoneStayingOnTheEntryIsCopiedOnceAndAgainEachTimeTheExitsTopIsFree) {
    // This stone is not taken by the teleport: it rests on the entry for good.
    ScenetextGame g(level(kPair, 2, 2, 6, 2, {stoneObject("StoneObj", "Stone", 2, 3)}));
    g.run(20, kDt);
    EXPECT_NE(g.e().find("Stone"), nullptr);
    EXPECT_EQ(g.at(2, 3), ActCell::Stone);
    ASSERT_EQ(copies(g, "copyStone"), 1);
    // The copy goes away: the exit's top is free again, and the stone on the entry is sent again.
    for (sf::SceneObject* o : objectsWith<Stone1>(g)) g.e().destroy(o);
    g.hub().array2D.set(6, 3, ActCell::Empty);
    g.run(2, kDt);
    EXPECT_EQ(copies(g, "copyStone"), 1);
    EXPECT_EQ(g.at(6, 3), ActCell::Stone);
}

TEST(Teleports, ThePlayerOnTheEntrysTopIsNeverCarried) {
    std::vector<std::string> pic = kPair;
    pic[6][8] = '.';
    pic[4][2] = '@';   // the player stands on the entry, at (2, 3)
    ScenetextGame g(level(pic, 2, 2, 6, 2, {}));
    g.run(12, kDt);
    EXPECT_EQ(g.at(2, 3), ActCell::Player);
    EXPECT_EQ(g.at(6, 3), ActCell::Empty);
    EXPECT_FALSE(exitOf(g).vl || exitOf(g).vk);
    EXPECT_EQ(copies(g, "copyStone") + copies(g, "copyMine"), 0);
}

TEST(Teleports, TheCopyFollowsTheExitWhereverItHasFallen) {
    std::vector<std::string> pic = kPair;
    pic[6][6] = '.';   // no rock under the exit: from (6, 3) it falls two cells onto the floor
    // The stone comes after the exit has landed.
    ScenetextGame g(level(pic, 2, 2, 6, 3, {stoneObject("Stone1", "Stone", 2, 6)}));
    g.run(30, kDt);
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Exit").position(), {6, 1, -1}));
    EXPECT_EQ(g.at(6, 1), ActCell::TeleportOut);
    EXPECT_EQ(g.at(6, 3), ActCell::Empty);
    ASSERT_EQ(copies(g, "copyStone"), 1);
    EXPECT_EQ(g.at(6, 2), ActCell::Stone);
    EXPECT_TRUE(sf::sameSpot(objectsWith<Stone1>(g)[0]->position(), {6, 2, -1}));
}

TEST(Teleports, TheOutcomeOfACopyDoesNotDependOnFrameOrder) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ScenetextGame g(level(kPair, 2, 2, 6, 2, {stoneObject("Stone1", "Stone", 2, 5)}));
        g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(30, kDt);
        EXPECT_EQ(g.e().find("Stone"), nullptr) << seed;
        EXPECT_EQ(copies(g, "copyStone"), 1) << seed;
        EXPECT_EQ(g.at(6, 3), ActCell::Stone) << seed;
        EXPECT_EQ(g.at(2, 3), ActCell::Empty) << seed;
        EXPECT_FALSE(exitOf(g).vl) << seed;
    }
}

// A copy announced while the exit is on its way is made once the exit comes to rest, even
// though the arrival has removed itself meanwhile.
TEST(Teleports, ACopyAnnouncedWhileTheExitGlidesIsMadeWhenItArrives) {
    // The exit steps first, then the entry, then the stone resting on the entry, which goes
    // in its first frame: the exit has set off by then, and is gliding when the stone goes.
    ScenetextGame g(level(kPair, 2, 2, 6, 3, {}, {stoneObject("Stone1", "Stone", 2, 3)}, true));
    g.run(1, kDt);
    EXPECT_EQ(g.e().find("Stone"), nullptr);
    EXPECT_TRUE(exitOf(g).vl);
    EXPECT_EQ(g.at(6, 3), ActCell::Stone);
    g.run(8, kDt);
    EXPECT_FALSE(exitOf(g).vl);
    EXPECT_EQ(copies(g, "copyStone"), 1);
    EXPECT_EQ(g.at(6, 3), ActCell::Stone);
    EXPECT_EQ(g.at(2, 3), ActCell::Empty);
}

// A stone falls onto the entry while the exit falls its last cell: both come to rest in the
// same frame, and in sixteen orders of steps a copy is made in every one. (An exit that moves on
// after making a copy shows a fresh empty top to an arrival still gliding in, which may then be
// copied once more, as for a stone that stays on the entry.) Every stone code has its stone.
TEST(Teleports, ACopyWhileTheExitGlidesIsMadeInEveryOrder) {
    for (std::uint32_t seed = 1; seed <= 16; ++seed) {
        ScenetextGame g(level(kPair, 2, 2, 6, 3, {stoneObject("Stone1", "Stone", 2, 4)}));
        g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(30, kDt);
        EXPECT_EQ(g.e().find("Stone"), nullptr) << seed;
        const int made = copies(g, "copyStone");
        EXPECT_GE(made, 1) << seed;
        int codes = 0;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 8; ++y) codes += g.at(x, y) == ActCell::Stone;
        EXPECT_EQ(codes, made) << seed;
        EXPECT_EQ(g.at(6, 3), ActCell::Stone) << seed;
        EXPECT_FALSE(exitOf(g).vl) << seed;
    }
}

// A room with one teleport under test at (4, 3), `below` and `above` around it, and its
// partner at (7, 2) on rock.
std::vector<std::string> moveRoom(char below, char above) {
    std::vector<std::string> pic = {
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#.x.x..x@#",
        "##########",
    };
    pic[5][4] = below;
    pic[3][4] = above;
    return pic;
}

struct MoveCase {
    const char* what;
    char below, above;
    int dy;   // where the teleport goes: -1 down, 1 up, 0 it stays
};

class TeleportsMove : public ::testing::TestWithParam<std::tuple<bool, MoveCase>> {};

TEST_P(TeleportsMove, FallsIntoAirAndBeamsAndRidesWindIntoAir) {
    const bool exit = std::get<0>(GetParam());
    const MoveCase& c = std::get<1>(GetParam());
    const std::vector<std::string> pic = moveRoom(c.below, c.above);
    ScenetextGame g(exit ? level(pic, 7, 2, 4, 3, {}) : level(pic, 4, 3, 7, 2, {}));
    const ActCell code = exit ? ActCell::TeleportOut : ActCell::TeleportIn;
    g.run(1, kDt);
    const sf::Vec3 now = exit ? exitOf(g).target() : entryOf(g).target();
    EXPECT_FLOAT_EQ(now.y, float(3 + c.dy)) << c.what;
    EXPECT_EQ(g.at(4, 3 + c.dy), code) << c.what;
    if (c.dy != 0) {
        EXPECT_EQ(g.at(4, 3), ActCell::Empty) << c.what;
    }
    // A whole cell is one glide, at the hub's speed.
    g.run(3, kDt);
    const sf::SceneObject& o = g.game().obj(exit ? "Exit" : "Entry");
    EXPECT_TRUE(sf::sameSpot(o.position(), {4, float(3 + c.dy), -1})) << c.what;
    // Teleports never count a fall nor hurt anyone.
    EXPECT_FALSE(g.hub().dead) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TeleportsMove,
    ::testing::Combine(::testing::Bool(),
                       ::testing::Values(MoveCase{"air", '.', '.', -1}, MoveCase{"beam down", '|', '.', -1},
                                         MoveCase{"beam left", '-', '.', -1}, MoveCase{"beam right", '=', '.', -1},
                                         MoveCase{"wind", 'w', '.', 1}, MoveCase{"wind machine", 'v', '.', 1},
                                         MoveCase{"wind under rock", 'w', 'x', 0},
                                         MoveCase{"wind under a stone", 'w', 'S', 0}, MoveCase{"rock", 'x', '.', 0},
                                         MoveCase{"soil", 'g', '.', 0}, MoveCase{"diamond", 'd', '.', 0})));

struct PushCase {
    const char* what;
    bool left;              // the player stands right of the teleport and pushes it left
    bool exit;              // the exit is pushed, not the entry
    const char* key;        // nullptr: the swipe points the way
    const char* flagOff;    // nullptr: all three flags set
    char beyond;
    bool pushed;
};

class TeleportsPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(TeleportsPush, ThePlayerPushesATeleportAWholeCellSideways) {
    const PushCase& c = GetParam();
    std::vector<std::string> pic = {
        "##########",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#........#",
        "#xxxxxxxx#",
        "##########",
    };
    const int px = c.left ? 4 : 2, bx = c.left ? 2 : 4;
    pic[5][std::size_t(px)] = '@';
    pic[5][std::size_t(bx)] = c.beyond;
    ScenetextGame g(c.exit ? level(pic, 7, 2, 3, 2, {}) : level(pic, 3, 2, 7, 2, {}));
    const ActCell code = c.exit ? ActCell::TeleportOut : ActCell::TeleportIn;
    g.run(1, kDt);
    ASSERT_EQ(g.at(3, 2), code);
    if (c.flagOff) {
        const std::string f = c.flagOff;
        (f == "fg" ? g.hub().fg : f == "fgf" ? g.hub().fgf : g.hub().fgm) = false;
    }
    if (c.key)
        g.hold(c.key);
    else
        g.game().obj("Sw").get<Sw>()->dir = c.left ? KeypadDir::Left : KeypadDir::Right;
    g.run(1, kDt);
    const sf::Vec3 target = c.exit ? exitOf(g).target() : entryOf(g).target();
    if (!c.pushed) {
        EXPECT_EQ(g.at(3, 2), code) << c.what;
        EXPECT_FLOAT_EQ(target.x, 3.0f) << c.what;
        EXPECT_NE(g.at(bx, 2), code) << c.what;
        return;
    }
    EXPECT_EQ(g.at(px, 2), ActCell::Empty) << c.what;
    EXPECT_EQ(g.at(3, 2), ActCell::Player) << c.what;
    EXPECT_EQ(g.at(bx, 2), code) << c.what;
    EXPECT_FLOAT_EQ(target.x, float(bx)) << c.what;
    EXPECT_FALSE(g.hub().fgm) << c.what;
    EXPECT_EQ(g.hub().n, c.left ? KeypadDir::Left : KeypadDir::Right) << c.what;
    EXPECT_EQ(g.trueParam(), c.left ? "kl1" : "kr1") << c.what;
    EXPECT_FLOAT_EQ(g.hub().pospl.x, float(px) + (c.left ? -0.5f : 0.5f)) << c.what;
    if (c.key) g.release(c.key);
    g.game().obj("Sw").get<Sw>()->dir = KeypadDir::None;
    g.run(12, kDt);
    g.settle();
    EXPECT_TRUE(sf::sameSpot(g.game().obj(c.exit ? "Exit" : "Entry").position(), {float(bx), 2, -1})) << c.what;
    EXPECT_EQ(g.hub().cellX(), 3) << c.what;
    EXPECT_EQ(g.at(3, 2), ActCell::Player) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, TeleportsPush,
    ::testing::Values(PushCase{"right by key", false, false, "d", nullptr, '.', true},
                      PushCase{"left by key", true, false, "a", nullptr, '.', true},
                      PushCase{"right by swipe", false, false, nullptr, nullptr, '.', true},
                      PushCase{"left by swipe", true, true, nullptr, nullptr, '.', true},
                      PushCase{"exit right", false, true, "d", nullptr, '.', true},
                      PushCase{"into wind", false, false, "d", nullptr, 'w', true},
                      PushCase{"into a beam", true, false, "a", nullptr, '|', true},
                      PushCase{"against rock", false, false, "d", nullptr, 'x', false},
                      PushCase{"against soil", false, false, "d", nullptr, 'g', false},
                      PushCase{"without fg", false, false, "d", "fg", '.', false},
                      PushCase{"without fgf", false, false, "d", "fgf", '.', false},
                      PushCase{"without fgm", false, false, "d", "fgm", '.', false},
                      PushCase{"wrong way", false, false, "a", nullptr, '.', false}), test_support::CaseName());

TEST(Teleports, NoPushWhileInputIsOff) {
    std::vector<std::string> pic = moveRoom('x', '.');
    pic[4][3] = '@';   // the player at (3, 3), left of the entry at (4, 3) on rock
    pic[6][3] = 'x';
    pic[6][8] = '.';
    ScenetextLevel l = level(pic, 4, 3, 7, 2, {});
    l.hubFields = {{"almove", false}};
    ScenetextGame g(l);
    g.hold("d");
    g.run(4, kDt);
    EXPECT_EQ(g.at(4, 3), ActCell::TeleportIn);
    EXPECT_EQ(g.at(3, 3), ActCell::Player);
    EXPECT_TRUE(g.hub().fgm);
}

TEST(Teleports, MissingLinksAndTemplatesSkipTheCopyWithOneWarning) {
    ScenetextLevel l = level(kPair, 2, 2, 6, 2, {stoneObject("Stone1", "Stone", 2, 4)});
    l.objects[2]["behaviours"][0]["fields"]["prefStn"] = nullptr;
    ScenetextGame g(l);
    g.run(16, kDt);
    EXPECT_EQ(g.e().find("Stone"), nullptr);
    EXPECT_EQ(copies(g, "copyStone"), 0);
    // Nothing is left on top of the exit for a stone that never comes.
    EXPECT_EQ(g.at(6, 3), ActCell::Empty);
    EXPECT_FALSE(exitOf(g).vl);
    ASSERT_EQ(g.e().log().warnings().size(), 1u);
    EXPECT_NE(g.e().log().warnings()[0].find("prefStn"), std::string::npos);

    ScenetextLevel u = level(kPair, 2, 2, 6, 2, {stoneObject("Stone1", "Stone", 2, 4)});
    u.objects[1]["behaviours"][0]["fields"]["tlpC"] = nullptr;
    u.objects[2]["behaviours"][0]["fields"]["tlpY"] = nullptr;
    ScenetextGame h(u);
    h.run(16, kDt);
    EXPECT_EQ(copies(h, "copyStone"), 0);
    EXPECT_EQ(h.at(6, 3), ActCell::Empty);
    EXPECT_EQ(h.e().log().warnings().size(), 2u);
    // The teleports still stand on the board as blocks.
    EXPECT_EQ(h.at(2, 2), ActCell::TeleportIn);
    EXPECT_EQ(h.at(6, 2), ActCell::TeleportOut);
}

// `pos` is a public field: scene data may give it (the start takes the object's position).
TEST(Teleports, PosIsAFieldOfTheSceneData) {
    ScenetextLevel l = level(kPair, 2, 2, 6, 2, {});
    l.objects[0]["behaviours"][0]["fields"]["pos"] = {2, 2, -1};
    l.objects[1]["behaviours"][0]["fields"]["pos"] = {6, 2, -1};
    ScenetextGame g(l);
    g.run(1, kDt);
    EXPECT_TRUE(sf::sameSpot(entryOf(g).target(), {2, 2, -1}));
    EXPECT_EQ(g.at(2, 2), ActCell::TeleportIn);
    EXPECT_EQ(g.at(6, 2), ActCell::TeleportOut);
}

}  // namespace
}  // namespace stonefall::testing
