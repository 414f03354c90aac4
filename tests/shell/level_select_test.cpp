#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include "shell/level_select.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;
using sf::Json;

namespace {

// A record in the progress store, or none.
using Record = std::optional<int>;

void putRecord(TestGame& g, const std::string& key, Record r) {
    if (r) g.e().prefs().setInt(key, *r);
}

// The images start shown, so that a case expecting none also proves they were hidden.
Json image(const std::string& name) { return {{"name", name}, {"ui", true}, {"sprite", "star"}}; }

Json levelButton(const std::string& name, bool interactable = true) {
    return {{"name", name},
            {"ui", true},
            {"text", name},
            {"button", {{"interactable", interactable}, {"onClick", Json::array()}}}};
}

Json component(const std::string& type, Json fields) {
    return {{"name", "Display"}, {"ui", true}, {"behaviours", Json::array({{{"type", type}, {"fields", fields}}})}};
}

Json knzFields(Json extra = Json::object()) {
    Json f = {{"knz1", "I1"}, {"knz2", "I2"}, {"knz3", "I3"}, {"urovenname", "azt2"}};
    f.update(extra);
    return f;
}

Json menu(Json display, std::vector<Json> others) {
    Json objects = Json::array({display, image("I1"), image("I2"), image("I3")});
    for (auto& o : others) objects.push_back(o);
    return {{"objects", objects}};
}

// Which of I1, I2, I3 are shown, as "1", "2", "12", "" and so on.
std::string shown(TestGame& g) {
    std::string s;
    for (const char* n : {"I1", "I2", "I3"})
        if (g.obj(n).activeSelf()) s += n[1];
    return s;
}

bool pressable(TestGame& g, const std::string& name) { return g.obj(name).button->interactable; }

// ---- ButtonKnz and ButtonKnzFinal -------------------------------------------------------------

struct OneRecordCase {
    Record record;
    bool buttonAtFirst;   // the button's interactable state in the scene data
    const char* images;
    bool pressable;       // ButtonKnz's button afterwards
};

const OneRecordCase kOneRecordCases[] = {
    {std::nullopt, true, "", false},   // never completed, or a new game
    {0, true, "", false},
    {1, true, "1", true},
    {2, true, "2", true},
    {3, true, "3", true},
    {4, true, "1", true},              // outside 0 to 3: one star
    {-5, true, "1", true},
    // With a record the component leaves the button alone: it never unlocks it.
    {3, false, "3", false},
    {std::nullopt, false, "", false},
};

std::string caseName(const OneRecordCase& c) {
    return (c.record ? "record " + std::to_string(*c.record) : std::string("no record")) +
           (c.buttonAtFirst ? "" : ", button off in the scene");
}

TEST(ButtonKnz, ImageAndButtonFollowTheRecord) {
    for (const auto& c : kOneRecordCases) {
        SCOPED_TRACE(caseName(c));
        TestGame g;
        putRecord(g, "azt2", c.record);
        g.load(menu(component("ButtonKnz", knzFields({{"buton", "Level2"}})), {levelButton("Level2", c.buttonAtFirst)}));
        // The record is read at creation: the menu is right before its first frame.
        EXPECT_EQ(shown(g), c.images);
        EXPECT_EQ(pressable(g, "Level2"), c.pressable);
        g.run(3);
        EXPECT_EQ(shown(g), c.images);
        EXPECT_EQ(pressable(g, "Level2"), c.pressable);
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
}

TEST(ButtonKnzFinal, ImageFollowsTheRecordWithNoButtonToLock) {
    for (const auto& c : kOneRecordCases) {
        if (!c.buttonAtFirst) continue;
        SCOPED_TRACE(caseName(c));
        TestGame g;
        putRecord(g, "azt2", c.record);
        // A button nearby is not the component's: it stays as the scene data made it.
        g.load(menu(component("ButtonKnzFinal", knzFields()), {levelButton("Level2")}));
        EXPECT_EQ(shown(g), c.images);
        EXPECT_TRUE(pressable(g, "Level2"));
        EXPECT_TRUE(g.e().log().warnings().empty());
    }
}

// ---- ButtonKnzNa4 -----------------------------------------------------------------------------

struct PairCase {
    Record last;    // under urovennamelast
    Record record;  // under urovenname
    bool first;
    bool second;
    const char* images;
};

class ButtonKnzNa4Table : public ::testing::TestWithParam<PairCase> {};

TEST_P(ButtonKnzNa4Table, ButtonsAndImageFollowTheTwoRecords) {
    const PairCase& c = GetParam();
    TestGame g;
    putRecord(g, "azt1", c.last);
    putRecord(g, "azt2", c.record);
    // The scene data starts both buttons the other way round, so every case shows a change.
    g.load(menu(component("ButtonKnzNa4",
                          knzFields({{"buton1", "LevelA"}, {"buton2", "LevelB"}, {"urovennamelast", "azt1"}})),
                {levelButton("LevelA", !c.first), levelButton("LevelB", !c.second)}));
    EXPECT_EQ(pressable(g, "LevelA"), c.first);
    EXPECT_EQ(pressable(g, "LevelB"), c.second);
    EXPECT_EQ(shown(g), c.images);
    EXPECT_TRUE(g.e().log().warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Records, ButtonKnzNa4Table,
    ::testing::Values(PairCase{std::nullopt, std::nullopt, false, false, ""},
                      // Without the earlier record nothing opens, not even with a record of its own.
                      PairCase{std::nullopt, 3, false, false, ""},
                      PairCase{2, std::nullopt, true, false, ""},
                      // Only the existence of the earlier record counts, not its value.
                      PairCase{0, std::nullopt, true, false, ""},
                      // A record of 0 opens the second button but shows no star.
                      PairCase{3, 0, true, true, ""}, PairCase{3, 1, true, true, "1"},
                      PairCase{1, 2, true, true, "2"}, PairCase{1, 3, true, true, "3"},
                      PairCase{1, 9, true, true, "1"}), test_support::CaseName());

// ---- ButtonZvevdaScript -----------------------------------------------------------------------

struct RowCase {
    Record record;
    const char* images;
};

class ButtonZvevdaTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(ButtonZvevdaTable, ShowsAsManyStarsAsTheRecord) {
    const RowCase& c = GetParam();
    TestGame g;
    putRecord(g, "azt2", c.record);
    g.load(menu(component("ButtonZvevdaScript", {{"zv1", "I1"}, {"zv2", "I2"}, {"zv3", "I3"}, {"urovenname", "azt2"}}),
                {}));
    // This one reads the record at its start, before the menu's first frame is played.
    EXPECT_EQ(shown(g), "123");
    g.run(1);
    EXPECT_EQ(shown(g), c.images);
    EXPECT_TRUE(g.e().log().warnings().empty());
}

INSTANTIATE_TEST_SUITE_P(Records, ButtonZvevdaTable,
                         ::testing::Values(RowCase{std::nullopt, ""}, RowCase{0, "1"}, RowCase{1, "1"},
                                           RowCase{2, "12"}, RowCase{3, "123"}, RowCase{4, "1"},
                                           RowCase{-1, "1"}), test_support::CaseName());

// ---- reading once -----------------------------------------------------------------------------

// A new game deletes every record while the menu is shown; the menu shows it only once loaded
// again, and then every level button is locked.
TEST(LevelSelect, RecordsAreReadOncePerLoadOfTheMenu) {
    TestGame g;
    g.e().prefs().setInt("azt1", 3);
    g.e().prefs().setInt("azt2", 2);
    Json data = {{"objects", Json::array({
                                 {{"name", "UIManag"}, {"behaviours", Json::array({{{"type", "UIManag"}}})}},
                                 levelButton("Level2"),
                                 levelButton("LevelA"),
                                 levelButton("LevelB"),
                                 {{"name", "Stars"},
                                  {"behaviours", Json::array({{{"type", "ButtonKnz"},
                                                               {"fields", knzFields({{"buton", "Level2"}})}}})}},
                                 image("I1"), image("I2"), image("I3"),
                                 {{"name", "Pair"},
                                  {"behaviours", Json::array({{{"type", "ButtonKnzNa4"},
                                                               {"fields", {{"knz1", "P1"},
                                                                           {"knz2", "P2"},
                                                                           {"knz3", "P3"},
                                                                           {"buton1", "LevelA"},
                                                                           {"buton2", "LevelB"},
                                                                           {"urovennamelast", "azt1"},
                                                                           {"urovenname", "azt2"}}}}})}},
                                 {{"name", "Row"},
                                  {"behaviours", Json::array({{{"type", "ButtonZvevdaScript"},
                                                               {"fields", {{"zv1", "Z1"},
                                                                           {"zv2", "Z2"},
                                                                           {"zv3", "Z3"},
                                                                           {"urovenname", "azt1"}}}}})}},
                                 image("P1"), image("P2"), image("P3"),
                                 image("Z1"), image("Z2"), image("Z3"),
                                 {{"name", "Reset"},
                                  {"ui", true},
                                  {"button", {{"onClick", Json::array({{{"object", "UIManag"}, {"op", "resetAll"}}})}}}},
                             })}};
    g.load(data, "Menu");
    g.run(1);
    auto rowShown = [&] {
        std::string s;
        for (const char* n : {"Z1", "Z2", "Z3"})
            if (g.obj(n).activeSelf()) s += n[1];
        return s;
    };
    EXPECT_EQ(shown(g), "2");
    EXPECT_EQ(rowShown(), "123");
    EXPECT_TRUE(pressable(g, "Level2") && pressable(g, "LevelA") && pressable(g, "LevelB"));

    g.e().input().pressButton("Reset");
    g.run(5);
    ASSERT_FALSE(g.e().prefs().hasKey("azt1"));
    EXPECT_EQ(shown(g), "2");
    EXPECT_EQ(rowShown(), "123");
    EXPECT_TRUE(pressable(g, "Level2") && pressable(g, "LevelA") && pressable(g, "LevelB"));

    g.e().loadSceneNow("Menu");
    g.run(1);
    EXPECT_EQ(shown(g), "");
    EXPECT_EQ(rowShown(), "");
    EXPECT_FALSE(pressable(g, "Level2"));
    EXPECT_FALSE(pressable(g, "LevelA"));
    EXPECT_FALSE(pressable(g, "LevelB"));
    EXPECT_TRUE(g.e().log().warnings().empty());
}

// ---- scene data in error ----------------------------------------------------------------------

TEST(LevelSelect, MissingLinksAndKeysWarnAndTheRestStillWorks) {
    {
        // No images, no button, no key: nothing to show or lock, one line for each gap.
        TestGame g;
        g.load({{"objects", Json::array({component("ButtonKnz", Json::object())})}});
        g.run(2);
        EXPECT_EQ(g.e().log().warnings().size(), 5u);
    }
    {
        // A key given, one image missing: the record still locks nothing and shows what is linked.
        TestGame g;
        g.e().prefs().setInt("azt2", 2);
        g.load(menu(component("ButtonKnz", knzFields({{"knz2", nullptr}, {"buton", "Level2"}})), {levelButton("Level2")}));
        EXPECT_EQ(shown(g), "2");   // I2 is no longer the component's to hide
        EXPECT_TRUE(pressable(g, "Level2"));
        EXPECT_EQ(g.e().log().warnings().size(), 1u);
    }
    {
        // A "button" that is only a picture cannot be locked; the stars still show.
        TestGame g;
        g.load(menu(component("ButtonKnzNa4",
                              knzFields({{"buton1", "I3"}, {"buton2", "Level2"}, {"urovennamelast", "azt1"}})),
                    {levelButton("Level2")}));
        EXPECT_FALSE(pressable(g, "Level2"));
        EXPECT_EQ(shown(g), "");
        ASSERT_EQ(g.e().log().warnings().size(), 1u);
        EXPECT_NE(g.e().log().warnings()[0].find("buton1"), std::string::npos);
    }
    {
        TestGame g;
        g.load({{"objects", Json::array({component("ButtonZvevdaScript", {{"urovenname", "azt1"}})})}});
        g.run(2);
        EXPECT_EQ(g.e().log().warnings().size(), 3u);
    }
}

// ---- the game's own level menu ----------------------------------------------------------------

TEST(LevelSelectContent, TheWorldMenuShowsTheFirstLevelsStars) {
    struct Case {
        Record record;
        const char* star;   // the one image shown, or none
    };
    for (const Case& c : {Case{std::nullopt, nullptr}, Case{1, "Level1Star1"}, Case{2, "Level1Star2"},
                          Case{3, "Level1Star3"}}) {
        SCOPED_TRACE(c.record ? std::to_string(*c.record) : "no record");
        auto g = TestGame::withGameContent();
        sf::Engine& e = g->e();
        if (c.record) e.prefs().setInt("azt1", *c.record);
        e.loadSceneNow("preang");
        g->run(1);
        for (const char* n : {"Level1Star1", "Level1Star2", "Level1Star3"})
            EXPECT_EQ(g->obj(n).activeInHierarchy(), c.star && std::string(n) == c.star) << n;
        // The first level is always open: a record only adds its stars beside it.
        EXPECT_TRUE(g->obj("Level1").button->interactable);
        e.input().pressButton("Level1");
        g->run(2);
        EXPECT_EQ(e.activeSceneName(), "azt1");
        EXPECT_TRUE(e.log().warnings().empty()) << e.log().warnings().front();
    }
}

}  // namespace
