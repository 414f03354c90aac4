// The prototype board and its actor: the tiles by three templates, the start found in the second
// column, the whole-cell steps with the parameters that stay set between them, and the box
// pushed in all four directions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "builtinmap/maps/tables.hpp"
#include "builtinmap/prototype.hpp"
#include "platform/content.hpp"
#include "support/game_fixture.hpp"

namespace stonefall {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class ProtoGame {
public:
    // `paint` changes the board after its construction, before anything starts.
    explicit ProtoGame(sf::Vec3 actorAt = {1, 12, -1}, const std::function<void(NewBehaviourScript1&)>& paint = {},
                       bool withBoard = true)
        : g_(std::make_unique<testing::TestGame>()) {
        const std::string dir = STONEFALL_CONTENT_DIR;
        g_->content.addTemplates("builtinmap_tiles", sf::readJsonFile(dir + "/templates/builtinmap_tiles.json"));
        g_->content.addGraph(sf::parseGraph(sf::readJsonFile(dir + "/animators/stepwalker.json"), "stepwalker"));
        sf::Json actorFields = {{"sw", "Sw"}};
        if (withBoard) actorFields["brd"] = "Board";
        const sf::Json objects = sf::Json::array(
            {{{"name", "Sw"}, {"behaviours", sf::Json::array({{{"type", "Sw"}}})}},
             {{"name", "Board"},
              {"behaviours",
               sf::Json::array({{{"type", "NewBehaviourScript1"},
                                 {"fields", {{"prefab1", "edgewall"}, {"prefab2", "backgr"}, {"prefab3", "wall"}}}}})}},
             {{"name", "Actor"},
              {"position", {actorAt.x, actorAt.y, actorAt.z}},
              {"sprite", "player"},
              {"animator", "stepwalker"},
              {"behaviours", sf::Json::array({{{"type", "Actor"}, {"fields", actorFields}}})}}});
        g_->load({{"include", {"builtinmap_tiles"}}, {"objects", objects}}, "ProtoTest");
        if (paint) paint(board());
        run(1);
    }

    sf::Engine& e() { return g_->e(); }
    NewBehaviourScript1& board() { return *g_->obj("Board").get<NewBehaviourScript1>(); }
    Actor& actor() { return *g_->obj("Actor").get<Actor>(); }
    sf::SceneObject& actorObj() { return g_->obj("Actor"); }
    MapCell cell(int x, int y) { return board().cellAt(x, y); }
    void set(int x, int y, MapCell c) { board().array2D.set(x, y, c); }
    void run(int frames) { g_->run(frames, kDt); }
    bool param(const char* name) { return actorObj().animator->getBool(name); }
    std::string params() {
        std::string on;
        for (const char* p : kStepParams)
            if (param(p)) on += p;
        return on;
    }
    // Puts the actor at rest in (x, y), the board showing him there.
    void put(int x, int y) {
        Actor& a = actor();
        if (cell(int(a.pos.x), int(a.pos.y)) == MapCell::Player) set(int(a.pos.x), int(a.pos.y), MapCell::Empty);
        a.pos = {float(x), float(y), a.pos.z};
        actorObj().setPosition(a.pos);
        set(x, y, MapCell::Player);
    }
    void press(const char* key) {
        e().input().keyPress(key);
        run(1);
        e().input().keyRelease(key);
        run(30);
    }

private:
    std::unique_ptr<testing::TestGame> g_;
};

TEST(ProtoBoard, OneTileACellByThreeTemplatesLaidOnce) {
    ProtoGame g;
    std::map<std::string, int> tiles;
    for (const auto& o : g.e().objects())
        if (o->position().z == 0 && o->sprite) ++tiles[o->sprite->sprite];
    int edge = 0, open = 0, other = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 25; ++y) {
            const auto c = MapCell(maps::mapproto.at(x, y));
            (c == MapCell::EdgeWall ? edge : c == MapCell::Empty ? open : other) += 1;
        }
    EXPECT_EQ(tiles["caveEdge"], edge);
    EXPECT_EQ(tiles["caveBack"], open);
    EXPECT_EQ(tiles["caveRock"], other);   // rock and the player's cell alike
    EXPECT_EQ(edge + open + other, 1000);
    EXPECT_TRUE(g.board().boardFromTable());
    // Walking changes the board, never the tiles.
    g.press("d");
    int after = 0;
    for (const auto& o : g.e().objects()) after += o->position().z == 0 && o->sprite.has_value();
    EXPECT_EQ(after, 1000);
    EXPECT_TRUE(g.e().log().warnings().empty());
}

// He searches the second column from the bottom for the first Player cell, and glides there from
// where the scene put him before he takes a step.
TEST(ProtoStart, FoundInTheSecondColumnAndGlidedTo) {
    ProtoGame g({5, 12, -1});
    EXPECT_EQ(g.actor().startX(), 1);
    EXPECT_EQ(g.actor().startY(), 12);
    EXPECT_TRUE(sf::sameSpot(g.actor().pos, {1, 12, -1}));
    g.e().input().keyPress("d");
    int frames = 1;
    while (!g.actor().atRest() && frames < 200) {
        EXPECT_EQ(g.cell(2, 12), MapCell::Empty);
        EXPECT_EQ(g.cell(1, 12), MapCell::Player);
        g.run(1);
        ++frames;
    }
    EXPECT_NEAR(frames, int(4 / (g.actor().glideSpeed() * kDt)), 1);   // 4 cells at 3 a second
    g.run(1);
    EXPECT_EQ(g.cell(2, 12), MapCell::Player);
    EXPECT_EQ(g.cell(1, 12), MapCell::Empty);
}

TEST(ProtoStart, TheLowestPlayerCellOfTheColumnOrNone) {
    ProtoGame low({1, 12, -1}, [](NewBehaviourScript1& b) { b.array2D.set(1, 5, MapCell::Player); });
    EXPECT_EQ(low.actor().startY(), 5);
    // A Player code outside the second column is not looked at: he heads for (0, 0).
    ProtoGame none({1, 12, -1}, [](NewBehaviourScript1& b) {
        b.array2D.set(1, 12, MapCell::Empty);
        b.array2D.set(2, 12, MapCell::Player);
    });
    EXPECT_EQ(none.actor().startX(), 0);
    EXPECT_EQ(none.actor().startY(), 0);
    EXPECT_TRUE(sf::sameSpot(none.actor().pos, {0, 0, -1}));
}

// The parameters tell the direction of the last step and are never reset in between.
TEST(ProtoSteps, TheLastStepsParameterStaysSet) {
    ProtoGame g;
    EXPECT_EQ(g.params(), "");
    g.put(10, 11);
    g.press("w");
    EXPECT_EQ(g.cell(10, 12), MapCell::Player);
    EXPECT_EQ(g.params(), "www");
    g.run(120);
    EXPECT_EQ(g.params(), "www");
    g.press("d");
    EXPECT_EQ(g.params(), "ddd");
    g.press("s");
    EXPECT_EQ(g.params(), "sss");
    g.press("a");
    EXPECT_EQ(g.params(), "aaa");
    // A refused step leaves them as they were.
    g.set(9, 11, MapCell::Rock);
    g.press("a");
    EXPECT_EQ(g.params(), "aaa");
    EXPECT_EQ(g.cell(10, 11), MapCell::Player);
}

TEST(ProtoSteps, LeftFirstAndOnlyOneStepAFrame) {
    ProtoGame g;
    g.put(10, 11);
    for (const char* key : {"a", "d", "w"}) g.e().input().keyPress(key);
    g.run(1);
    EXPECT_EQ(g.cell(9, 11), MapCell::Player);
    EXPECT_EQ(g.cell(10, 11), MapCell::Empty);
    EXPECT_EQ(g.params(), "aaa");
    int players = 0;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 25; ++y) players += g.cell(x, y) == MapCell::Player;
    EXPECT_EQ(players, 1);
}

TEST(ProtoSteps, TheSwipeAsksLikeTheKey) {
    ProtoGame g;
    g.put(10, 11);
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Down;
    g.run(1);
    EXPECT_EQ(g.cell(10, 10), MapCell::Player);
    EXPECT_EQ(g.params(), "sss");
}

// Only open cave lets him in, and a right passage only from its left; rock, the outline and the
// player's code of the table all stop him.
TEST(ProtoSteps, WhatHeMayEnter) {
    struct Case {
        MapCell c;
        const char* key;
        bool enters;
    };
    for (const Case& c : {Case{MapCell::RightPassage, "d", true}, Case{MapCell::RightPassage, "a", false},
                          Case{MapCell::RightPassage, "w", false}, Case{MapCell::Rock, "d", false},
                          Case{MapCell::EdgeWall, "s", false}, Case{MapCell::Player, "a", false},
                          Case{MapCell::Diamond, "d", false}}) {
        ProtoGame g;
        g.put(10, 11);
        for (const auto& [x, y] : {std::pair{11, 11}, {9, 11}, {10, 12}, {10, 10}}) g.set(x, y, c.c);
        g.press(c.key);
        EXPECT_EQ(g.cell(10, 11) == MapCell::Player, !c.enters) << int(c.c) << " " << c.key;
        EXPECT_EQ(g.params() != "", c.enters) << int(c.c) << " " << c.key;
    }
}

struct PushCase {
    const char* key;
    int dx, dy;
};

class ProtoPush : public ::testing::TestWithParam<PushCase> {};

// A box goes a cell ahead of him into open cave, the same way in all four directions (to the
// right too), and stops him when anything else lies beyond it.
TEST_P(ProtoPush, IntoOpenCaveOnlyAnyDirection) {
    const PushCase& p = GetParam();
    ProtoGame g;
    g.put(10, 11);
    for (int i = 2; i <= 3; ++i) g.set(10 + i * p.dx, 11 + i * p.dy, MapCell::Empty);
    g.set(10 + p.dx, 11 + p.dy, MapCell::Box);
    g.press(p.key);
    EXPECT_EQ(g.cell(10, 11), MapCell::Empty);
    EXPECT_EQ(g.cell(10 + p.dx, 11 + p.dy), MapCell::Player);
    EXPECT_EQ(g.cell(10 + 2 * p.dx, 11 + 2 * p.dy), MapCell::Box);
    EXPECT_TRUE(sf::sameSpot(g.actorObj().position(), {float(10 + p.dx), float(11 + p.dy), -1}));
    EXPECT_EQ(g.params().size(), 3u);
    EXPECT_EQ(g.actor().peredvflag, p.dx > 0);
    // Beyond it now: rock, or another box. Neither moves, nor does he.
    for (const MapCell beyond : {MapCell::Rock, MapCell::Box}) {
        const int bx = 10 + 3 * p.dx, by = 11 + 3 * p.dy;
        g.set(bx, by, beyond);
        g.press(p.key);
        EXPECT_EQ(g.cell(10 + p.dx, 11 + p.dy), MapCell::Player);
        EXPECT_EQ(g.cell(10 + 2 * p.dx, 11 + 2 * p.dy), MapCell::Box);
        EXPECT_EQ(g.cell(bx, by), beyond);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, ProtoPush,
                         ::testing::Values(PushCase{"a", -1, 0}, PushCase{"d", 1, 0}, PushCase{"w", 0, 1},
                                           PushCase{"s", 0, -1}),
                         [](const auto& info) { return std::string(info.param.key); });

// At the outline a push reads past the board's edge as rock.
TEST(ProtoPushEdge, NothingIsPushedOffTheBoard) {
    ProtoGame g;
    g.put(2, 12);
    g.set(1, 12, MapCell::Box);
    g.set(0, 12, MapCell::Empty);
    g.press("a");
    EXPECT_EQ(g.cell(0, 12), MapCell::Box);
    g.press("a");   // the box at the left edge: beyond it lies off the board
    EXPECT_EQ(g.cell(0, 12), MapCell::Box);
    EXPECT_EQ(g.cell(1, 12), MapCell::Player);
}

TEST(ProtoLinks, NoBoardNoStepAndOneWarning) {
    ProtoGame g({3, 12, -1}, {}, false);
    g.press("d");
    EXPECT_TRUE(sf::sameSpot(g.actor().pos, {0, 0, -1}));
    int warned = 0;
    for (const auto& l : g.e().log().warnings()) warned += l.find("no board") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

}  // namespace
}  // namespace stonefall
