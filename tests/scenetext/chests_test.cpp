/*
 * Leads the player into chests and hidden triggers and follows what they do to the hub, the board,
 * the sound and the pictures. A chest takes him once he has stepped in, runs its own animation and
 * then the star's, and gives him back at the end; its reward comes between the two. The counted
 * chest also asks a linked trigger whether its count k has been reached. Triggers show a panel
 * when he steps in and take it away at the count, and the one with doors closes and frees cells as
 * well. The tests raise k directly, and the chests need their animation graphs before the first
 * frame.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/content.hpp"
#include "scenetext/chests.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/triggers.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// The player at (3, 3) with a chest on his right at (4, 3).
const std::vector<std::string> kChestRoom = {
    "#########",
    "#.......#",
    "#.......#",
    "#..@c...#",
    "#.......#",
    "#.......#",
    "#########",
};

// A reward picture, placed one cell above the chest. Its sprite starts enabled, so the chest
// itself has to hide it in the first frame.
sf::Json pictureObject(const std::string& name, const std::string& sprite) {
    return {{"name", name}, {"position", {4, 4, -2}}, {"sprite", sprite}};
}

// Links all four reward pictures whatever `tip` is, so a chest that shows the wrong one is caught.
// "spr" is the sprite the chest is left with when it has been opened.
sf::Json chestFields(int tip) {
    return {{"brd", "Hub"},           {"tip", tip},         {"AnimStar", "Star"}, {"RedDiam", "RedPic"},
            {"FiolDiam", "FiolPic"},  {"SerebKey", "KeyS"}, {"GoldKey", "KeyG"},  {"spr", "chestopen"},
            {"sw", "Sw"}};
}

// A level with one chest of `type` at (4, 3), its star and its four reward pictures.
ScenetextLevel chestLevel(const char* type, int tip, sf::Json extraFields = sf::Json::object(),
                          const std::vector<sf::Json>& more = {}) {
    // The chest must stay the first object, since a test below copies it as objects[0].
    ScenetextLevel l;
    l.picture = kChestRoom;
    sf::Json f = chestFields(tip);
    // Sound belongs to ChestScript alone here: the clip's name goes into the fields and the clip
    // itself onto the object further down.
    if (std::string(type) == "ChestScript") f["aud"] = "chestopen";
    // Laid over the defaults last, so a test can replace a link with null or add one such as
    // "nvChObj".
    for (auto it = extraFields.begin(); it != extraFields.end(); ++it) f[it.key()] = it.value();
    sf::Json chest = {{"name", "Chest"},
                      {"position", {4, 3, -1}},
                      {"sprite", "sunduk"},
                      {"behaviours", {{{"type", type}, {"fields", f}}}}};
    if (std::string(type) == "ChestScript") chest["sound"] = {{"clip", "chestopen"}, {"length", 0.6}};
    l.objects.push_back(chest);
    l.objects.push_back({{"name", "Star"}, {"position", {4, 4, -3}}, {"sprite", "star"}});
    l.objects.push_back(pictureObject("RedPic", "diamRed"));
    l.objects.push_back(pictureObject("FiolPic", "diamPurple"));
    l.objects.push_back(pictureObject("KeyS", "keySilver"));
    l.objects.push_back(pictureObject("KeyG", "keyGold"));
    for (const auto& o : more) l.objects.push_back(o);
    return l;
}

void giveGraph(ScenetextGame& g, const std::string& objName, const std::string& graph) {
    if (!g.game().content.graph(graph))
        g.game().content.addGraph(sf::parseGraph(
            sf::readJsonFile(std::string(STONEFALL_CONTENT_DIR "/animators/") + graph + ".json"), graph + ".json"));
    g.game().obj(objName).animator.emplace(g.game().content.graph(graph));
}

// Both graphs are needed for a full opening: the chest's own state "New State 1" brings the reward
// and the star's "ZavStar" ends the scene. A test that leaves this call out gets a chest that
// stays shut.
void giveChestGraphs(ScenetextGame& g) {
    giveGraph(g, "Chest", "actchest");
    giveGraph(g, "Star", "chestStar");
}

// Looks before it runs, so a condition that already holds costs no frame. The last check after the
// loop means that a limit of 120 still accepts a condition met by the 120th frame.
bool runUntil(ScenetextGame& g, const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        g.run(1);
    }
    return done();
}

// An object without a sprite counts as not shown.
bool spriteOn(ScenetextGame& g, const std::string& name) {
    const auto& s = g.game().obj(name).sprite;
    return s && s->enabled;
}

std::string stateOf(ScenetextGame& g, const std::string& name) {
    return g.game().obj(name).animator->currentStateName();
}

// The hub's counter for a reward. For any other tip it is the sum of all four, so with tip 7 an
// expected 0 proves that no counter has moved.
int counter(Act1LevManager& h, int tip) {
    switch (tip) {
    case 0: return h.coinAmount;
    case 1: return h.fiolCoinAmount;
    case 2: return h.serebrKey;
    case 3: return h.goldKey;
    default: return h.coinAmount + h.fiolCoinAmount + h.serebrKey + h.goldKey;
    }
}

struct RewardCase {
    int tip;
    const char* picture;   // nullptr: none
    // What the chest adds at the start to the hub's totals vsegoCoint and vsegoFiolCoint; the keys
    // have no such total here.
    int redCounted, fiolCounted;
};

const RewardCase kRewards[] = {
    {0, "RedPic", 1, 0}, {1, "FiolPic", 0, 1}, {2, "KeyS", 0, 0}, {3, "KeyG", 0, 0}, {7, nullptr, 0, 0},
};

const char* const kPictures[] = {"RedPic", "FiolPic", "KeyS", "KeyG"};

class ChestRewards : public ::testing::TestWithParam<RewardCase> {};

// Follows one chest from the first frame to the player's next step. The stages are told apart by
// almove and by the animators' states, not by frame numbers, so they hold for animations of any
// length within the limits of runUntil.
TEST_P(ChestRewards, PlayerStepsInHiddenRewardedAndGivenBack) {
    const RewardCase& c = GetParam();
    ScenetextGame g(chestLevel("ChestScript", c.tip));
    giveChestGraphs(g);
    g.run(1);
    Act1LevManager& h = g.hub();
    EXPECT_EQ(g.at(4, 3), ActCell::Chest);
    EXPECT_EQ(h.vsegoCoint, c.redCounted);
    // The totals are known before a chest is opened, while the counters of what he has taken are
    // still 0.
    EXPECT_EQ(h.vsegoFiolCoint, c.fiolCounted);
    for (const char* p : kPictures) EXPECT_FALSE(spriteOn(g, p)) << p;

    g.hold("d");
    g.run(1);
    g.release("d");
    ASSERT_EQ(g.at(4, 3), ActCell::Player);
    // The chest takes him once the first half of his step is over.
    ASSERT_TRUE(runUntil(g, [&] { return !h.almove; }, 120));
    // No step is left half done when the chest hides him, so he can set off normally when he is
    // given back.
    EXPECT_TRUE(h.fg && h.fgf && h.fgm);
    EXPECT_FALSE(spriteOn(g, "Player"));
    EXPECT_EQ(g.e().sound().plays(), std::vector<std::string>{"Chest once chestopen"});

    ASSERT_TRUE(runUntil(g, [&] { return stateOf(g, "Chest") == "New State 1"; }));
    // In the very frame in which the state is reached the counter is still 0; the chest acts on it
    // one frame later.
    EXPECT_EQ(counter(h, c.tip), 0);
    g.run(1);
    // The reward comes with the opening's end; the player stays hidden and still meanwhile.
    EXPECT_EQ(counter(h, c.tip), c.tip <= 3 ? 1 : 0);
    // For tip 2 only "KeyS" may be on. Tip 7 has no picture, so all four must stay off.
    for (const char* p : kPictures)
        EXPECT_EQ(spriteOn(g, p), c.picture && std::string(p) == c.picture) << p;
    EXPECT_FALSE(h.almove);
    EXPECT_FALSE(spriteOn(g, "Player"));

    ASSERT_TRUE(runUntil(g, [&] { return stateOf(g, "Star") == "ZavStar"; }));
    // The same delay of one frame as for the reward: control returns in the frame after the star's
    // last state shows.
    EXPECT_FALSE(h.almove);
    g.run(1);
    EXPECT_TRUE(h.almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
    for (const char* p : kPictures) EXPECT_FALSE(spriteOn(g, p)) << p;
    EXPECT_EQ(g.game().obj("Chest").sprite->sprite, "chestopen");
    EXPECT_FALSE(g.game().obj("Chest").animator->enabled);
    // Still 1: the end of the star must not give the reward a second time.
    EXPECT_EQ(counter(h, c.tip), c.tip <= 3 ? 1 : 0);
    // The chest leaves the progress store alone, even for a red diamond.
    EXPECT_FALSE(g.e().prefs().hasKey("Diamcsd1"));

    // He walks on: the open chest is a picture on an empty cell and never opens again.
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    EXPECT_EQ(g.at(4, 3), ActCell::Empty);
    EXPECT_EQ(g.at(5, 3), ActCell::Player);
    g.run(120);
    EXPECT_EQ(counter(h, c.tip), c.tip <= 3 ? 1 : 0);
    EXPECT_TRUE(h.almove);
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tips, ChestRewards, ::testing::ValuesIn(kRewards), test_support::CaseName());

TEST(Chest, TwoRedChestsCountTwoAtTheStart) {
    ScenetextLevel l = chestLevel("ChestScript", 0);
    // The copy keeps the links to the same star and pictures. Its cell (6, 3) is '.' in the
    // picture, so the Chest value found there was written by the copy itself.
    sf::Json second = l.objects[0];
    second["name"] = "Chest2";
    second["position"] = {6, 3, -1};
    l.objects.push_back(second);
    ScenetextGame g(l);
    g.run(1);
    EXPECT_EQ(g.hub().vsegoCoint, 2);
    EXPECT_EQ(g.hub().vsegoFiolCoint, 0);
    EXPECT_EQ(g.at(6, 3), ActCell::Chest);
}

TEST(Chest, ADeadPlayerGetsNoInputBackWhenTheChestEnds) {
    ScenetextGame g(chestLevel("ChestScript", 2));
    giveChestGraphs(g);
    g.run(1);
    Act1LevManager& h = g.hub();
    g.hold("d");
    g.run(1);
    g.release("d");
    ASSERT_TRUE(runUntil(g, [&] { return !h.almove; }, 120));
    // He dies while hidden in the chest, with almove already off. The chest still runs to its end
    // and counts the key, but must not switch almove back on as it does for a living player.
    killPlayer(&h, g.game().obj("Chest"), sf::Link<sf::SceneObject>(g.e().find("LosePanel")),
               sf::Link<sf::SceneObject>(g.e().find("CauseUI")));
    // Waits for all signs of the end together, since the star's last state alone comes a frame
    // before the chest finishes and would leave the crucial frame untested.
    ASSERT_TRUE(runUntil(g, [&] { return !spriteOn(g, "KeyS") && h.serebrKey == 1 && stateOf(g, "Star") == "ZavStar"; }));
    g.run(5);
    EXPECT_FALSE(h.almove);
    EXPECT_EQ(h.serebrKey, 1);
}

// The chest finds no animator to wait for. If it took the player all the same, no state would ever
// end the wait, so it leaves him alone, gives nothing and warns once.
TEST(Chest, WithoutAnimatorsItStaysShutAndLeavesThePlayerFree) {
    ScenetextGame g(chestLevel("ChestScript", 1));
    g.run(1);
    Act1LevManager& h = g.hub();
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    g.run(60);
    EXPECT_TRUE(h.almove);
    EXPECT_TRUE(spriteOn(g, "Player"));
    EXPECT_EQ(h.fiolCoinAmount, 0);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

TEST(Chest, UnlinkedHubIsOneWarningAndNoCell) {
    ScenetextGame g(chestLevel("ChestScript", 0, {{"brd", nullptr}}));
    g.run(30);
    EXPECT_EQ(g.at(4, 3), ActCell::Chest);   // the picture's own letter; the chest wrote nothing else
    EXPECT_EQ(g.hub().vsegoCoint, 0);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

// The counted chest: the trigger's count as it stands while the player waits in the chest.
struct CountCase {
    int k;
    bool opens;
};

class CountedChest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountedChest, OpensOnlyOnceTheCountIsReached) {
    const CountCase& c = GetParam();
    sf::Json trigger = {{"name", "Trigger"},
                        {"position", {6, 1, -1}},
                        {"behaviours", {{{"type", "NevidChestObj"}, {"fields", {{"brd", "Hub"}, {"n", 2}}}}}}};
    ScenetextGame g(chestLevel("ChestIFScript", 3, {{"nvChObj", "Trigger"}}, {trigger}));
    giveChestGraphs(g);
    g.run(1);
    Act1LevManager& h = g.hub();
    auto* t = g.game().obj("Trigger").get<NevidChestObj>();
    ASSERT_NE(t, nullptr);
    t->k = 1;
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    g.run(30);
    // One snake still alive: he stands in the chest and nothing happens.
    EXPECT_TRUE(h.almove);
    EXPECT_EQ(g.at(4, 3), ActCell::Player);
    t->k = c.k;
    // He already stands in the chest when the count changes, so it must open without a new step:
    // almove goes off within two frames.
    g.run(2);
    EXPECT_EQ(!h.almove, c.opens);
    // Long enough for the whole opening, after which almove is on again in every case, opened or
    // not.
    g.run(200);
    EXPECT_EQ(h.goldKey, c.opens ? 1 : 0);
    EXPECT_TRUE(h.almove);
}

INSTANTIATE_TEST_SUITE_P(Counts, CountedChest,
                         ::testing::Values(CountCase{1, false}, CountCase{2, true}, CountCase{3, true}), test_support::CaseName());

// The count and his presence are both needed at the same time. He passes through too early, the
// count is reached with nobody inside, and the chest opens only on his return.
TEST(CountedChest, CountReachedAfterHeLeftOpensOnlyWhenHeComesBack) {
    sf::Json trigger = {{"name", "Trigger"},
                        {"position", {6, 1, -1}},
                        {"behaviours", {{{"type", "NevidChestObj"}, {"fields", {{"brd", "Hub"}}}}}}};
    ScenetextGame g(chestLevel("ChestIFScript", 2, {{"nvChObj", "Trigger"}}, {trigger}));
    giveChestGraphs(g);
    g.run(1);
    Act1LevManager& h = g.hub();
    auto* t = g.game().obj("Trigger").get<NevidChestObj>();
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    ASSERT_EQ(g.at(5, 3), ActCell::Player);
    // Leaving a shut chest leaves an Empty cell, since his step in replaced the Chest value. He
    // can therefore walk back in, and the chest must still notice him.
    EXPECT_EQ(g.at(4, 3), ActCell::Empty);
    t->k = 2;
    g.run(60);
    EXPECT_EQ(h.serebrKey, 0);
    EXPECT_EQ(stateOf(g, "Chest"), "Closed");
    g.hold("a");
    g.run(1);
    g.release("a");
    ASSERT_TRUE(runUntil(g, [&] { return !h.almove; }, 120));
    ASSERT_TRUE(runUntil(g, [&] { return h.almove; }));
    EXPECT_EQ(h.serebrKey, 1);
}

TEST(CountedChest, NoTriggerLinkedNeverOpensWithOneWarning) {
    ScenetextGame g(chestLevel("ChestIFScript", 2));
    giveChestGraphs(g);
    g.run(1);
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    g.run(60);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_EQ(g.hub().serebrKey, 0);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

// The trap at (4, 2), right of the player; its doors hang at (2, 5) and (6, 5) over the cells
// they close. A box stands in the right-hand door's cell below.
const std::vector<std::string> kTrapRoom = {
    "#########",
    "#.......#",
    "#.......#",
    "#.....B.#",
    "#.......#",
    "#..@....#",
    "#.......#",
    "#########",
};

// Builds the trap room around one trigger of the given type. The doors and the panel are present
// in every case, while `fields` decides which of them are linked, so a door can be left unlinked
// without changing the scene.
ScenetextLevel trapLevel(const std::string& type, sf::Json fields) {
    ScenetextLevel l;
    l.picture = kTrapRoom;
    fields["brd"] = "Hub";
    fields["defUI"] = "TrapUI";
    fields["aud"] = "dooropen";
    l.objects.push_back({{"name", "Trap"},
                         {"position", {4, 2, -1}},
                         {"sound", {{"clip", "dooropen"}, {"length", 1.0}}},
                         {"behaviours", {{{"type", type}, {"fields", fields}}}}});
    l.objects.push_back({{"name", "Door1"}, {"position", {2, 5, -1}}, {"sprite", "door"}});
    l.objects.push_back({{"name", "Door2"}, {"position", {6, 5, -1}}, {"sprite", "door"}});
    // The panel starts inactive; a panel that shows was therefore switched on by the trigger.
    l.objects.push_back({{"name", "TrapUI"}, {"active", false}, {"ui", true}});
    return l;
}

ScenetextLevel doorTrap() { return trapLevel("NevidObj", {{"dver1", "Door1"}, {"dver2", "Door2"}}); }

// Starts one step to the right and returns at once, with the player still on his way. Callers run
// the further frames they need.
void stepRight(ScenetextGame& g) {
    g.hold("d");
    g.run(1);
    g.release("d");
}

bool panelShown(ScenetextGame& g) { return g.game().obj("TrapUI").activeSelf(); }

// A door drops only into a free cell: over the box it waits, and drops once the box has gone.
TEST(Trap, PlayerStepsInDoorsDropIntoFreeCellsAndTwoDeathsLiftThem) {
    ScenetextGame g(doorTrap());
    g.run(1);
    auto* t = g.game().obj("Trap").get<NevidObj>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(g.at(4, 2), ActCell::Empty);   // the trigger writes nothing of its own
    stepRight(g);
    g.run(1);
    EXPECT_EQ(g.at(2, 4), ActCell::Door);
    EXPECT_EQ(g.at(6, 4), ActCell::Box) << "the box keeps its cell";
    EXPECT_TRUE(panelShown(g));
    // Plenty of time for a door to move, so Door2 is really waiting at 5 and is not just slow.
    g.run(60);
    EXPECT_FLOAT_EQ(g.game().obj("Door2").position().y, 5) << "waits over the box";
    g.hub().array2D.set(6, 4, ActCell::Empty);   // the box is pushed away
    g.run(1);
    EXPECT_EQ(g.at(6, 4), ActCell::Door);
    g.run(120);
    EXPECT_FLOAT_EQ(g.game().obj("Door1").position().y, 4);
    EXPECT_FLOAT_EQ(g.game().obj("Door2").position().y, 4);

    // One death is not enough, and ten frames make sure that nothing is merely late.
    t->k = 1;
    g.run(10);
    EXPECT_EQ(g.at(2, 4), ActCell::Door);
    // The second death frees both cells within one frame, long before the doors are up again.
    t->k = 2;
    g.run(1);
    EXPECT_EQ(g.at(2, 4), ActCell::Empty);
    EXPECT_EQ(g.at(6, 4), ActCell::Empty);
    EXPECT_FALSE(panelShown(g));
    EXPECT_EQ(g.e().sound().plays(), std::vector<std::string>{"Trap once dooropen"});
    g.run(120);
    EXPECT_FLOAT_EQ(g.game().obj("Door1").position().y, 5);
    // A third death changes nothing.
    t->k = 3;
    g.run(60);
    EXPECT_EQ(g.at(2, 4), ActCell::Empty);
    EXPECT_FLOAT_EQ(g.game().obj("Door2").position().y, 5);
    EXPECT_EQ(g.e().sound().plays().size(), 1u);
    EXPECT_EQ(g.e().log().warnings(), std::vector<std::string>{});
}

// The count goes from 1 to 3 and never stands at 2 in any frame. A check for exactly 2 would miss
// it and leave the doors shut.
TEST(Trap, TwoDeathsInOneFrameStillLiftTheDoors) {
    ScenetextGame g(doorTrap());
    g.run(1);
    auto* t = g.game().obj("Trap").get<NevidObj>();
    stepRight(g);
    g.run(5);
    t->k = 1;
    g.run(1);
    t->k = 3;
    g.run(1);
    EXPECT_EQ(g.at(2, 4), ActCell::Empty);
    // Opening may clear only what the trap itself closed. Emptying both cells without asking would
    // delete the box from the board.
    EXPECT_EQ(g.at(6, 4), ActCell::Box) << "the door over the box never dropped";
    EXPECT_FALSE(panelShown(g));
}

// Here the deaths come before the step in. With no further death to wait for, doors that dropped
// and stayed down would lock him in, so the cells and doors are checked after time enough for both
// to settle.
TEST(Trap, CountReachedBeforeHeStepsInNeverShutsHimInForGood) {
    ScenetextGame g(doorTrap());
    g.run(1);
    auto* t = g.game().obj("Trap").get<NevidObj>();
    t->k = 2;
    g.run(60);
    // Nothing has closed yet, so nothing opens: doors and cells as they were.
    EXPECT_FLOAT_EQ(g.game().obj("Door1").position().y, 5);
    EXPECT_EQ(g.at(6, 4), ActCell::Box);
    EXPECT_TRUE(g.e().sound().plays().empty());
    stepRight(g);
    g.run(120);
    EXPECT_EQ(g.at(2, 4), ActCell::Empty);
    EXPECT_EQ(g.at(6, 4), ActCell::Box);
    EXPECT_FLOAT_EQ(g.game().obj("Door1").position().y, 5);
    EXPECT_FLOAT_EQ(g.game().obj("Door2").position().y, 5);
    EXPECT_FALSE(panelShown(g));
}

// Objects run in a different order for each seed, so the trap may see the player's step or a new
// count one frame sooner or later. The checks come 120 frames after each change, when such a
// difference has to be gone.
TEST(Trap, TheOutcomeDoesNotDependOnFrameOrder) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        ScenetextGame g(doorTrap());
        g.e().setFrameOrder(sf::FrameOrder::Shuffle, seed);
        g.run(1);
        auto* t = g.game().obj("Trap").get<NevidObj>();
        stepRight(g);
        g.run(120);
        EXPECT_EQ(g.at(2, 4), ActCell::Door) << seed;
        EXPECT_EQ(g.at(6, 4), ActCell::Box) << seed;
        t->k = 2;
        g.run(120);
        EXPECT_EQ(g.at(2, 4), ActCell::Empty) << seed;
        EXPECT_EQ(g.at(6, 4), ActCell::Box) << seed;
        EXPECT_FLOAT_EQ(g.game().obj("Door1").position().y, 5) << seed;
        EXPECT_FLOAT_EQ(g.game().obj("Door2").position().y, 5) << seed;
    }
}

TEST(Trap, AMissingDoorIsOneWarningAndTheOtherStillWorks) {
    // "dver2" is left out although Door2 is in the scene, so only the link is missing. Its cell
    // keeps the box and the first door closes as usual.
    ScenetextGame g(trapLevel("NevidObj", {{"dver1", "Door1"}}));
    g.run(1);
    stepRight(g);
    g.run(60);
    EXPECT_EQ(g.at(2, 4), ActCell::Door);
    EXPECT_EQ(g.at(6, 4), ActCell::Box);
    EXPECT_EQ(g.e().log().warnings().size(), 1u);
}

// This trigger has no doors: it shows its panel, counts, and answers reached(), which counted
// chests rely on. The sound comes once, when the count reaches 2, and a third death adds no other.
TEST(ChestTrigger, PanelShowsFromHisStepInUntilTheCountIsReached) {
    ScenetextGame g(trapLevel("NevidChestObj", {{"n", 2}}));
    g.run(1);
    auto* t = g.game().obj("Trap").get<NevidChestObj>();
    g.run(10);
    EXPECT_FALSE(panelShown(g));
    stepRight(g);
    g.run(1);
    EXPECT_TRUE(panelShown(g));
    EXPECT_FALSE(t->reached());
    t->k = 2;
    g.run(1);
    EXPECT_FALSE(panelShown(g));
    EXPECT_EQ(g.e().sound().plays(), std::vector<std::string>{"Trap once dooropen"});
    t->k = 3;
    g.run(30);
    EXPECT_EQ(g.e().sound().plays().size(), 1u);
    EXPECT_FALSE(panelShown(g));
    // It never touches the board.
    EXPECT_EQ(g.at(6, 4), ActCell::Box);
}

// Unlike the trap with doors, this trigger reacts to the count before he has stepped in: the sound
// plays at once. Stepping in afterwards must not bring up the panel, as nothing would be left to
// take it away.
TEST(ChestTrigger, CountReachedFirstKeepsThePanelAway) {
    ScenetextGame g(trapLevel("NevidChestObj", {{"n", 2}}));
    g.run(1);
    auto* t = g.game().obj("Trap").get<NevidChestObj>();
    t->k = 2;
    g.run(1);
    EXPECT_EQ(g.e().sound().plays().size(), 1u);
    stepRight(g);
    g.run(60);
    EXPECT_FALSE(panelShown(g));
}

}  // namespace
}  // namespace stonefall::testing
