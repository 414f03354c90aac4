// Every recorded solution of content/solutions/ replayed headless: SCENE.input is the runner's
// input script for the scene SCENE, and its first lines are headers that say how long to play
// and what must hold at the end:
//
//     # frames N
//     # expect progress KEY VALUE                    the progress store holds KEY = VALUE
//     # expect field OBJECT BEHAVIOUR FIELD VALUE    the object's behaviour field, as the JSON
//                                                    dump prints it, equals VALUE (JSON; a bare
//                                                    word is a text); names with spaces quoted
//
// The headers are among the leading lines that start with '#'; the others there are comments.
// A line that comes near a header without being one ("# frame 400", "# expect score 3") is an
// unknown header, and a header below the first event is misplaced: both fail, so that a typo
// never leaves a solution with less to check than its author meant. A level change that breaks
// its solution fails here. So does a rule that sets a parameter its object's animator graph
// lacks: that parameter would be looked up by name on every set.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "app/app_support.hpp"
#include "checkpoint/level_statics.hpp"
#include "platform/dump.hpp"
#include "support/game_fixture.hpp"

namespace fs = std::filesystem;
using stonefall::testing::TestGame;

namespace {

const fs::path kSolutions = fs::path(STONEFALL_CONTENT_DIR) / "solutions";

struct Expectation {
    int line = 0;
    bool progress = false;   // else a field
    std::string key;         // progress key, or the object's name
    std::string behaviour, field;
    sf::Json value;
};

struct Solution {
    std::vector<Expectation> expects;
    long long frames = -1;
};

// Words of a header line; a word in double quotes may hold spaces. The last word of a field
// expectation is the rest of the line, so that a JSON value may hold spaces too.
std::vector<std::string> words(const std::string& text, std::size_t max) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i == text.size()) break;
        if (out.size() + 1 == max) {
            std::string rest = text.substr(i);
            while (!rest.empty() && rest.back() == ' ') rest.pop_back();
            out.push_back(rest);
            break;
        }
        std::string w;
        if (text[i] == '"') {
            std::size_t end = text.find('"', i + 1);
            if (end == std::string::npos) end = text.size();
            w = text.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            std::size_t end = text.find(' ', i);
            if (end == std::string::npos) end = text.size();
            w = text.substr(i, end - i);
            i = end;
        }
        out.push_back(w);
    }
    return out;
}

// Within one letter of `word` (one added, dropped or changed), upper or lower case alike.
bool near(std::string a, const std::string& word) {
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<std::size_t> prev(word.size() + 1), cur(word.size() + 1);
    for (std::size_t j = 0; j <= word.size(); ++j) prev[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (std::size_t j = 1; j <= word.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == word[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[word.size()] <= 1;
}

sf::Json valueOf(const std::string& text) {
    sf::Json v = sf::Json::parse(text, nullptr, false);
    return v.is_discarded() ? sf::Json(text) : v;
}

// Reads the headers of `text`; each problem goes to `errors` as "FILE:LINE: what".
Solution readHeaders(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    Solution s;
    std::istringstream in(text);
    std::string line;
    bool inHeaders = true;
    for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string at = file + ":" + std::to_string(n) + ": ";
        const bool hash = !line.empty() && line[0] == '#';
        std::string body = hash ? line.substr(1) : std::string();
        const std::vector<std::string> w = words(body, 6);
        const bool looksLikeHeader = !w.empty() && (near(w[0], "frames") || near(w[0], "expect"));
        if (!hash) {
            if (line.find_first_not_of(" \t") != std::string::npos) inHeaders = false;
            continue;
        }
        if (!inHeaders) {
            if (looksLikeHeader) errors.push_back(at + "the header \"" + line + "\" stands after the first event; headers are the first lines");
            continue;
        }
        if (!looksLikeHeader) continue;   // a comment
        if (w[0] == "frames") {
            long long v = -1;
            const std::string& t = w.size() == 2 ? w[1] : std::string();
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v < 1 || v > 1'000'000)
                errors.push_back(at + "expected \"# frames N\" with N a whole number from 1 to 1000000");
            else if (s.frames >= 0)
                errors.push_back(at + "a second \"# frames\" header");
            else
                s.frames = v;
        } else if (w[0] == "expect" && w.size() >= 2 && w[1] == "progress") {
            const std::vector<std::string> p = words(body, 4);
            int v = 0;
            const std::string t = p.size() == 4 ? p[3] : std::string();
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (p.size() != 4 || ec != std::errc() || end != t.data() + t.size())
                errors.push_back(at + "expected \"# expect progress KEY VALUE\" with a whole number VALUE");
            else
                s.expects.push_back({n, true, p[2], {}, {}, v});
        } else if (w[0] == "expect" && w.size() >= 2 && w[1] == "field") {
            if (w.size() != 6)
                errors.push_back(at + "expected \"# expect field OBJECT BEHAVIOUR FIELD VALUE\"");
            else
                s.expects.push_back({n, false, w[2], w[3], w[4], valueOf(w[5])});
        } else {
            errors.push_back(at + "unknown header \"" + line +
                             "\" (headers: \"# frames N\", \"# expect progress ...\", \"# expect field ...\")");
        }
    }
    if (s.frames < 0) errors.push_back(file + ": no \"# frames N\" header");
    if (s.expects.empty()) errors.push_back(file + ": no expectation (\"# expect progress ...\" or \"# expect field ...\")");
    return s;
}

// Replays the solution `file` for `scene` and gives every way it fails, each naming the file
// (and the line of the header concerned); empty when the solution holds.
std::vector<std::string> replay(const fs::path& file, const std::string& scene) {
    std::vector<std::string> errors;
    const std::string name = file.string();
    const Solution s = readHeaders(app_test::slurp(file), name, errors);
    stonefall::resetCheckpointStatics();
    auto g = TestGame::withGameContent();
    if (!g->content.scene(scene)) {
        errors.push_back(name + ": there is no scene named \"" + scene + "\" in " STONEFALL_CONTENT_DIR);
        return errors;
    }
    if (!errors.empty()) return errors;
    std::optional<sf::InputScript> script;
    try {
        script = sf::InputScript::fromFile(name);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
        return errors;
    }
    sf::Engine& e = g->e();
    e.input().screenWidth = 1080;
    e.input().screenHeight = 1920;
    e.setInputSource(&*script);
    e.loadSceneNow(scene);
    std::set<std::string> loose;   // objects whose graph lacks a parameter their rules set
    auto checkParams = [&](long long frame) {
        // A parameter set by a name the graph lacks goes by name, with a look-up on every set
        // and an allocation on the first: the graphs hold every parameter the rules set. Such a
        // name stays with the animator, so a look every half second finds it.
        for (const auto& o : e.objects()) {
            if (!o->animator || !o->animator->graph() || loose.count(o->name)) continue;
            const sf::AnimatorProgram& program = o->animator->graph()->program();
            const auto params = o->animator->params();
            if (params.size() == program.params.size()) continue;
            loose.insert(o->name);
            std::string names;
            for (const auto& [param, value] : params)
                if (!program.paramIds.count(param)) names += " \"" + param + "\"";
            errors.push_back(name + ": by frame " + std::to_string(frame) + " \"" + o->name +
                             "\" was set parameters its graph \"" + o->animator->graph()->name + "\" lacks:" + names);
        }
    };
    long long f = 0;
    for (; f < s.frames && !e.app().quitRequested; ++f) {
        e.step(0.0166666667f);
        if (f % 30 == 29) checkParams(f + 1);
    }
    checkParams(f);

    const sf::Json objects = sf::dumpObjects(e);
    for (const Expectation& x : s.expects) {
        const std::string at = name + ":" + std::to_string(x.line) + ": ";
        if (x.progress) {
            if (!e.prefs().hasKey(x.key))
                errors.push_back(at + "the progress store has no \"" + x.key + "\" after " + std::to_string(s.frames) +
                                 " frames (scene \"" + e.activeSceneName() + "\")");
            else if (e.prefs().getInt(x.key) != x.value.get<int>())
                errors.push_back(at + "progress \"" + x.key + "\" is " + std::to_string(e.prefs().getInt(x.key)) +
                                 ", expected " + x.value.dump());
            continue;
        }
        const sf::Json* object = nullptr;
        const sf::Json* fields = nullptr;
        for (const auto& o : objects) {
            if (o["name"] != x.key) continue;
            object = &o;
            if (!o.contains("behaviours")) continue;
            for (const auto& b : o["behaviours"])
                if (b["type"] == x.behaviour) fields = &b["fields"];
            if (fields) break;
        }
        if (!object) {
            errors.push_back(at + "no object \"" + x.key + "\" in the dump of scene \"" + e.activeSceneName() + "\"");
        } else if (!fields) {
            errors.push_back(at + "the object \"" + x.key + "\" has no behaviour \"" + x.behaviour + "\"");
        } else if (!fields->contains(x.field)) {
            errors.push_back(at + "the behaviour \"" + x.behaviour + "\" of \"" + x.key + "\" has no field \"" +
                             x.field + "\"");
        } else if ((*fields)[x.field] != x.value) {
            errors.push_back(at + x.key + " " + x.behaviour + "." + x.field + " is " + (*fields)[x.field].dump() +
                             ", expected " + x.value.dump());
        }
    }
    return errors;
}

std::vector<fs::path> solutionFiles() {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kSolutions, ec))
        if (entry.path().extension() == ".input") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The level scenes known to have no solution yet. The level authors take each scene off this
// list as they record its solution; once every level has one the list is empty, and a level
// added without a solution fails the check below.
const std::set<std::string> kWithoutSolution = {
    // The second hub's sample board: its diamonds are codes of its resource with no diamond
    // object to take, so nothing there counts toward an end.
    "secondhub",
};

}  // namespace

class Solutions : public ::testing::TestWithParam<fs::path> {};

TEST_P(Solutions, ReplaysToTheEnd) {
    const fs::path& file = GetParam();
    for (const auto& error : replay(file, file.stem().string())) ADD_FAILURE() << error;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Solutions, ::testing::ValuesIn(solutionFiles()), [](const auto& info) {
    std::string n;
    for (char c : info.param.stem().string()) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

// A level scene holds a board hub: the checkpoint player, a scene-text hub or a built-in-map
// manager, each of which keeps its board in `array2D`.
TEST(SolutionFiles, EveryLevelSceneHasOne) {
    auto g = TestGame::withGameContent();
    std::set<std::string> levels;
    for (const auto& scene : g->content.sceneNames()) {
        TestGame one;
        one.content = sf::Content::load(STONEFALL_CONTENT_DIR);
        one.engine = std::make_unique<sf::Engine>(one.content, one.registry);
        one.e().loadSceneNow(scene);
        for (const auto& o : one.e().objects())
            for (const auto& b : o->behaviours())
                if (b->typeInfo() && b->typeInfo()->field("array2D")) levels.insert(scene);
    }
    EXPECT_FALSE(levels.empty());
    for (const auto& scene : levels) {
        const bool has = fs::exists(kSolutions / (scene + ".input"));
        if (kWithoutSolution.count(scene))
            EXPECT_FALSE(has) << scene << " has a solution now: take it off kWithoutSolution in tests/app/solutions_test.cpp";
        else
            EXPECT_TRUE(has) << "the level scene \"" << scene << "\" has no solution: record content/solutions/"
                             << scene << ".input (or, for now, add it to kWithoutSolution in tests/app/solutions_test.cpp)";
    }
    for (const auto& scene : kWithoutSolution)
        EXPECT_TRUE(levels.count(scene)) << scene << " on kWithoutSolution is no level scene of content/";
    for (const auto& file : solutionFiles())
        EXPECT_TRUE(levels.count(file.stem().string()))
            << file << " is the solution of no level scene (the file is named after its scene)";
}

// The replay's own errors, each naming the file and the line: a broken solution must fail
// clearly, never pass for want of something to check.
TEST(SolutionFiles, ABrokenSolutionFailsNamingTheFileAndLine) {
    struct Case {
        const char* what;
        std::string scene, text, message;
    };
    const std::string hub = "LevManager Act1LevManager";
    const std::vector<Case> cases = {
        {"no expectation", "lasers", "# frames 5\n10 key d down\n", "x.input: no expectation"},
        {"no frames", "lasers", "# expect progress lasers 1\n", "x.input: no \"# frames N\" header"},
        {"bad frames", "lasers", "# frames ten\n# expect progress lasers 1\n", "x.input:1: expected \"# frames N\""},
        {"near a header", "lasers", "# frames 5\n# walk to the diamond\n# Frame 5\n# expect progress lasers 1\n",
         "x.input:3: unknown header \"# Frame 5\""},
        {"unknown expectation", "lasers", "# frames 5\n# expect score 3\n", "x.input:2: unknown header \"# expect score 3\""},
        {"header after an event", "lasers", "# frames 5\n# expect field " + hub + " dead false\n3 escape\n# frames 9\n",
         "x.input:4: the header \"# frames 9\" stands after the first event"},
        {"unknown object", "lasers", "# frames 5\n# expect field Nobody Act1LevManager dead false\n",
         "x.input:2: no object \"Nobody\""},
        {"unknown behaviour", "lasers", "# frames 5\n# expect field LevManager plrScrpt dead false\n",
         "x.input:2: the object \"LevManager\" has no behaviour \"plrScrpt\""},
        {"unknown field", "lasers", "# frames 5\n# a comment\n# expect field " + hub + " nofield 1\n",
         "x.input:3: the behaviour \"Act1LevManager\" of \"LevManager\" has no field \"nofield\""},
        {"field differs", "lasers", "# frames 5\n# expect field " + hub + " coinAmount 1\n",
         "x.input:2: LevManager Act1LevManager.coinAmount is 0, expected 1"},
        {"progress absent", "lasers", "# frames 5\n# expect progress lasers 1\n",
         "x.input:2: the progress store has no \"lasers\""},
        {"no such scene", "nosuchscene", "# frames 5\n# expect progress x 1\n",
         "x.input: there is no scene named \"nosuchscene\""},
        {"bad event", "lasers", "# frames 5\n# expect field " + hub + " dead false\n7 jump\n", "x.input:3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app_test::TempDir dir;
        const std::string file = dir.write("x.input", c.text);
        const auto errors = replay(file, c.scene);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
    }
    // A sound one holds: values read as JSON, a bare word as a text, quoted names with spaces.
    app_test::TempDir dir;
    const std::string file = dir.write(
        "x.input", "# frames 5\n# expect field " + hub + " dead false\n# expect field " + hub +
                       " pospl [1.0, 1.0, -2.0]\n# expect field " + hub + " player Player\n"
                       "# expect field \"Main Camera\" x y z\n");
    const auto errors = replay(file, "lasers");
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
    EXPECT_NE(errors.front().find("the object \"Main Camera\" has no behaviour \"x\""), std::string::npos) << errors.front();
}
