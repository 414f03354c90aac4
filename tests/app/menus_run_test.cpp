// The menus played through the runner as a player would: from the title to every world menu
// and on into a level of each, and the world menus' locks and stars read from a progress file.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "app/app_support.hpp"
#include "app/runner.hpp"
#include "checkpoint/level_statics.hpp"
#include "platform/engine.hpp"

namespace {

// One row for each world, walked by the first two tests. `menu` and `levels` are scene names, and
// `button` is the object name that a script line presses, so all of them must match the content
// exactly.
struct World {
    const char* button;   // on the world chooser
    const char* menu;
    std::vector<std::string> levels;   // in menu order: button LevelN opens levels[N-1]
    bool stars;                        // checkpoint levels keep star records
};

// Built on the first call and shared by reference afterwards. The rows with `stars` set are the
// ones for which `allFinished` writes records, so a new world with locks needs the flag or its
// levels stay shut in these tests.
const std::vector<World>& worlds() {
    static const std::vector<World> w = {
        {"World1", "preang", {"azt1", "azt2", "azt3", "azt4", "azt5", "azt6", "azt7"}, true},
        {"World2", "preang1", {"b1", "b2", "b3", "b4", "b5", "b6", "b7"}, true},
        {"World3", "preang2", {"c1", "c2", "c3", "c4", "c5", "c6", "c7"}, true},
        {"World4", "preang3", {"d1", "d2", "d3", "d4", "d5", "d6", "d7"}, true},
        {"Castle", "precsd", {"csd8"}, false},
        {"Desert", "preeg", {"egd1", "egd2", "egd3", "egd4", "egd5", "egd6", "egd7", "egd8"}, false},
        {"Winter", "prewd", {"wd1", "wd2", "wd3", "wd4", "wd5", "wd6", "wd7", "wd8"}, false},
    };
    return w;
}

// Every checkpoint level with a three-star record: every lock open.
std::string allFinished() {
    // Starts as an object so that the text is valid progress even with no record in it. Four
    // worlds of seven levels give 28 entries such as `"azt1":3`.
    sf::Json p = sf::Json::object();
    for (const auto& w : worlds())
        if (w.stars)
            for (const auto& l : w.levels) p[l] = 3;
    return p.dump();
}

// The reset comes before the run because earlier tests in this process may have left checkpoint
// state behind. The caller leaves out `--json`, which is added here for the parse below.
sf::Json run(const std::vector<std::string>& args) {
    stonefall::resetCheckpointStatics();
    std::ostringstream out, err;
    std::vector<std::string> all = args;
    all.push_back("--json");
    EXPECT_EQ(stonefall::runCommand(all, out, err), 0) << err.str();
    return sf::Json::parse(out.str());
}

// Texts such as `load Main` in the order the scenes were loaded, so a path through the menus can
// be compared as a whole.
std::vector<std::string> scenesLoaded(const sf::Json& report) {
    std::vector<std::string> out;
    for (const auto& e : report["events"])
        if (e["kind"] == "scene") out.push_back(e["text"]);
    return out;
}

// Points into the report, so the report must outlive the pointer. The first object of that name is
// returned, or null when there is none, which callers check before reading through it.
const sf::Json* object(const sf::Json& report, const std::string& name) {
    for (const auto& o : report["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

}  // namespace

TEST(MenusRun, FromTheTitleEveryWorldMenuAndALevelOfEachAreReached) {
    const sf::Content content = sf::Content::load(STONEFALL_CONTENT_DIR);
    for (const World& w : worlds()) {
        SCOPED_TRACE(w.menu);
        // Stops at a missing menu scene, as presses that lead nowhere would fail less clearly
        // further down.
        ASSERT_TRUE(content.scene(w.menu));
        // The first level of the world that exists yet; with none, the way back.
        std::string level, button = "Back";
        // The loop ends as soon as a level is found. Button numbers start at 1 and the vector at
        // 0, so a world whose first existing scene is `levels[2]` is entered by `Level3`.
        for (std::size_t i = 0; i < w.levels.size() && level.empty(); ++i)
            if (content.scene(w.levels[i])) {
                level = w.levels[i];
                button = "Level" + std::to_string(i + 1);
            }
        app_test::TempDir dir;
        // With every record at three stars the chosen button can be pressed even when it is not
        // the first of its world.
        const std::string prefs = dir.write("progress.json", allFinished());
        // Three presses spread over the 120 frames: the title's at 5, the world's at 60 and the
        // level's at 90, the gaps giving the scene before each one time to load.
        const std::string script = dir.write("input", "5 press Play\n60 press " + std::string(w.button) +
                                                          "\n90 press " + button + "\n");
        const sf::Json r = run({"Main", "--frames", "120", "--input", script, "--prefs", prefs});
        // The fourth entry depends on the button chosen above: the level's own scene, or `PreMain`
        // again after `Back`.
        std::vector<std::string> expected = {"load Main", "load PreMain", std::string("load ") + w.menu,
                                             "load " + (level.empty() ? std::string("PreMain") : level)};
        EXPECT_EQ(scenesLoaded(r), expected);
    }
}

TEST(MenusRun, EveryLevelButtonOpensTheSceneNamedAfterIt) {
    // Read from the menus' data: the button LevelN of a world calls the operation named as its
    // level, after the click.
    const sf::Content content = sf::Content::load(STONEFALL_CONTENT_DIR);
    for (const World& w : worlds()) {
        SCOPED_TRACE(w.menu);
        const sf::Json& objects = content.scene(w.menu)->data["objects"];
        std::size_t found = 0;
        for (const auto& o : objects) {
            const std::string name = o["name"];
            // `rfind` from position 0 tests for the prefix. Star images such as `Level1Star3`
            // share it, so the object must have a button as well.
            if (name.rfind("Level", 0) != 0 || !o.contains("button")) continue;
            // Drops the five letters of `Level`: `Level7` gives 7, which is compared with
            // `levels[6]`.
            const std::size_t n = std::stoul(name.substr(5));
            // Must stop the test rather than go on, since the next line indexes the vector with
            // this number.
            ASSERT_LE(n, w.levels.size()) << name;
            // `back()` takes the last call bound to the click, which is the one that opens the
            // level.
            EXPECT_EQ(o["button"]["onClick"].back()["op"], w.levels[n - 1]) << name;
            ++found;
        }
        // The loop checks the buttons it meets; this count catches one that is missing from the
        // menu.
        EXPECT_EQ(found, w.levels.size());
    }
}

TEST(MenusRun, LocksAndStarsFollowTheRecordsAcrossTheWorlds) {
    // One progress file and what a menu must make of it. An empty map means that the row makes no
    // claim about locks or about stars.
    struct Row {
        const char* what;
        const char* menu;
        std::string progress;
        std::map<std::string, bool> pressable;   // button -> interactable
        std::map<std::string, bool> shown;       // star image -> active
    };
    std::string allOfWorld1 = R"({"azt1":3,"azt2":3,"azt3":3,"azt4":3,"azt5":3,"azt6":3,"azt7":2})";
    // Star images are listed one by one because a record does not light them alike everywhere: 2
    // on `azt1` shows `Level1Star2` without `Level1Star1`, while 2 on `azt7` shows both
    // `Level7Star1` and `Level7Star2`.
    const std::vector<Row> rows = {
        {"a new game opens only the first level", "preang", "{}",
         {{"Level1", true}, {"Level2", false}, {"Level7", false}},
         {{"Level1Star1", false}, {"Level1Star2", false}, {"Level1Star3", false}}},
        {"a record opens the next level and shows its stars", "preang", R"({"azt1":2})",
         {{"Level1", true}, {"Level2", true}, {"Level3", false}},
         {{"Level1Star1", false}, {"Level1Star2", true}, {"Level1Star3", false}, {"Level2Star1", false}}},
        {"a record of 0 opens nothing", "preang", R"({"azt1":0})", {{"Level2", false}}, {}},
        {"the next world waits for the last level of the one before", "preang1",
         R"({"azt1":3,"azt2":3,"azt3":3,"azt4":3,"azt5":3,"azt6":3})", {{"Level1", false}}, {}},
        {"the last level of world 1 opens world 2", "preang1", allOfWorld1,
         {{"Level1", true}, {"Level2", false}}, {{"Level1Star1", false}}},
        {"world 1's stars stand on its own menu", "preang", allOfWorld1, {{"Level7", true}},
         {{"Level7Star1", true}, {"Level7Star2", true}, {"Level7Star3", false}, {"Level6Star3", true}}},
        {"b7 opens world 3, its one star on world 2", "preang2", R"({"azt7":3,"b7":1})",
         {{"Level1", true}, {"Level2", false}}, {}},
        {"b7's one star", "preang1", R"({"b7":1})", {},
         {{"Level7Star1", true}, {"Level7Star2", false}, {"Level7Star3", false}}},
        {"c7 opens world 4", "preang3", R"({"c7":2})", {{"Level1", true}, {"Level2", false}}, {}},
        {"scene-text worlds are open from the start", "preeg", "{}",
         {{"Level1", true}, {"Level4", true}, {"Level8", true}}, {}},
        {"the winter world too", "prewd", "{}", {{"Level1", true}, {"Level8", true}}, {}},
        {"the castle too", "precsd", "{}", {{"Level1", true}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        app_test::TempDir dir;
        const std::string prefs = dir.write("progress.json", row.progress);
        // The menu is started directly, without the title, and two frames are enough for it to
        // apply the records.
        const sf::Json r = run({row.menu, "--frames", "2", "--prefs", prefs});
        for (const auto& [name, pressable] : row.pressable) {
            const sf::Json* o = object(r, name);
            // Null and a missing `interactable` key both stop here, before the pointer is read.
            ASSERT_TRUE(o && o->contains("interactable")) << name;
            EXPECT_EQ((*o)["interactable"], pressable) << name;
        }
        for (const auto& [name, shown] : row.shown) {
            const sf::Json* o = object(r, name);
            ASSERT_TRUE(o) << name;
            EXPECT_EQ((*o)["active"], shown) << name;
        }
        // Reading the records writes none.
        EXPECT_EQ(sf::Json::parse(app_test::slurp(prefs)), sf::Json::parse(row.progress));
    }
}
