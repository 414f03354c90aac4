/*
 * Puts snakes into tiny rooms and advances time in quarter seconds to check how they patrol, kill,
 * die and freeze. A test builds its level with snakeLevel, starts it with makeGame and then acts
 * from outside, by keys or by writing codes into the hub's cells. A snake learns from its own cell
 * and its neighbours what has hit it, so a written stone or blast mark stands in for the real
 * thing. Results are read from the cells, the log, the counts of the two triggers and the snake's
 * fields. Seeds other than 0 shuffle the frame order, which decides what a snake sees first.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/snakes.hpp"
#include "scenetext/triggers.hpp"
#include "shell/swipe.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Quarter-second frames: a snake at 2 cells a second steps every second frame.
constexpr float kDt = 0.25f;

// These two helpers say which types report their death and to which trigger. snakeObject sets the
// links by them, so a new counting type has to be added here or its trigger field stays unset.
bool countsForTrap(const std::string& t) { return t == "SnakeHorCnt" || t == "SnakeVerxCnt"; }
bool countsForChest(const std::string& t) { return t == "EnHorCntChest" || t == "SnakeVerxCntChest"; }

// Builds the JSON of one snake with the links its type needs. extra is applied last and replaces a
// default of the same name, so {{"nvbObj", nullptr}} takes the trigger away again. The sprite
// "snake" is also the mark by which makeGame finds the objects that need an animator.
sf::Json snakeObject(const std::string& type, int x, int y, sf::Json extra = sf::Json::object(),
                     const std::string& name = "Snake") {
    sf::Json f = {{"brd", "Hub"}, {"sw", "Sw"}, {"loseMenuUI", "LosePanel"}, {"Flameui", "CauseUI"}};
    if (countsForTrap(type)) f["nvbObj"] = "Trap";
    if (countsForChest(type)) f["nvbChObj"] = "ChestTrigger";
    if (type == "MoroZiSnake") {
        f["player"] = "Player";
        f["morozSova"] = "frozenSnake";
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
    return {{"name", name},
            {"position", {x, y, -1}},
            {"sprite", "snake"},
            {"behaviours", {{{"type", type}, {"fields", f}}}}};
}

// A level from a picture with the snakes given; the two triggers stand in the corner wall,
// where the player never comes.
ScenetextLevel snakeLevel(const std::vector<std::string>& picture, std::vector<sf::Json> snakes) {
    // Both triggers are in the level even if no snake counts for them, so a test can check that a
    // count stayed at 0.
    ScenetextLevel l;
    l.picture = picture;
    l.objects.push_back({{"name", "Trap"}, {"position", {0, 0, -1}},
                         {"behaviours", {{{"type", "NevidObj"}, {"fields", {{"brd", "Hub"}}}}}}});
    l.objects.push_back({{"name", "ChestTrigger"}, {"position", {0, 0, -1}},
                         {"behaviours", {{{"type", "NevidChestObj"}, {"fields", {{"brd", "Hub"}}}}}}});
    for (auto& s : snakes) l.objects.push_back(std::move(s));
    return l;
}

// The graph file is read only if the game has no graph of that name yet, so a level with two
// snakes loads it once. The object then gets an animator of its own on the shared graph.
void giveGraph(ScenetextGame& g, const std::string& objName, const std::string& graph) {
    if (!g.game().content.graph(graph))
        g.game().content.addGraph(sf::parseGraph(
            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR "/animators/") + graph + ".json"), graph + ".json"));
    g.game().obj(objName).animator.emplace(g.game().content.graph(graph));
}

// The game, its snakes animated (before their start step takes the animator), in creation
// order or in a shuffled order of the per-frame steps.
std::unique_ptr<ScenetextGame> makeGame(const ScenetextLevel& l, std::uint32_t seed = 0) {
    auto g = std::make_unique<ScenetextGame>(l);
    for (const auto& o : l.objects)
        if (o.contains("sprite") && o["sprite"] == "snake") giveGraph(*g, o["name"], "snake");
    // Seed 0 keeps the creation order, so a 0 in a test's list of seeds adds the plain order to
    // the shuffled ones.
    if (seed) g->e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
    return g;
}

int logLines(ScenetextGame& g, const std::string& text) {
    int n = 0;
    for (const auto& line : g.e().log().lines())
        if (line == text) ++n;
    return n;
}

// Takes the object's first behaviour, so the snake must be listed first. The cast is not checked
// at run time: T has to be the snake's real type or a base of it.
template <class T = sf::Behaviour>
T& snakeOf(ScenetextGame& g, const std::string& name = "Snake") {
    return static_cast<T&>(*g.game().obj(name).behaviours().front());
}

// Reads a field by its name through the type information, so one test can serve many snake types
// without naming their classes. The type must register the field, since the lookup's result is
// used straight away. A position comes back as an array with x first.
sf::Json stateOf(ScenetextGame& g, const char* field, const std::string& name = "Snake") {
    const sf::Behaviour& b = snakeOf(g, name);
    return b.typeInfo()->field(field)->get(b);
}

// The condition is tested before each frame, so no time passes if it already holds, and once more
// after the last frame, so a result that comes exactly at the limit still counts.
bool runUntil(ScenetextGame& g, const std::function<bool()>& done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        g.run(1, kDt);
    }
    return done();
}

// The number goes up if a snake leaves its old code behind and down if one is written over by
// another.
int enemyCount(ScenetextGame& g) {
    int n = 0;
    for (int x = 0; x < 51; ++x)
        for (int y = 0; y < 51; ++y)
            if (g.at(x, y) == ActCell::Enemy) ++n;
    return n;
}

bool removed(ScenetextGame& g, const std::string& name = "Snake") { return g.e().find(name) == nullptr; }


// ---------------------------------------------------------------- patrol and turns

struct PatrolCase {
    const char* type;
    bool vertical;
    bool flips;    // the turn mirrors the picture
    int frames;    // frames of quarter seconds per cell
};

class Patrol : public ::testing::TestWithParam<PatrolCase> {};

TEST_P(Patrol, GoesToAnEndTurnsAndComesBackOneWholeCellAtATime) {
    const PatrolCase& c = GetParam();
    // A row (or a column) of five free cells, the snake in its second.
    const std::vector<std::string> row = {"#######", "#.....#", "#######"};
    const std::vector<std::string> column = {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"};
    const int x = c.vertical ? 1 : 2, y = c.vertical ? 4 : 1;
    auto g = makeGame(snakeLevel(c.vertical ? column : row, {snakeObject(c.type, x, y)}));
    std::vector<int> track{c.vertical ? y : x};   // the cells it stands in, along its line
    int lastFacingChanges = 0;
    bool facing = true;
    for (int i = 0; i < 60; ++i) {
        g->run(1, kDt);
        ASSERT_EQ(enemyCount(*g), 1) << c.type << " frame " << i;
        const sf::Json pos = stateOf(*g, "pos");
        const int cx = int(pos[0].get<float>()), cy = int(pos[1].get<float>());
        ASSERT_EQ(g->at(cx, cy), ActCell::Enemy) << c.type;
        const int along = c.vertical ? cy : cx;
        // A cell is added only if it differs from the last one. Frames spent gliding or turning
        // leave no trace, so snakes of different pace can be held to the same way.
        if (track.empty() || track.back() != along) track.push_back(along);
        if (stateOf(*g, "facingRight").get<bool>() != facing) {
            facing = !facing;
            ++lastFacingChanges;
        }
    }
    // A row goes right first, a column up first; both bounce between their ends.
    const std::vector<int> rowWay = {2, 3, 4, 5, 4, 3, 2, 1, 2};
    // A row snake starts in cell 2 and has three steps to the right before it turns; a column
    // snake starts in 4 and has one step up. The way has eight steps, 32 frames at the slowest
    // pace of four frames a cell, so the 60 frames leave room for the turns.
    const std::vector<int> columnWay = {4, 5, 4, 3, 2, 1, 2, 3, 4};
    const std::vector<int>& way = c.vertical ? columnWay : rowWay;
    ASSERT_GE(track.size(), way.size()) << c.type;
    EXPECT_EQ(std::vector<int>(track.begin(), track.begin() + long(way.size())), way) << c.type;
    // The way contains a turn at each end, so a type that mirrors has changed sides at least
    // twice. For the others facing stays true, and the last check then asks for a picture that is
    // not mirrored.
    if (c.flips)
        EXPECT_GE(lastFacingChanges, 2) << c.type;
    else
        EXPECT_EQ(lastFacingChanges, 0) << c.type;
    // Its picture is mirrored whenever it faces left.
    EXPECT_EQ(g->game().obj("Snake").transform.scale.x < 0, !facing) << c.type;
}

TEST_P(Patrol, TakesItsOwnTimePerCell) {
    const PatrolCase& c = GetParam();
    const std::vector<std::string> row = {"#######", "#.....#", "#######"};
    const std::vector<std::string> column = {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"};
    const int x = c.vertical ? 1 : 2, y = c.vertical ? 2 : 1;
    auto g = makeGame(snakeLevel(c.vertical ? column : row, {snakeObject(c.type, x, y)}));
    // Two frames of 0.25 s are half a second a cell, and the four of SnakeVerxCntChest are a whole
    // second. The object's own position is compared, so the glide must be finished, not just the
    // code moved on.
    g->run(c.frames, kDt);
    const sf::Vec3 at = g->game().obj("Snake").position();
    EXPECT_FLOAT_EQ(c.vertical ? at.y : at.x, float(c.vertical ? y + 1 : x + 1)) << c.type;
}

INSTANTIATE_TEST_SUITE_P(Snakes, Patrol,
                         ::testing::Values(PatrolCase{"SnakeHor", false, true, 2},
                                           PatrolCase{"SnakeHorCnt", false, true, 2},
                                           PatrolCase{"EnHorCntChest", false, true, 2},
                                           PatrolCase{"SnakeVer", true, false, 2},
                                           PatrolCase{"SnakeVerxCnt", true, false, 2},
                                           PatrolCase{"SnakeVerxCntChest", true, true, 4},
                                           PatrolCase{"MoroZiSnake", true, false, 2}), test_support::CaseName());

TEST(SnakePatrol, BlockedBothWaysItWaitsThenMovesOnOrTurnsAsACellFrees) {
    auto g = makeGame(snakeLevel({"#####", "#x.x#", "#####"}, {snakeObject("SnakeHor", 2, 1)}));
    g->run(10, kDt);
    EXPECT_TRUE(sf::sameSpot(g->game().obj("Snake").position(), {2, 1, -1}));
    EXPECT_FALSE(stateOf(*g, "f").get<bool>());
    // Only the cell behind (left) frees: it turns, then goes that way.
    g->hub().array2D.set(1, 1, ActCell::Empty);
    // Turning takes a frame of its own. After this one the snake only faces left, and it is in the
    // two frames after it that (1, 1) gets its code.
    g->run(1, kDt);
    EXPECT_TRUE(stateOf(*g, "f").get<bool>());
    EXPECT_FALSE(stateOf(*g, "facingRight").get<bool>());
    g->run(2, kDt);
    EXPECT_EQ(g->at(1, 1), ActCell::Enemy);
    EXPECT_EQ(g->at(2, 1), ActCell::Empty);
}

TEST(SnakePatrol, TwoSnakesInARowTurnAtEachOther) {
    auto g = makeGame(snakeLevel({"########", "#......#", "########"},
                                 {snakeObject("SnakeHor", 2, 1), snakeObject("SnakeHor", 4, 1, {{"f", true}}, "Snake2")}));
    // Each treats the other's code as an obstacle: they never share or erase a cell.
    for (int i = 0; i < 40; ++i) {
        g->run(1, kDt);
        ASSERT_EQ(enemyCount(*g), 2) << i;
    }
}

// ---------------------------------------------------------------- kills

TEST(SnakeKill, BlockedAheadWithThePlayerBehindItTurnsThenStepsIntoHim) {
    for (std::uint32_t seed : {0u, 2u, 9u}) {
        auto g = makeGame(snakeLevel({"#####", "#.@.#", "#####"}, {snakeObject("SnakeHor", 3, 1)}), seed);
        // The rock at (4, 1) blocks the way ahead and the player stands behind at (2, 1). The
        // first frame is spent on the turn and harms nobody, the second takes the snake into his
        // cell. Its code replaces his there, and it stays put for the ten frames that follow.
        g->hub().array2D.set(4, 1, ActCell::Rock);
        g->run(1, kDt);
        EXPECT_TRUE(stateOf(*g, "f").get<bool>()) << seed;
        EXPECT_EQ(logLines(*g, "player ubit"), 0);
        g->run(1, kDt);
        EXPECT_EQ(logLines(*g, "player ubit"), 1) << seed;
        EXPECT_EQ(g->at(2, 1), ActCell::Enemy);
        EXPECT_EQ(g->at(3, 1), ActCell::Empty);
        EXPECT_TRUE(g->game().obj("LosePanel").activeSelf());
        EXPECT_TRUE(g->game().obj("CauseUI").activeSelf());
        EXPECT_FALSE(g->hub().almove);
        EXPECT_TRUE(stateOf(*g, "p").get<bool>());
        g->run(10, kDt);
        EXPECT_TRUE(sf::sameSpot(g->game().obj("Snake").position(), {2, 1, -1})) << seed;
    }
}

// The player at (2, 2) above a snake walled in at (2, 1).
ScenetextLevel playerAboveSnake(const std::string& type = "SnakeHor") {
    return snakeLevel({"#####", "#x@x#", "#xex#", "#####"}, {snakeObject(type, 2, 1)});
}

TEST(SnakeKill, EntryKillsOncePerKeyOrSwipeThatIsActive) {
    struct Case {
        const char* what;
        std::vector<const char*> keys;
        KeypadDir swipe;
        int kills;
    };
    const std::vector<Case> cases = {
        {"s held", {"s"}, KeypadDir::None, 1},
        {"s and d held", {"s", "d"}, KeypadDir::None, 2},
        {"s and a held, swipe right", {"s", "a"}, KeypadDir::Right, 3},
        {"swipe down alone", {}, KeypadDir::Down, 1},
    };
    for (const Case& c : cases) {
        auto g = makeGame(playerAboveSnake());
        g->run(1, kDt);
        // Each key that is down and the swipe add one kill, even those that do not move him: s
        // with d gives 2, and s with a and a swipe to the right gives 3. The order is the plain
        // creation order here, so the kills are already logged in the frame in which he steps in.
        for (const char* k : c.keys) g->hold(k);
        g->e().find("Sw")->get<Sw>()->dir = c.swipe;
        g->run(1, kDt);
        EXPECT_EQ(g->at(2, 1), ActCell::Player) << c.what;
        EXPECT_EQ(logLines(*g, "player ubit"), c.kills) << c.what;
        EXPECT_FALSE(g->hub().almove) << c.what;
    }
}

TEST(SnakeKill, AQuickTapStillKillsAndThePlayerKeepsHisCell) {
    // However the steps are ordered, the snake may find the player in its cell only after the
    // key is up: it kills him all the same, on every frame, and never steps over him.
    for (std::uint32_t seed : {0u, 1u, 4u, 7u, 12u}) {
        auto g = makeGame(playerAboveSnake(), seed);
        g->run(1, kDt);
        g->hold("s");
        g->run(1, kDt);
        g->release("s");
        // Twelve frames with him in the snake's cell give at least twelve kills. The frame of his
        // step can add one more, depending on who runs first, so the count is checked only as a
        // minimum.
        g->run(12, kDt);
        EXPECT_FALSE(g->hub().almove) << seed;
        EXPECT_GE(logLines(*g, "player ubit"), 12) << seed;
        EXPECT_EQ(g->at(2, 1), ActCell::Player) << seed;
        EXPECT_TRUE(stateOf(*g, "p").get<bool>()) << seed;
    }
}

TEST(SnakeKill, TheStaticSnakeKillsOnEveryFrameThePlayerStaysInIt) {
    auto g = makeGame(playerAboveSnake("SnakeHorStatic"));
    g->run(1, kDt);
    g->hold("s");
    g->run(1, kDt);
    g->release("s");
    // One kill in the frame he enters and one in each of these five frames make 6.
    g->run(5, kDt);
    EXPECT_EQ(logLines(*g, "player ubit"), 6);
    EXPECT_EQ(g->at(2, 1), ActCell::Player);
}

TEST(SnakeKill, AfterAnotherHazardsKillTheSnakesGoOnAndKillAgain) {
    auto g = makeGame(snakeLevel({"######", "#@...#", "######"}, {snakeObject("SnakeHor", 4, 1, {{"f", true}})}));
    // He is dead before the snake reaches him. It must still cross from cell 4 to cell 1 and log
    // its own kill, so the player's state alone does not halt it.
    g->hub().almove = false;
    g->hub().dead = true;
    ASSERT_TRUE(runUntil(*g, [&] { return logLines(*g, "player ubit") > 0; }, 20));
    EXPECT_EQ(g->at(1, 1), ActCell::Enemy);
}

// ---------------------------------------------------------------- deaths

struct DeathCase {
    const char* type;
    int trap, chest;   // what its death adds to each count
};

class UnderAStone : public ::testing::TestWithParam<DeathCase> {};

TEST_P(UnderAStone, DiesOnceKeepsTheStoneAndIsGoneHalfASecondLater) {
    const DeathCase& c = GetParam();
    auto g = makeGame(snakeLevel({"#####", "#xxx#", "#xex#", "#xxx#", "#####"}, {snakeObject(c.type, 2, 2)}));
    g->run(2, kDt);
    // The walls hold the snake in its cell, so the stone's code is certain to meet it. It dies on
    // the next frame and starts its animation. Then it is still there after 0.25 s and gone after
    // 0.5 s, and the stone's code must outlast the death.
    g->hub().array2D.set(2, 2, ActCell::Stone);
    g->run(1, kDt);
    EXPECT_FALSE(stateOf(*g, "jiv").get<bool>()) << c.type;
    EXPECT_EQ(g->at(2, 2), ActCell::Stone);
    EXPECT_TRUE(g->e().events().has("anim.play", "Snake die")) << c.type;
    g->run(1, kDt);
    EXPECT_FALSE(removed(*g));
    g->run(1, kDt);
    EXPECT_TRUE(removed(*g)) << c.type;
    EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, c.trap) << c.type;
    EXPECT_EQ(g->game().obj("ChestTrigger").get<NevidChestObj>()->k, c.chest) << c.type;
    g->run(4, kDt);
    EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, c.trap) << c.type;
    EXPECT_EQ(g->game().obj("ChestTrigger").get<NevidChestObj>()->k, c.chest) << c.type;
}

INSTANTIATE_TEST_SUITE_P(Snakes, UnderAStone,
                         ::testing::Values(DeathCase{"SnakeHor", 0, 0}, DeathCase{"SnakeHorCnt", 1, 0},
                                           DeathCase{"EnHorCntChest", 0, 1}, DeathCase{"SnakeHorStatic", 0, 0},
                                           DeathCase{"SnakeVer", 0, 0}, DeathCase{"SnakeVerxCnt", 1, 0},
                                           DeathCase{"SnakeVerxCntChest", 0, 1}), test_support::CaseName());

TEST(SnakeDeath, OwnDeathTestsClearTheCellOthersIgnoreWhatDoesNotConcernThem) {
    struct Case {
        const char* type;
        int dx, dy;       // where the code is written, from the snake
        ActCell code;
        bool dies;
        int trap, chest;
    };
    // Each type has causes of its own. SnakeVerxCnt dies from BeamRight on its left or BeamDown
    // above it, SnakeVerxCntChest from a blast mark in its cell, a chest on its right or an enemy
    // above. The remaining rows give a snake a code that kills another type and expect it to live
    // on with no count changed.
    const std::vector<Case> cases = {
        {"SnakeVerxCnt", -1, 0, ActCell::BeamRight, true, 1, 0},
        {"SnakeVerxCnt", 0, 1, ActCell::BeamDown, true, 1, 0},
        {"SnakeVerxCnt", 0, 0, ActCell::BlastMark, false, 0, 0},
        {"SnakeVerxCntChest", 0, 0, ActCell::BlastMark, true, 0, 1},
        {"SnakeVerxCntChest", 1, 0, ActCell::Chest, true, 0, 1},
        {"SnakeVerxCntChest", 0, 1, ActCell::Enemy, true, 0, 1},
        {"SnakeVerxCntChest", -1, 0, ActCell::BeamRight, false, 0, 0},
        {"SnakeVer", 0, 0, ActCell::BlastMark, false, 0, 0},
        {"SnakeVer", -1, 0, ActCell::BeamRight, false, 0, 0},
        {"SnakeHor", 0, 0, ActCell::BlastMark, false, 0, 0},
    };
    for (const Case& c : cases) {
        auto g = makeGame(snakeLevel({"#####", "#xxx#", "#xex#", "#xxx#", "#####"}, {snakeObject(c.type, 2, 2)}));
        g->run(1, kDt);
        g->hub().array2D.set(2 + c.dx, 2 + c.dy, c.code);
        g->run(1, kDt);
        const std::string what = std::string(c.type) + " " + std::to_string(int(c.code));
        EXPECT_EQ(!stateOf(*g, "jiv").get<bool>(), c.dies) << what;
        // In these deaths the snake empties its cell, whereas a death under a stone leaves the
        // stone's code in place.
        if (c.dies) {
            EXPECT_EQ(g->at(2, 2), ActCell::Empty) << what;
        }
        EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, c.trap) << what;
        EXPECT_EQ(g->game().obj("ChestTrigger").get<NevidChestObj>()->k, c.chest) << what;
    }
}

TEST(SnakeDeath, ABlastMarkIsSteppedOffAndCleared) {
    auto g = makeGame(snakeLevel({"#####", "#x.x#", "#xex#", "#xxx#", "#####"}, {snakeObject("SnakeVer", 2, 2)}));
    g->run(1, kDt);   // it stepped up into (2, 3)
    g->hub().array2D.set(2, 3, ActCell::BlastMark);
    // Four frames are time for two steps, so the snake may have come back to (2, 3) by now. The
    // checks therefore ask only that one snake code is left and that neither cell still holds the
    // mark.
    g->run(4, kDt);
    EXPECT_TRUE(stateOf(*g, "jiv").get<bool>());
    EXPECT_EQ(enemyCount(*g), 1);
    EXPECT_NE(g->at(2, 3), ActCell::BlastMark);
    EXPECT_NE(g->at(2, 2), ActCell::BlastMark);
}

TEST(SnakeDeath, AStoneFallingIntoACountedSnakeKillsItOnceInAnyOrder) {
    for (std::uint32_t seed : {0u, 3u, 5u, 8u}) {
        ScenetextLevel l = snakeLevel({"#####", "#x.x#", "#x.x#", "#x.x#", "#xex#", "#xxx#", "#####"},
                                      {snakeObject("SnakeVerxCnt", 2, 2)});
        l.objects.push_back({{"name", "Stone"},
                             {"position", {2, 5, -1}},
                             {"behaviours",
                              {{{"type", "StoneDlyaMin"},
                                {"fields", {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"},
                                            {"loseMenuUI", "LosePanel"}, {"StoneUI", "CauseUI"}}}}}}});
        auto g = makeGame(l, seed);
        ASSERT_TRUE(runUntil(*g, [&] { return removed(*g); }, 200)) << seed;
        EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, 1) << seed;
        g->run(20, kDt);
        EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, 1) << seed;
        EXPECT_EQ(enemyCount(*g), 0) << seed;
        int stones = 0;
        // Snake and stone move towards each other in one shaft, and the seed decides which of them
        // runs first. The shaft must end with exactly one stone code: none would mean that the
        // dying snake wiped it, two that a trace was left behind.
        for (int y = 1; y <= 5; ++y) stones += g->at(2, y) == ActCell::Stone;
        EXPECT_EQ(stones, 1) << seed;
    }
}

TEST(SnakeDeath, ASnakeThatHasKilledStillDiesAndIsCounted) {
    auto g = makeGame(playerAboveSnake("SnakeHorCnt"));
    g->run(1, kDt);
    g->hold("s");
    g->run(1, kDt);
    g->release("s");
    ASSERT_TRUE(stateOf(*g, "p").get<bool>());
    // The stone's code replaces the player's in the cell they share. The snake still looks for its
    // own death after a kill, so the trap gets its count.
    g->hub().array2D.set(2, 1, ActCell::Stone);
    g->run(1, kDt);
    EXPECT_FALSE(stateOf(*g, "jiv").get<bool>());
    EXPECT_EQ(g->game().obj("Trap").get<NevidObj>()->k, 1);
}

TEST(SnakeDeath, WithNoTriggerLinkedItDiesAndWarnsOnce) {
    // The null replaces the "Trap" link that snakeObject sets by default. The death has to run
    // through to the removal all the same, and only warnings that name the type are counted.
    auto g = makeGame(snakeLevel({"#####", "#xxx#", "#xex#", "#xxx#", "#####"},
                                 {snakeObject("SnakeHorCnt", 2, 2, {{"nvbObj", nullptr}})}));
    g->run(1, kDt);
    g->hub().array2D.set(2, 2, ActCell::Stone);
    g->run(4, kDt);
    EXPECT_TRUE(removed(*g));
    int warnings = 0;
    for (const auto& w : g->e().log().warnings()) warnings += w.find("SnakeHorCnt") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// ---------------------------------------------------------------- freezing snake

TEST(FreezingSnake, ClimbsIntoSidewaysBeamsButTurnsUnderADownwardOne) {
    auto g = makeGame(snakeLevel({"###", "#.#", "#.#", "#.#", "###"}, {snakeObject("MoroZiSnake", 1, 2)}));
    // A beam to the left is no obstacle: one frame later the snake's own code has taken its place.
    // The downward beam written into the cell it came from does block it, so six frames on it is
    // still at (1, 3) and that beam is untouched.
    g->hub().array2D.set(1, 3, ActCell::BeamLeft);
    g->run(1, kDt);
    EXPECT_EQ(g->at(1, 3), ActCell::Enemy);
    g->run(1, kDt);
    g->hub().array2D.set(1, 2, ActCell::BeamDown);   // behind it now; it goes down next
    g->run(6, kDt);
    EXPECT_EQ(g->at(1, 2), ActCell::BeamDown);   // it could not pass it
    EXPECT_EQ(g->at(1, 3), ActCell::Enemy);
}

TEST(FreezingSnake, FrozenItShowsItsFrozenPictureFallsAndRollsOffAStone) {
    for (std::uint32_t seed : {0u, 6u}) {
        // A stone two cells under the snake, free cells to its right.
        auto g = makeGame(snakeLevel({"######", "#.e..#", "#....#", "#S...#", "######"},
                                     {snakeObject("MoroZiSnake", 2, 3, {{"f", false}})}),
                          seed);
        g->hub().speed = 2;
        g->hub().array2D.set(2, 1, ActCell::Stone);
        g->run(1, kDt);   // it has stepped down into (2, 2); the frost catches it there
        ASSERT_EQ(g->at(2, 2), ActCell::Enemy);
        // A stone code in its cell freezes this snake, where it kills the other types. From then
        // on it behaves like a stone itself: resting on the one at (2, 1), it goes over (3, 2)
        // down to (3, 1), takes its code along and leaves the cells it passed empty.
        g->hub().array2D.set(2, 2, ActCell::Stone);
        // At rest on the stone it rolls right, then falls beside it.
        ASSERT_TRUE(runUntil(*g, [&] {
            return g->at(3, 1) == ActCell::Stone && sf::sameSpot(g->game().obj("Snake").position(), {3, 1, -1});
        }, 100)) << seed;
        EXPECT_EQ(g->game().obj("Snake").sprite->sprite, "frozenSnake");
        // With the animator off, no frame of the snake's graph can take the place of the frozen
        // picture.
        EXPECT_FALSE(g->game().obj("Snake").animator->enabled);
        EXPECT_EQ(g->at(2, 2), ActCell::Empty);
        EXPECT_EQ(g->at(3, 2), ActCell::Empty);
        EXPECT_TRUE(stateOf(*g, "jiv").get<bool>());   // it never dies
        EXPECT_FALSE(removed(*g));
    }
}

TEST(FreezingSnake, FrozenItIsKickedRightOrLeftOnlyWhileInputIsOn) {
    for (bool alive : {true, false}) {
        auto g = makeGame(snakeLevel({"######", "#@e..#", "######"}, {snakeObject("MoroZiSnake", 2, 1)}));
        g->run(1, kDt);
        g->hub().array2D.set(2, 1, ActCell::Stone);
        g->run(1, kDt);
        // Only almove differs between the two rounds. With it off the four cells still read "@S.."
        // after the key; with it on, player and snake have both moved one cell in that single
        // frame, to ".@S.".
        if (!alive) g->hub().almove = false;
        g->hold("d");
        g->run(1, kDt);
        g->release("d");
        if (!alive) {
            EXPECT_EQ(g->picture(1, 1, 4, 1), (std::vector<std::string>{"@S.."}));
            continue;
        }
        EXPECT_EQ(g->picture(1, 1, 4, 1), (std::vector<std::string>{".@S."}));
        EXPECT_FALSE(g->hub().fgm);
        EXPECT_EQ(g->trueParam(), "kr1");
        EXPECT_EQ(g->hub().n, KeypadDir::Right);
        g->settle();
        EXPECT_TRUE(sf::sameSpot(g->game().obj("Snake").position(), {3, 1, -1}));
        EXPECT_TRUE(sf::sameSpot(g->player().position(), {2, 1, -2}));
    }
}

TEST(FreezingSnake, FrozenOnThePlayersHeadItStaysAndHarmsNobody) {
    auto g = makeGame(snakeLevel({"#####", "#.e.#", "#.@.#", "#####"}, {snakeObject("MoroZiSnake", 2, 2)}));
    g->run(1, kDt);   // blocked above, it turns toward him; the frost is quicker
    g->hub().array2D.set(2, 2, ActCell::Stone);
    // The cell below holds the player, and the frozen snake must rest on him rather than fall into
    // his cell. Twenty frames are ample time for it to sink if it could.
    g->run(20, kDt);
    EXPECT_EQ(g->at(2, 2), ActCell::Stone);
    EXPECT_EQ(g->at(2, 1), ActCell::Player);
    EXPECT_TRUE(g->hub().almove);
    EXPECT_EQ(logLines(*g, "player ubit"), 0);
}

TEST(FreezingSnake, ABlastMarkMakesItInertForGood) {
    auto g = makeGame(snakeLevel({"###", "#.#", "#e#", "#.#", "###"}, {snakeObject("MoroZiSnake", 1, 2)}));
    g->run(2, kDt);
    const sf::Json pos = stateOf(*g, "pos");
    // The cell is taken from pos because the snake may have moved in the two frames before. Unlike
    // SnakeVer, it does not step off the mark: its position stays the same, no death animation
    // plays and the object is not removed.
    g->hub().array2D.set(int(pos[0].get<float>()), int(pos[1].get<float>()), ActCell::BlastMark);
    g->run(20, kDt);
    EXPECT_FALSE(removed(*g));
    EXPECT_FALSE(g->e().events().has("anim.play", "Snake die"));
    EXPECT_EQ(enemyCount(*g), 0);
    EXPECT_EQ(stateOf(*g, "pos"), pos);
}

TEST(FreezingSnake, ThePlayerWhoStepsIntoItDiesBeforeItsNextStep) {
    for (std::uint32_t seed : {0u, 2u, 5u}) {
        // Walled in above and below, it waits; the player steps in from its left.
        auto g = makeGame(snakeLevel({"#####", "##x##", "#@e.#", "##x##", "#####"}, {snakeObject("MoroZiSnake", 2, 2)}),
                          seed);
        g->run(1, kDt);
        // The key is down for one frame, in which the snake may run before the player, so the kill
        // can come later. The eight frames below leave time for that in each order, and his code
        // must still be in (2, 2) at the end.
        g->hold("d");
        g->run(1, kDt);
        g->release("d");
        g->run(8, kDt);
        EXPECT_FALSE(g->hub().almove) << seed;
        EXPECT_GE(logLines(*g, "player ubit"), 1) << seed;
        EXPECT_EQ(g->at(2, 2), ActCell::Player) << seed;
    }
}

}  // namespace
}  // namespace stonefall::testing
