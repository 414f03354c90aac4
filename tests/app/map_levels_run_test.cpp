// The built-in-map levels with board objects, each played by a script through the runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/runner.hpp"
#include "platform/registry.hpp"

namespace {

sf::Json runJson(const std::string& scene, const std::string& script, int frames = 240) {
    std::ostringstream out, err;
    const std::vector<std::string> args = {scene, "--frames", std::to_string(frames), "--input",
                                           std::string(STONEFALL_FIXTURES_DIR) + "/" + script, "--json"};
    EXPECT_EQ(stonefall::runCommand(args, out, err), 0) << err.str();
    return sf::Json::parse(out.str());
}

int count(const sf::Json& r, const std::string& kind, const std::string& text) {
    int n = 0;
    for (const auto& e : r["events"]) n += e["kind"] == kind && e["text"] == text;
    return n;
}

// Where each object of that name stands, in creation order.
std::vector<std::vector<float>> where(const sf::Json& r, const std::string& name) {
    std::vector<std::vector<float>> out;
    for (const auto& o : r["objects"])
        if (o["name"] == name) out.push_back(o["position"].get<std::vector<float>>());
    return out;
}

bool near(const std::vector<float>& p, float x, float y) {
    return std::abs(p[0] - x) < 1e-3f && std::abs(p[1] - y) < 1e-3f;
}

std::vector<std::string> warnings(const sf::Json& r) {
    std::vector<std::string> out;
    for (const auto& e : r["events"])
        if (e["kind"] == "warn") out.push_back(e["text"]);
    return out;
}

}  // namespace

TEST(MapLevelRun, GrassLevelDiamondsTakenAndTheStonePushedOffTheLedge) {
    sf::Json r = runJson("level14", "level14_walk.txt");
    EXPECT_EQ(where(r, "Diamond").size(), 2u);   // the two on the start row; two more lie further on
    EXPECT_GT(count(r, "anim.play", "Diamond ddestroy"), 0);
    ASSERT_EQ(where(r, "Stone").size(), 1u);
    EXPECT_TRUE(near(where(r, "Stone")[0], 22, 3));   // pushed along row 7 and down through the open gate
    EXPECT_EQ(where(r, "Grass").size(), 3u);
    EXPECT_TRUE(warnings(r).empty());
}

// The lever stands by the level's own board: the player pulls it from the cell on its left,
// the gate shuts (this lever's `fff` is off), and his input comes back when the pull ends.
TEST(MapLevelRun, GrassLevelLeverPulledShutsTheGate) {
    sf::Json r = runJson("level14", "level14_lever.txt", 160);
    EXPECT_EQ(count(r, "sound", "Lever once leverpull"), 1);
    EXPECT_EQ(count(r, "anim.state", "Lever New State 0"), 1);   // the pull ran to its end
    EXPECT_TRUE(near(where(r, "Player")[0], 15, 6));             // and he walked on after it
    for (const auto& o : r["objects"]) {
        if (o["name"] == "Gate") {
            EXPECT_EQ(o["sprite"]["name"], "gateClosed");
        }
        if (o["name"] == "Lever") {
            EXPECT_EQ(o["behaviours"][0]["fields"]["swf"], true);
        }
        if (o["name"] != "LevelManager") continue;
        const auto& rows = o["behaviours"][0]["fields"]["array2D"];
        std::istringstream row(rows[rows.size() - 1 - 6].get<std::string>());
        std::vector<std::string> codes;
        for (std::string c; row >> c;) codes.push_back(c);
        EXPECT_EQ(codes.at(22), "501");   // the gate cell, shut
        EXPECT_EQ(o["behaviours"][0]["fields"]["almove"], true);
    }
    EXPECT_TRUE(warnings(r).empty());
}

TEST(MapLevelRun, FirstWallLevelBreaksARowAndTheWallAbove) {
    sf::Json r = runJson("level2csd2", "level2csd2_walls.txt");
    EXPECT_TRUE(where(r, "Wall").empty());
    EXPECT_EQ(count(r, "anim.play", "Wall brkw3"), 1);
    EXPECT_EQ(count(r, "anim.play", "Wall breakwalldest"), 2);
    EXPECT_TRUE(near(where(r, "Player")[0], 5, 6));
    EXPECT_TRUE(near(where(r, "Diamond")[0], 7, 7));   // fell onto the ledge
    EXPECT_TRUE(warnings(r).empty());
}

TEST(MapLevelRun, SecondWallLevelStonePushedOffItsWeb) {
    sf::Json r = runJson("level2csdm1", "level2csdm1_walls.txt");
    EXPECT_TRUE(where(r, "Wall").empty());
    EXPECT_TRUE(near(where(r, "Player")[0], 6, 18));
    EXPECT_LT(where(r, "Stone")[0][1], 18);
    EXPECT_EQ(where(r, "Web").size(), 1u);
    EXPECT_TRUE(warnings(r).empty());
}

TEST(MapLevelRun, MineLevelStoneSetsOffTheMineWhichTakesTheBox) {
    sf::Json r = runJson("level2cdsm", "level2cdsm_mine.txt");
    EXPECT_EQ(count(r, "anim.play", "Mine minexplose"), 1);
    EXPECT_EQ(count(r, "anim.play", "Box boxdestroy"), 1);
    EXPECT_TRUE(where(r, "Mine").empty());
    EXPECT_TRUE(where(r, "Box").empty());
    EXPECT_TRUE(near(where(r, "Stone")[0], 40, 27));   // fell on into the mine's cell
    EXPECT_TRUE(warnings(r).empty());
}

TEST(MapLevelRun, LaserLevelBoxHidesTheBeamsEnd) {
    sf::Json r = runJson("level3laz", "level3laz_beam.txt");
    EXPECT_EQ(count(r, "log", "player die"), 1);   // at rest on the first segment once
    EXPECT_FLOAT_EQ(where(r, "laz1")[0][2], -1);
    EXPECT_FLOAT_EQ(where(r, "laz2")[0][2], 2);
    EXPECT_FLOAT_EQ(where(r, "laz3")[0][2], 2);
    EXPECT_TRUE(near(where(r, "Box")[0], 3, 23));
    EXPECT_TRUE(warnings(r).empty());
}

TEST(MapLevelRun, IceLevelIceVanishes) {
    sf::Json r = runJson("level4pervuy", "level4pervuy_ice.txt");
    EXPECT_EQ(where(r, "Ice").size(), 2u);
    EXPECT_GT(count(r, "anim.play", "Ice icedestroy"), 0);
    EXPECT_TRUE(near(where(r, "Player")[0], 6, 19));
    EXPECT_TRUE(warnings(r).empty());
}

// The sprite walker levels: each walks right from its start; on the three levels with
// diamonds and grass, all of them on the start row are taken.
TEST(MapLevelRun, SpriteWalkerLevelsWalkRightAndTakeWhatIsOnTheWay) {
    for (const char* scene : {"level3tel", "level41mod", "level2ships", "level2csdm221", "level2pref", "level13",
                              "level16", "level17", "level3egdlaz2", "level3pref", "level3te2"}) {
        SCOPED_TRACE(scene);
        sf::Json r = runJson(scene, "sprite_walk.txt");
        ASSERT_EQ(where(r, "Player").size(), 1u);
        EXPECT_GE(where(r, "Player")[0][0], 5.0f);
        EXPECT_TRUE(where(r, "Diamond").empty());
        EXPECT_TRUE(where(r, "Grass").empty());
        EXPECT_TRUE(warnings(r).empty()) << warnings(r).front();
    }
}

// The two box-and-stone levels: the first box goes right until the second stops it, and the
// stone stays on its ledge.
TEST(MapLevelRun, BoxStoneLevelsPushTheFirstBoxUpToTheSecond) {
    for (const char* scene : {"level3", "level4"}) {
        SCOPED_TRACE(scene);
        sf::Json r = runJson(scene, "box_stone_push.txt", 340);
        EXPECT_TRUE(near(where(r, "Player")[0], 6, 11));
        EXPECT_TRUE(near(where(r, "Box1")[0], 7, 11));
        EXPECT_TRUE(near(where(r, "Box2")[0], 8, 11));
        EXPECT_TRUE(near(where(r, "Stone")[0], 4, 11));
        EXPECT_TRUE(near(where(r, "Main Camera")[0], 9, 11));
        EXPECT_TRUE(warnings(r).empty());
    }
}

// The prototype board: its actor finds his start and walks the cave a whole cell a step; his
// animator shows the last step's direction.
TEST(MapLevelRun, PrototypeActorWalksFromHisStart) {
    sf::Json r = runJson("proto", "proto_walk.txt", 200);
    ASSERT_EQ(where(r, "Actor").size(), 1u);
    EXPECT_TRUE(near(where(r, "Actor")[0], 6, 10));
    for (const auto& o : r["objects"])
        if (o["name"] == "Actor") {
            EXPECT_EQ(o["animator"]["true"], sf::Json::array({"sss"}));
        }
    EXPECT_TRUE(warnings(r).empty());
}

// The stone level of the half-step walker: the stone pushed left off its ledge falls, lands on
// the diamond that fell to the floor and rolls off it; the diamond that rolled off the stone at
// the start is taken on the way. The level writes its start cell's code every frame.
TEST(MapLevelRun, StoneLevelStonePushedOffItsLedgeRollsOffTheDiamond) {
    sf::Json r = runJson("level12", "level12_stone.txt", 520);
    ASSERT_EQ(where(r, "Stone").size(), 1u);
    EXPECT_TRUE(near(where(r, "Stone")[0], 17, 3));
    EXPECT_TRUE(near(where(r, "Player")[0], 17, 7));
    ASSERT_EQ(where(r, "Diamond").size(), 2u);
    EXPECT_TRUE(near(where(r, "Diamond")[0], 16, 3));
    EXPECT_EQ(count(r, "anim.play", "Diamond ddestroy"), 1);
    EXPECT_EQ(count(r, "log", "3") + count(r, "log", "0"), 520);   // the start cell, once a frame
    EXPECT_GT(count(r, "log", "0"), 0);
    EXPECT_TRUE(warnings(r).empty());
}

// Each half-step walker level walks right from its start, the board showing one player.
TEST(MapLevelRun, HalfStepWalkerLevelsWalkRight) {
    struct Case {
        const char* scene;
        float startX;
    };
    for (const Case c : {Case{"level12", 31}, Case{"level15", 1}, Case{"level3lazm", 1}}) {
        SCOPED_TRACE(c.scene);
        sf::Json r = runJson(c.scene, "halfstep_walk.txt", 120);
        ASSERT_EQ(where(r, "Player").size(), 1u);
        EXPECT_GE(where(r, "Player")[0][0], c.startX + 2);
        int players = 0;
        for (const auto& o : r["objects"])
            if (o["name"] == "LevelManager")
                for (const auto& row : o["behaviours"][0]["fields"]["array2D"]) {
                    std::istringstream in(row.get<std::string>());
                    for (std::string code; in >> code;) players += code == "3";
                }
        EXPECT_EQ(players, 1);
        EXPECT_TRUE(warnings(r).empty()) << warnings(r).front();
    }
}

// The half-step walker level's two snakes patrol their shafts: each keeps its column and stays
// between the rock above and below, and the first is a cell down half a second in.
TEST(MapLevelRun, VerticalSnakesPatrolTheirShafts) {
    struct Shaft {
        float x, low, high;
    };
    const Shaft shafts[] = {{13, 10, 12}, {23, 3, 8}};
    for (const int frames : {31, 95, 200, 400}) {
        SCOPED_TRACE(frames);
        sf::Json r = runJson("level15", "idle.txt", frames);
        const auto snakes = where(r, "Snake");
        ASSERT_EQ(snakes.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(snakes[i][0], shafts[i].x);
            EXPECT_GE(snakes[i][1], shafts[i].low);
            EXPECT_LE(snakes[i][1], shafts[i].high);
        }
        if (frames == 31) {
            EXPECT_TRUE(near(snakes[0], 13, 10));   // down first, a cell in half a second
        }
        EXPECT_TRUE(warnings(r).empty());
    }
}
