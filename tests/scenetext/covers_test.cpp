/*
 * Puts the four cover behaviours and the two key counters into small scenes and checks what they
 * do to the board, frame by frame. A row of kCovers picks the behaviour, coverObject turns it into
 * scene JSON, and room lays the objects over one shared picture. A test runs at least one frame
 * before touching the board, since a linked cover writes its soil code only then. It then changes
 * cell codes, by walking the player in or by writing to array2D, and after more frames reads back
 * the cell, the object's existence, its animator state and the warnings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/covers.hpp"
#include "scenetext/key_counters.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// `graph` is both the key in the content and the file name under animators; `destroyState` must
// match a state name inside that graph.
struct CoverCase {
    const char* type;
    const char* graph;
    const char* destroyState;
    bool breaksOnBlast;
};

const CoverCase kCovers[] = {
    {"GrasScript", "grascover", "grassdestroy", true},
    {"IceScript", "icecover", "icedestroy", true},
    {"Trop3egdlaz", "egdgras", "egdgrasdest", true},
    {"WebDestScript", "webcover", "webdestroy", true},
};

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

// With `linked` false the "brd" field is left out altogether, which is how a test gets a cover
// without a hub. Only GrasScript is given "sw".
sf::Json coverObject(const CoverCase& c, const std::string& name, float x, float y, bool linked = true) {
    sf::Json f = sf::Json::object();
    if (linked) f["brd"] = "Hub";
    if (std::string(c.type) == "GrasScript") f["sw"] = "Sw";
    return {{"name", name}, {"position", {x, y, -1}}, {"behaviours", {{{"type", c.type}, {"fields", f}}}}};
}

ScenetextLevel room(const std::vector<sf::Json>& objects) {
    ScenetextLevel l;
    l.picture = kRoom;
    for (const auto& o : objects) l.objects.push_back(o);
    return l;
}

// The game's own graph on an object of a test scene, so the destroy clip plays as in a level.
void giveGraph(ScenetextGame& g, const std::string& objName, const std::string& graph) {
    // The file is parsed only if the content lacks the graph, so a second object with the same
    // graph reuses it.
    if (!g.game().content.graph(graph))
        g.game().content.addGraph(sf::parseGraph(
            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR "/animators/") + graph + ".json"), graph + ".json"));
    g.game().obj(objName).animator.emplace(g.game().content.graph(graph));
}

// The animator is dereferenced unchecked, so call this only after giveGraph and while the object
// still exists.
std::string stateOf(ScenetextGame& g, const std::string& objName) {
    return g.game().obj(objName).animator->currentStateName();
}

class Covers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Covers, StartFillsTheCellWithSoil) {
    const CoverCase& c = GetParam();
    // The cell comes from cutting off the fraction, not from rounding: (5.7, 2.2) belongs to cell
    // (5, 2), where rounding would give (6, 2).
    ScenetextGame g(room({coverObject(c, "Cover", 5.7f, 2.2f)}));
    g.run(1);
    EXPECT_EQ(g.at(5, 2), ActCell::Soil) << c.type;
    EXPECT_EQ(g.e().log().warnings().size(), 0u) << c.type;
}

TEST_P(Covers, PlayerWalksInAndTheCoverVanishesLeavingHisCode) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 4, 3)}));
    giveGraph(g, "Cover", c.graph);
    g.run(1);
    ASSERT_EQ(g.at(4, 3), ActCell::Soil);
    g.hold("d");
    // One frame of the key is enough for one step: the player's code enters the next cell at once,
    // before he has finished walking there.
    g.run(1);
    g.release("d");
    ASSERT_EQ(g.at(4, 3), ActCell::Player) << c.type;
    g.run(2);
    EXPECT_EQ(stateOf(g, "Cover"), c.destroyState) << c.type;
    // While it vanishes the player stands in the cell, which keeps his code.
    g.run(20);
    ASSERT_NE(g.e().find("Cover"), nullptr) << c.type;
    EXPECT_EQ(g.at(4, 3), ActCell::Player) << c.type;
    // The cover was still there 2 + 20 = 22 frames after the step and has to be gone by 22 + 15 =
    // 37.
    g.run(15);
    EXPECT_EQ(g.e().find("Cover"), nullptr) << c.type;
    EXPECT_EQ(g.at(4, 3), ActCell::Player) << c.type;
    EXPECT_EQ(g.e().log().warnings().size(), 0u) << c.type;
}

// Every cover, grass included, goes on a blast mark: a mark left under a cover would wall its
// cell off for good.
TEST_P(Covers, BlastMarkEmptiesTheCell) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 2, 5)}));
    giveGraph(g, "Cover", c.graph);
    g.run(1);
    // A mine's blast marks the soil cell.
    g.hub().array2D.set(2, 5, ActCell::BlastMark);
    // The cell is given up in the first frame after the mark, while the object stays on to play
    // its clip.
    g.run(1);
    if (c.breaksOnBlast) {
        EXPECT_EQ(g.at(2, 5), ActCell::Empty) << c.type;
        g.run(1);
        EXPECT_EQ(stateOf(g, "Cover"), c.destroyState) << c.type;
        g.run(36);
        EXPECT_EQ(g.e().find("Cover"), nullptr) << c.type;
        EXPECT_EQ(g.at(2, 5), ActCell::Empty) << c.type;
    } else {
        g.run(60);
        EXPECT_EQ(g.at(2, 5), ActCell::BlastMark) << c.type;
        ASSERT_NE(g.e().find("Cover"), nullptr) << c.type;
        EXPECT_EQ(stateOf(g, "Cover"), "New State") << c.type;
    }
}

class BreakingCovers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(BreakingCovers, VanishesOnceAndALaterCodeInItsCellIsLeftAlone) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 2, 5)}));
    g.run(1);
    g.hub().array2D.set(2, 5, ActCell::BlastMark);
    g.run(1);
    ASSERT_EQ(g.at(2, 5), ActCell::Empty);
    // Something else lands in the emptied cell before the cover is gone: it keeps its code.
    g.hub().array2D.set(2, 5, ActCell::Stone);
    // A cover that has begun to vanish must stop writing to its cell, or the stone would be lost
    // here.
    g.run(5);
    EXPECT_EQ(g.at(2, 5), ActCell::Stone) << c.type;
    // An idle cover would turn this mark into Empty within one frame, as it did with the first
    // one. The vanishing cover must ignore it.
    g.hub().array2D.set(2, 5, ActCell::BlastMark);
    g.run(1);
    EXPECT_EQ(g.at(2, 5), ActCell::BlastMark) << c.type;
    g.run(30);
    EXPECT_EQ(g.e().find("Cover"), nullptr) << c.type;
}

TEST_P(Covers, PauseHoldsTheRemoval) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 4, 3)}));
    g.run(1);
    // Writing the code by hand stands in for walking: the cover reacts to what its cell holds, not
    // to the player object.
    g.hub().array2D.set(4, 3, ActCell::Player);
    g.run(1);
    // The removal is already under way when time stops. 120 frames are over three times what it
    // needs, so a wait that ignored the time scale would have ended.
    g.e().setTimeScale(0);
    g.run(120);
    EXPECT_NE(g.e().find("Cover"), nullptr) << c.type;
    g.e().setTimeScale(1);
    g.run(35);
    EXPECT_EQ(g.e().find("Cover"), nullptr) << c.type;
}

TEST_P(Covers, WithoutAHubItWarnsOnceAndWritesNothing) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 4, 3, false)}));
    g.run(10);
    EXPECT_EQ(g.at(4, 3), ActCell::Empty) << c.type;
    EXPECT_NE(g.e().find("Cover"), nullptr) << c.type;
    // Ten frames and a single warning: the missing link is reported once, not on each frame.
    EXPECT_EQ(g.e().log().warnings().size(), 1u) << c.type;
}

TEST_P(Covers, WithoutAnAnimatorItStillVanishesWithOneWarning) {
    const CoverCase& c = GetParam();
    ScenetextGame g(room({coverObject(c, "Cover", 4, 3)}));
    // No giveGraph call here, so the removal can't depend on a clip coming to its end.
    g.run(1);
    g.hub().array2D.set(4, 3, ActCell::Player);
    g.run(40);
    EXPECT_EQ(g.e().find("Cover"), nullptr) << c.type;
    EXPECT_EQ(g.e().log().warnings().size(), 1u) << c.type;
}

// The type doubles as the test name, so it must be unique in kCovers and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Covers, ::testing::ValuesIn(kCovers),
                         [](const auto& info) { return std::string(info.param.type); });
INSTANTIATE_TEST_SUITE_P(Kinds, BreakingCovers, ::testing::ValuesIn(kCovers),
                         [](const auto& info) { return std::string(info.param.type); });

// A row of covers walked through in shuffled frame order: each goes exactly when the player
// enters it, whatever order the objects run in.
TEST(CoversOrder, WalkingThroughARowDoesNotDependOnFrameOrder) {
    for (std::uint32_t seed : {0u, 1u, 7u, 42u}) {
        ScenetextGame g(room({coverObject(kCovers[0], "C4", 4, 3), coverObject(kCovers[1], "C5", 5, 3)}));
        // Seed 0 leaves the engine's default frame order; the others shuffle it.
        if (seed) g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(1);
        g.hold("d");
        // The limit of 400 frames makes a stuck player fail the checks below instead of hanging
        // the test.
        for (int i = 0; i < 400 && g.hub().cellX() != 5; ++i) g.run(1);
        g.release("d");
        g.settle();
        g.run(40);
        EXPECT_EQ(g.e().find("C4"), nullptr) << seed;
        EXPECT_EQ(g.e().find("C5"), nullptr) << seed;
        EXPECT_EQ(g.at(4, 3), ActCell::Empty) << seed;
        EXPECT_EQ(g.at(5, 3), ActCell::Player) << seed;
    }
}

// Without `label` the object has no text at all; with it the text starts empty, so "0" can only
// come from the counter.
sf::Json counterObject(const char* type, const std::string& name, bool label = true, bool linked = true) {
    sf::Json f = sf::Json::object();
    if (linked) f["brd"] = "Hub";
    sf::Json o = {{"name", name}, {"ui", true}, {"behaviours", {{{"type", type}, {"fields", f}}}}};
    if (label) o["text"] = "";
    return o;
}

TEST(KeyCounters, ShowTheKeysHeldFromFrameToFrame) {
    ScenetextGame g(room({counterObject("GoldCounter", "Gold"), counterObject("SerebrCounter", "Silver")}));
    g.run(1);
    EXPECT_EQ(g.game().obj("Gold").text->text, "0");
    EXPECT_EQ(g.game().obj("Silver").text->text, "0");
    g.hub().goldKey = 1;  // a gold chest opened
    g.run(1);
    EXPECT_EQ(g.game().obj("Gold").text->text, "1");
    EXPECT_EQ(g.game().obj("Silver").text->text, "0");
    g.hub().serebrKey = 12;
    g.hub().goldKey = 0;  // a gold lock took it
    g.run(1);
    EXPECT_EQ(g.game().obj("Gold").text->text, "0");
    EXPECT_EQ(g.game().obj("Silver").text->text, "12");
    EXPECT_EQ(g.e().log().warnings().size(), 0u);
}

// Each object lacks a different part, so two warnings over ten frames mean one from each. The
// label without a hub stays empty rather than showing "0".
TEST(KeyCounters, MissingLabelOrHubWarnsOnceAndNothingBreaks) {
    ScenetextGame g(room({counterObject("GoldCounter", "NoLabel", false),
                          counterObject("SerebrCounter", "NoHub", true, false)}));
    g.hub().goldKey = 3;
    g.run(10);
    EXPECT_FALSE(g.game().obj("NoLabel").text.has_value());
    EXPECT_EQ(g.game().obj("NoHub").text->text, "");
    EXPECT_EQ(g.e().log().warnings().size(), 2u);
}

}  // namespace
}  // namespace stonefall::testing
