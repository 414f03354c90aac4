// Chests on a checkpoint board: the player stepping in stops, is drawn behind the chest while it
// opens and gets its diamond or key once; a chest whose cell something else takes is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkpoint/chest.hpp"
#include "checkpoint/hit.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"chests"};
    l.hubFields = {{"sunduk", "sunduk"}, {"sundukkey", "sundukkey"}};
    l.legend['&'] = "59";   // destroy mark
    l.legend['!'] = "25";   // hit mark
    return l;
}

int chests(CheckpointGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects()) n += o->get<SundScript15>() != nullptr || o->get<SundScriptKey>() != nullptr;
    return n;
}

// Requests of `state` on any object's animator.
int plays(CheckpointGame& g, const std::string& state) {
    auto p = g.e().events().texts("anim.play");
    return int(std::count_if(p.begin(), p.end(), [&](const std::string& t) { return t.ends_with(" " + state); }));
}

int destrLines(CheckpointGame& g) {
    const auto& l = g.e().log().lines();
    return int(std::count(l.begin(), l.end(), "destr"));
}

// One step: the key is down for a single frame.
void tap(CheckpointGame& g, const std::string& key) {
    g.hold(key);
    g.run(1);
    g.release(key);
}

// Frames until the player has walked into the chest beside him and it has stopped him.
void walkIn(CheckpointGame& g, const std::string& key) {
    tap(g, key);
    for (int i = 0; i < 120 && g.hub().almove; ++i) g.run(1);
}

struct Kind {
    const char* name;
    char glyph;
    const char* openingState;
    int diamonds;   // what opening it gives
    int keys;
};
const Kind kKinds[] = {{"diamond", 'C', "SundAnimation", 1, 0}, {"key", 'K', "SundAnimKey", 0, 1}};

class ChestKinds : public ::testing::TestWithParam<Kind> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Chests, ChestKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole opening: the player stops in the chest, drawn behind it, the reward is counted at
// once and only once, held input does nothing until the chest is gone, and then the player is
// drawn in front and walks on.
TEST_P(ChestKinds, OpensOnceStopsThePlayerAndGivesHimBack) {
    const Kind k = GetParam();
    CheckpointGame g(level({
        "######",
        std::string("#@") + k.glyph + "..#",
        "######",
    }));
    ASSERT_EQ(chests(g), 1);
    EXPECT_FLOAT_EQ(g.hub().pospl.z, -1);

    walkIn(g, "d");
    ASSERT_FALSE(g.hub().almove);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    EXPECT_FLOAT_EQ(g.hub().pospl.z, 1);
    EXPECT_FLOAT_EQ(g.hub().object().position().z, 1);   // placed at once, behind the chest
    EXPECT_EQ(plrScrpt::fiolCoinAmount, k.diamonds);
    EXPECT_EQ(plrScrpt::key, k.keys);
    EXPECT_EQ(plays(g, k.openingState), 1);

    // Input is off while the chest opens: a held key moves nobody.
    g.hold("d");
    bool back = false;
    for (int f = 0; f < 120 && !back; ++f) {
        g.run(1);
        back = g.hub().almove;
        if (!back) {
            ASSERT_EQ(g.hub().cellX(), 2) << "frame " << f;
            ASSERT_EQ(g.at(3, 1), PlrCell::Empty) << "frame " << f;
        }
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(chests(g), 0);
    EXPECT_FLOAT_EQ(g.hub().pospl.z, -4);
    EXPECT_EQ(g.at(2, 1), PlrCell::Player);   // he stands where the chest was

    // Free again, he walks on, and stays drawn in front.
    g.settle();
    g.run(30);
    g.release("d");
    g.settle();
    EXPECT_GE(g.hub().cellX(), 3);
    EXPECT_FLOAT_EQ(g.hub().pospl.z, -4);
    EXPECT_FLOAT_EQ(g.hub().object().position().z, -4);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, k.diamonds);
    EXPECT_EQ(plrScrpt::key, k.keys);
    EXPECT_EQ(plays(g, k.openingState), 1);
    EXPECT_EQ(destrLines(g), 0);
}

// A chest whose cell another object's code takes before the player comes is gone with what it
// held; the key chest says "destr". The mark stays for whoever wrote it.
TEST_P(ChestKinds, CellTakenBeforeOpeningLosesTheChest) {
    const Kind k = GetParam();
    for (PlrCell mark : {PlrCell::DestroyMark, PlrCell::HitMark, PlrCell::Stone, PlrCell::Empty}) {
        SCOPED_TRACE(int(mark));
        CheckpointGame g(level({
            "######",
            std::string("#@.") + k.glyph + ".#",
            "######",
        }));
        g.run(2);
        g.hub().array2D.set(3, 1, mark);
        g.run(1);
        EXPECT_EQ(chests(g), 0);
        EXPECT_EQ(g.at(3, 1), mark);
        g.run(60);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
        EXPECT_EQ(plrScrpt::key, 0);
        EXPECT_EQ(plays(g, k.openingState), 0);
        EXPECT_EQ(destrLines(g), k.keys);
        EXPECT_TRUE(g.hub().almove);
    }
}

// A player walking past, never at rest in the chest, leaves it; one coming to rest opens it.
TEST(Chests, OpensOnlyForThePlayerAtRest) {
    CheckpointGame g(level({
        "#####",
        "#@C.#",
        "#####",
    }));
    // The player's code in the cell while his figure is still on the way does not open it.
    g.hub().array2D.set(2, 1, PlrCell::Player);
    g.hub().object().setPosition({1.5f, 1, -1});
    g.hub().pospl = {2, 1, -1};
    g.hub().almove = false;   // hold the figure where it is
    g.run(10);
    EXPECT_EQ(chests(g), 1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
    g.hub().almove = true;
    g.settle();
    g.run(1);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    EXPECT_FALSE(g.hub().almove);
}

// Something taking the chest's cell while it opens (a blast beside a blinking player, an enemy
// walking in) ends the chest early: what it gave stays given, and the player it stopped gets his
// input and his depth back rather than standing frozen for the rest of the level.
TEST_P(ChestKinds, CellTakenWhileOpeningGivesThePlayerBack) {
    const Kind k = GetParam();
    CheckpointGame g(level({
        "######",
        std::string("#@") + k.glyph + "..#",
        "######",
    }));
    walkIn(g, "d");
    ASSERT_FALSE(g.hub().almove);
    g.run(3);
    g.hub().array2D.set(2, 1, PlrCell::BlastMark);
    g.run(1);
    EXPECT_EQ(chests(g), 0);
    EXPECT_TRUE(g.hub().almove);
    EXPECT_FLOAT_EQ(g.hub().pospl.z, -4);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, k.diamonds);
    EXPECT_EQ(plrScrpt::key, k.keys);
    EXPECT_EQ(destrLines(g), k.keys);
}

// A player who dies while the chest opens stays stopped when it is done, however it ends.
TEST(Chests, DeadPlayerGetsNoInputBack) {
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "cell taken" : "opening runs out");
        CheckpointGame g(level({
            "#####",
            "#@C.#",
            "#####",
        }));
        walkIn(g, "d");
        ASSERT_FALSE(g.hub().almove);
        killPlayer(g.hub(), "DieStone", {});
        if (taken) g.hub().array2D.set(2, 1, PlrCell::Stone);
        g.run(120);
        EXPECT_EQ(chests(g), 0);
        EXPECT_FALSE(g.hub().almove);
        EXPECT_FLOAT_EQ(g.hub().pospl.z, -4);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
    }
}

// Diamond chests count among the level's diamonds at load, so opening every one of them is part
// of collecting them all; keys are counted apart. Whatever the order objects run in, each chest
// gives once.
class ChestOrders : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Chests, ChestOrders, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

TEST_P(ChestOrders, EveryChestCountsOnce) {
    CheckpointGame g(level({
        "#######",
        "#@CKC*#",
        "#######",
    }));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    EXPECT_EQ(plrScrpt::vsegoFiolCoint, 3);   // two chests and the purple diamond
    EXPECT_EQ(chests(g), 3);
    for (int step = 0; step < 3; ++step) {
        walkIn(g, "d");
        ASSERT_FALSE(g.hub().almove) << "chest " << step;
        for (int i = 0; i < 120 && !g.hub().almove; ++i) g.run(1);
        ASSERT_TRUE(g.hub().almove) << "chest " << step;
        g.settle();
    }
    g.run(60);
    EXPECT_EQ(chests(g), 0);
    EXPECT_EQ(g.hub().cellX(), 4);
    EXPECT_EQ(plrScrpt::fiolCoinAmount, 2);
    EXPECT_EQ(plrScrpt::key, 1);
    EXPECT_EQ(g.picture(0, 1, 7, 1), (Picture{"#...@*#"}));
}

// A chest made without its animator still opens, counts and lets the player go; one without a
// hub link says so once and does nothing.
TEST(Chests, MissingAnimatorOrHub) {
    {
        CheckpointLevel l = level({"#####", "#@C.#", "#####"});
        l.include.clear();
        l.hubFields = {{"sunduk", "sunduk"}};
        l.templates = sf::Json::array(
            {{{"name", "sunduk"}, {"behaviours", {{{"type", "SundScript15"}, {"fields", {{"brd", "Player"}}}}}}}});
        CheckpointGame g(l);
        tap(g, "d");
        g.settle();
        g.run(2);
        EXPECT_EQ(chests(g), 0);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 1);
        EXPECT_TRUE(g.hub().almove);
        EXPECT_FLOAT_EQ(g.hub().pospl.z, -4);
        const auto& w = g.e().log().warnings();
        EXPECT_EQ(std::count_if(w.begin(), w.end(),
                                [](const std::string& s) { return s.find("no animator") != std::string::npos; }),
                  1);
    }
    {
        CheckpointLevel l = level({"#####", "#@C.#", "#####"});
        l.include.clear();
        l.hubFields = {{"sunduk", "sunduk"}};
        l.templates = sf::Json::array(
            {{{"name", "sunduk"}, {"animator", "sunduk"}, {"behaviours", {{{"type", "SundScript15"}}}}}});
        CheckpointGame g(l);
        tap(g, "d");
        g.settle();
        g.run(60);
        EXPECT_EQ(chests(g), 1);
        EXPECT_EQ(plrScrpt::fiolCoinAmount, 0);
        EXPECT_TRUE(g.hub().almove);
        const auto& w = g.e().log().warnings();
        EXPECT_EQ(std::count_if(w.begin(), w.end(),
                                [](const std::string& s) { return s.find("no hub link") != std::string::npos; }),
                  1);
    }
}
