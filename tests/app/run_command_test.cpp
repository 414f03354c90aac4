// `stonefall run`: a scene headless with a scripted input, its report, and its errors.
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "app/runner.hpp"
#include "app_support.hpp"
#include "platform/registry.hpp"
#include "shell/save_point.hpp"

namespace {

using app_test::Result;
using app_test::runBinary;
using app_test::TempDir;

// Calls the command directly, so the arguments begin with the scene, without the word `run` that
// the built program needs. The exit code and both streams come back in the same `Result` that
// `runBinary` gives, which lets tests use either.
Result runInProcess(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Result r;
    r.code = stonefall::runCommand(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa", at 0 and at 1.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The pointer refers into the report passed in, so keep that report in a variable while using it.
// Null means no object has the name, and of several the first is taken.
const sf::Json* objectNamed(const sf::Json& report, const std::string& name) {
    for (const auto& o : report["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

// Frame, kind and text must all match exactly on the same event, so a right event on the wrong
// frame counts as absent.
bool hasEvent(const sf::Json& report, int frame, const std::string& kind, const std::string& text) {
    return std::any_of(report["events"].begin(), report["events"].end(), [&](const sf::Json& e) {
        return e["frame"] == frame && e["kind"] == kind && e["text"] == text;
    });
}

// Right from frame 2 to 20, then up from 25 to 40: with the walker's speed of 4 cells a second
// (15 frames a cell) that is two steps right and one up. The touch, screen and Escape lines are
// read and fed but move nothing in this scene.
const char* kWalkScript =
    "# the walker's first outing\n"
    "0 screen 720 1280\n"
    "2 key d down\n"
    "\n"
    "5 touch began 540 800\n"
    "6 touch moved 640 800\n"
    "9 touch ended 640 800   # finger up\n"
    "12 escape\n"
    "20 key d up\n"
    "25 key w down\n"
    "40 key w up\n";

// Gtest builds a new fixture for each test, so every test here writes its own copy of the walk
// script and none sees files from another.
class RunSample : public ::testing::Test {
protected:
    // Must be declared before `script`: members are initialised in order of declaration, and
    // `script` is written through `dir`.
    TempDir dir;
    std::string script = dir.write("walk.txt", kWalkScript);
    // Builds a new list on every call, the extra options last, so that one test can run the same
    // walk with different outputs.
    std::vector<std::string> args(std::vector<std::string> extra) const {
        std::vector<std::string> a = {"Sample", "--frames", "60", "--input", script, "--content", STONEFALL_CONTENT_DIR};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

TEST_F(RunSample, TextReportShowsWhereTheScriptTookTheWalkerAndWhatHappened) {
    Result r = runInProcess(args({}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // 60 frames end at time 1, so a frame lasts 1/60 second unless `--dt` says otherwise.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "scene Sample after 60 frames, time 1, time scale 1");
    EXPECT_NE(r.out.find("== objects\nCamera at (5, 3, -12)\n"), std::string::npos) << r.out;
    // Two steps right and one up make the 3 in `steps`, and ending at (4, 3) puts the start at (2,
    // 2). The fields are matched along with the object line, so they must follow it directly.
    EXPECT_NE(r.out.find("Walker at (4, 3, -1) sprite walker state \"idle\"\n"
                         "  SampleWalker\n"
                         "    speed = 4.0\n"
                         "    steps = 3\n"),
              std::string::npos)
        << r.out;
    // The leading newline restricts the count to lines that begin with the name.
    EXPECT_EQ(count(r.out, "\nwall at ("), 32);
    // Events: the load, then each step's walk request and the walk clip running back to idle.
    EXPECT_NE(r.out.find("== events\n0 scene load Sample\n"), std::string::npos) << r.out;
    // Steps start 15 frames apart, at 2, 17 and 32. `d` goes up at 20, during the second step,
    // which still finishes; `w` goes down at 25 but has to wait for that step to end at 32. The
    // newline before each number matters, as "2 anim.state Walker walk" would also be found inside
    // the line for frame 32.
    for (const char* line : {"\n2 anim.state Walker walk\n", "\n16 anim.state Walker idle\n",
                             "\n17 anim.play Walker walk\n", "\n32 anim.state Walker walk\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_NE(r.out.find("\n== prefs\n"), std::string::npos);
}

TEST_F(RunSample, JsonReportHoldsTheSameRunAndDumpPicksTheParts) {
    Result r = runInProcess(args({"--json"}));
    ASSERT_EQ(r.code, 0) << r.err;
    sf::Json report = sf::Json::parse(r.out);
    EXPECT_EQ(report["scene"], "Sample");
    EXPECT_EQ(report["frames"], 60);
    // Compared with a tolerance, since 60 additions of 1/60 need not give exactly 1.
    EXPECT_NEAR(report["time"].get<double>(), 1.0, 1e-4);
    const sf::Json* walker = objectNamed(report, "Walker");
    // Must stop the test on null, because the lines below read through the pointer.
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ((*walker)["position"], sf::Json::array({4.0, 3.0, -1.0}));
    EXPECT_EQ((*walker)["animator"]["state"], "idle");
    EXPECT_EQ((*walker)["behaviours"][0]["type"], "SampleWalker");
    EXPECT_EQ((*walker)["behaviours"][0]["fields"]["steps"], 3);
    EXPECT_TRUE(hasEvent(report, 0, "scene", "load Sample"));
    EXPECT_TRUE(hasEvent(report, 2, "anim.state", "Walker walk"));
    EXPECT_TRUE(report["prefs"].is_object());
    // The statics under their rule names.
    ASSERT_TRUE(report["statics"].is_object());
    // Names are checked for presence alone; the two lines after the loop look at the kind and size
    // of two of the values.
    for (const char* name : {"plrScrpt.vsegoFiolCoint", "plrScrpt.fiolCoinAmount", "plrScrpt.zmdefcount",
                             "plrScrpt.grzdefcount", "plrScrpt.booldef", "plrScrpt.key", "PauseScript.ft",
                             "PauseScript.checkpoint", "PauseScript.arraysec2D", "seivScript.seivFiolCoins",
                             "seivScript.seivKeys", "seivScript.lifes"})
        EXPECT_TRUE(report["statics"].contains(name)) << name;
    EXPECT_TRUE(report["statics"]["PauseScript.ft"].is_boolean());
    EXPECT_EQ(report["statics"]["PauseScript.arraysec2D"].size(), 32u);

    // Each dump is a new run of the same script, so the last comparison also shows that two runs
    // give the same events.
    sf::Json objectsOnly = sf::Json::parse(runInProcess(args({"--json", "--dump", "objects"})).out);
    EXPECT_TRUE(objectsOnly.contains("objects"));
    EXPECT_FALSE(objectsOnly.contains("events"));
    sf::Json eventsOnly = sf::Json::parse(runInProcess(args({"--json", "--dump", "events"})).out);
    EXPECT_FALSE(eventsOnly.contains("objects"));
    // A narrower dump leaves out the other parts without changing the one that was asked for.
    EXPECT_EQ(eventsOnly["events"], report["events"]);
}

TEST_F(RunSample, FrameTimeAndFrameCountFollowTheOptions) {
    // Eight frames of 0.25 seconds give 2 seconds of game time.
    Result r = runInProcess({"Sample", "--frames", "8", "--dt", "0.25", "--content", STONEFALL_CONTENT_DIR, "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    sf::Json report = sf::Json::parse(r.out);
    EXPECT_EQ(report["frames"], 8);
    EXPECT_NEAR(report["time"].get<double>(), 2.0, 1e-6);
}

TEST_F(RunSample, TheBuiltProgramPrintsTheSameReport) {
    std::vector<std::string> a = args({"--json"});
    // The built program chooses its command by the first word, which `runCommand` does not take.
    a.insert(a.begin(), "run");
    Result r = runBinary(a);
    ASSERT_EQ(r.code, 0) << r.err;
    // Both outputs are parsed first, so the comparison is of values and not of layout.
    EXPECT_EQ(sf::Json::parse(r.out), sf::Json::parse(runInProcess(args({"--json"})).out));
}

// A press names its object, spaces and all; a press on something that cannot be pressed now is
// a warning in the report, not a stop.
// The tests run the command in one process, one run after another: each run starts as the
// program does, with none of the statics an earlier run left. This level's way through ends
// with a save point's snapshot kept, which a second run would else be built from.
TEST(RunTwice, ASecondRunInOneProcessStartsAsTheFirstDid) {
    const std::string solution = std::string(STONEFALL_CONTENT_DIR) + "/solutions/b2.input";
    // The run is long enough for the stored solution to reach the save point. The `objects` dump
    // is asked for, and the statics compared below come with it.
    const std::vector<std::string> args = {"b2",     "--frames", "1608",   "--input",   solution,
                                           "--dump", "objects",  "--json", "--content", STONEFALL_CONTENT_DIR};
    const Result first = runInProcess(args);
    ASSERT_EQ(first.code, 0) << first.err;
    const sf::Json report = sf::Json::parse(first.out);
    // A precondition of the test: if the first run ended without this flag set, there would be no
    // leftover state for the second to start from by mistake.
    ASSERT_EQ(report["statics"]["PauseScript.ft"], true);
    // Spoils a static by hand between the runs, so that the comparison of statics fails if the
    // second run does not put it back.
    stonefall::seivScript::lifes = 7;   // read by no rule, shown by the dump
    const Result second = runInProcess(args);
    ASSERT_EQ(second.code, 0) << second.err;
    const sf::Json again = sf::Json::parse(second.out);
    EXPECT_EQ(again["statics"], report["statics"]);
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // reports.
    EXPECT_TRUE(again == report) << "the second run's objects differ from the first's";
}

TEST(RunPresses, ScriptedPressesReachTheBoundOperation) {
    TempDir dir;
    // A small scene of its own: a walker, a button bound to the walker's `Reset`, and an inactive
    // button. The content folder holds nothing else, so the test does not depend on the game's
    // scenes.
    dir.write("scenes/pad.json", R"({"name": "Pad", "buildIndex": 0, "objects": [
        {"name": "Walker", "position": [0, 0], "behaviours": [{"type": "SampleWalker"}]},
        {"name": "Reset Button", "ui": true, "text": "Reset",
         "button": {"onClick": [{"object": "Walker", "op": "Reset"}]}},
        {"name": "Hidden Button", "active": false, "button": {}}
    ]})");
    // At 15 frames a cell the held key starts steps at 1 and 16; a third would start at 31, but
    // the key is up at 30. By 40 the walker stands still, so the first press meets a settled count
    // of 2.
    std::string script = dir.write("in.txt", "1 key d down\n30 key d up\n40 press Reset Button\n41 press Hidden Button\n42 press Nobody\n");
    // Every call plays the script again from the start for the given number of frames, so the two
    // reports differ just by what happens after the shorter run ends.
    auto run = [&](int frames) {
        Result r = runInProcess({"Pad", "--frames", std::to_string(frames), "--input", script, "--content", dir.str(), "--json"});
        EXPECT_EQ(r.code, 0) << r.err;
        return sf::Json::parse(r.out);
    };
    // Frames count from 0, so a run of 40 ends with frame 39 and the press at 40 has not happened
    // yet.
    sf::Json before = run(40);
    EXPECT_EQ((*objectNamed(before, "Walker"))["behaviours"][0]["fields"]["steps"], 2);
    // Five more frames take in all three presses, at 40, 41 and 42.
    sf::Json after = run(45);
    EXPECT_EQ((*objectNamed(after, "Walker"))["behaviours"][0]["fields"]["steps"], 0);
    EXPECT_TRUE(hasEvent(after, 40, "press", "Reset Button"));
    EXPECT_FALSE(hasEvent(after, 41, "press", "Hidden Button"));
    // A button that exists but is inactive gets the same warning as a name that is not in the
    // scene at all.
    EXPECT_TRUE(hasEvent(after, 41, "warn", "no visible button named \"Hidden Button\" to press"));
    EXPECT_TRUE(hasEvent(after, 42, "warn", "no visible button named \"Nobody\" to press"));
}

// ---- a bad input script: the file and the line, exit 1, nothing printed -------------------------

struct BadScript {
    // The whole script, escapes included, and the line where reading must stop. Lines count from
    // 1, with blank and comment lines included.
    const char* text;
    int line;
};

// Gtest finds this by argument lookup, so it must stay in the namespace of `BadScript`.
// `PrintToString` quotes the text, so line breaks show as escapes in a failure message.
void PrintTo(const BadScript& b, std::ostream* os) { *os << ::testing::PrintToString(std::string(b.text)); }

class BadInputScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadInputScript, NamesTheFileAndLine) {
    TempDir dir;
    // The space in the file name is deliberate cover for paths with spaces: the message must give
    // the path whole.
    std::string script = dir.write("bad input.txt", GetParam().text);
    Result r = runInProcess({"Sample", "--frames", "5", "--input", script, "--content", STONEFALL_CONTENT_DIR});
    EXPECT_EQ(r.code, 1);
    // Nothing on the output stream means that the script was refused before any report was
    // written, even where its first lines were good.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(script + ":" + std::to_string(GetParam().line) + ": "), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadInputScript,
                         ::testing::Values(BadScript{"1 key d down\n\n# a note\n7 kye d down\n", 4},
                                           BadScript{"x key d down\n", 1},
                                           BadScript{"-1 escape\n", 1},
                                           BadScript{"4\n", 1},
                                           BadScript{"1 key d down\n3 key d sideways\n", 2},
                                           BadScript{"3 key d\n", 1},
                                           BadScript{"2 escape now\n", 1},
                                           BadScript{"1 key d down\n5 touch began 10\n", 2},
                                           BadScript{"5 touch began a b\n", 1},
                                           BadScript{"5 touch 1 pressed 5 5\n", 1},
                                           BadScript{"3 press\n", 1},
                                           BadScript{"0 screen 0 1920\n", 1},
                                           BadScript{"0 screen 1080\n", 1},
                                           BadScript{"1 key d down\r\n2 jump\r\n", 2}), test_support::CaseName());

// A path that does not exist is a failure of the run and gives 1, while a folder given as
// `--input` is a usage error and gives 2, as the `RunUsage` cases expect.
TEST(BadInputScriptFile, AMissingScriptIsNamed) {
    Result r = runInProcess({"Sample", "--frames", "5", "--input", "/nonexistent/input.txt", "--content",
                             STONEFALL_CONTENT_DIR});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("/nonexistent/input.txt"), std::string::npos) << r.err;
}

// ---- malformed content: the file and the place, exit 1, no crash ------------------------------------

struct BadFile {
    // Becomes part of the test's name through the generator at the end of the list, so it may hold
    // just letters, digits and underscores, and must be unique.
    const char* name;
    const char* file;    // under the content folder
    const char* text;
    // `Good` for errors that must stop any run from the folder, `Bad` for those expected when the
    // faulty scene itself is run.
    const char* scene;   // the scene to run
    const char* place;   // what the message must name besides the file
};

// Prints the case by its name, which keeps whole JSON texts out of failure messages.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class MalformedContent : public ::testing::TestWithParam<BadFile> {};

// Run as the built program: a crash fails this test instead of ending the suite.
TEST_P(MalformedContent, IsAnErrorNamingTheFileAndThePlace) {
    const BadFile& c = GetParam();
    TempDir dir;
    // The folder is sound until the case's own file is added: a scene with build index 0 and one
    // animator. That makes the added file the sole cause of the error.
    dir.write("scenes/good.json", R"({"name": "Good", "buildIndex": 0, "objects": [{"name": "A", "sprite": "a"}]})");
    dir.write("animators/walker.json", R"({"name": "walker", "start": "idle", "states": ["idle"]})");
    // Written last because a case may replace a file from above: the one about the state length
    // puts its own `walker.json` in place of the good one.
    std::string file = dir.write(c.file, c.text);
    Result r = runBinary({"run", c.scene, "--frames", "3", "--content", dir.str()});
    // Exactly 1 is expected, so a program ended by a signal does not pass for one that reported an
    // error.
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    // The place is a JSON pointer for content errors, with indexes from 0, so `/objects/1` is the
    // second object. For text that cannot be parsed it is a line, or a line and column.
    EXPECT_NE(r.err.find(c.place), std::string::npos) << r.err;
}

// Bad scenes take build index 1, since 0 belongs to `Good`; the case for a taken index uses 0 on
// purpose. In the case of the too large number, `2:41` is where `1e999` begins: the second line
// has a space and then 39 characters up to and including the bracket before it, which makes the
// digit column 41.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedContent,
    ::testing::Values(
        BadFile{"SyntaxErrorGivesLineAndColumn", "scenes/bad.json",
                "{\"name\": \"Bad\", \"buildIndex\": 1,\n \"objects\": [{\"name\": \"x\",, }]}", "Good", ":2:"},
        BadFile{"SceneIsNotAnObject", "scenes/bad.json", "[]", "Good", ": /: expected a scene object"},
        BadFile{"BuildIndexTaken", "scenes/second.json", R"({"name": "Bad", "buildIndex": 0})", "Good", "/buildIndex"},
        BadFile{"PositionOfTheWrongKind", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "x", "position": "up"}]})", "Bad",
                "/objects/0/position"},
        BadFile{"UnknownObjectKey", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "a"}, {"name": "x", "colour": 3}]})", "Bad",
                "/objects/1"},
        BadFile{"UnknownBehaviourType", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "x", "behaviours": [{"type": "Nope"}]}]})",
                "Bad", "/objects/0/behaviours/0"},
        BadFile{"FieldOfTheWrongKind", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "x", "behaviours":
                   [{"type": "SampleWalker", "fields": {"speed": "fast"}}]}]})",
                "Bad", "/objects/0/behaviours/0/fields/speed"},
        BadFile{"UnknownField", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "x", "behaviours":
                   [{"type": "SampleWalker", "fields": {"pace": 2}}]}]})",
                "Bad", "/objects/0/behaviours/0/fields/pace"},
        BadFile{"ButtonBoundToAMissingOperation", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "w", "behaviours": [{"type": "SampleWalker"}]},
                   {"name": "b", "button": {"onClick": [{"object": "w", "op": "Fly"}]}}]})",
                "Bad", "/objects/1/button/onClick/0"},
        BadFile{"UnknownAnimatorGraph", "scenes/bad.json",
                R"({"name": "Bad", "buildIndex": 1, "objects": [{"name": "x", "animator": "dancer"}]})", "Bad",
                "/objects/0/animator"},
        BadFile{"AnimatorStateLengthNotANumber", "animators/walker.json",
                R"({"name": "walker", "start": "idle", "states": ["idle", {"name": "walk", "length": "long"}]})",
                "Good", "/states/1/length"},
        BadFile{"LookWithoutAGlyphString", "looks.json", R"({"wall": {"glyph": 5}})", "Good", "/wall/glyph"},
        BadFile{"LookInFrontNotTrueOrFalse", "looks.json", R"({"wall": {"glyph": "#", "front": "yes"}})", "Good",
                "/wall/front"},
        BadFile{"SettingsOfTheWrongKind", "settings.json", R"({"ads": {"appId": 4}})", "Good", "/ads/appId"},
        BadFile{"NumberTooLargeForAnyType", "scenes/bad.json",
                "{\"name\": \"Bad\", \"buildIndex\": 1,\n \"objects\": [{\"name\": \"x\", \"position\": [1e999, 0]}]}", "Good",
                ":2:41: number overflow parsing '1e999'"},
        BadFile{"MisspeltObjectsKey", "scenes/bad.json", R"({"name": "Bad", "buildIndex": 1, "object": []})", "Bad",
                ": /: unknown key \"object\": missing \"objects\""}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

// The place is said once, ours ("file:2:5: syntax error ..."), also for a NUL byte.
TEST(MalformedContent, ASyntaxErrorSaysItsPlaceOnce) {
    TempDir dir;
    std::string text = "{\"name\": \"Bad\",\n \"buildIndex\": 1, \"x\": \"a";
    // The NUL is added separately because a string built from a literal would end at it, and the
    // file would lack the rest.
    text.push_back('\0');
    text.append("b\"}");
    std::string file = dir.write("scenes/bad.json", text);
    Result r = runBinary({"run", "Bad", "--frames", "1", "--content", dir.str()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("stonefall: " + file + ":2:", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("NUL"), std::string::npos) << r.err;
    // The JSON library's own wording gives the place a second time, and neither it nor the
    // exception's tag may get into the message.
    EXPECT_EQ(r.err.find("at line"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[json.exception"), std::string::npos) << r.err;
}

TEST(MalformedContent, ASharedFileWithoutObjectsNamesTheMissingKey) {
    TempDir dir;
    // The scene is valid and the fault lies in the file it includes, so the message must name the
    // included file and not the scene.
    std::string file = dir.write("templates/shared.json", R"({"things": []})");
    // The include names the shared file without folder or extension: `shared` is read from
    // `templates/shared.json`.
    dir.write("scenes/a.json", R"({"name": "A", "buildIndex": 0, "include": ["shared"], "objects": []})");
    Result r = runBinary({"run", "A", "--frames", "1", "--content", dir.str()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(file + ": /: missing \"objects\" (or \"templates\")"), std::string::npos) << r.err;
}

// Playing and checking an empty folder both say it is empty, rather than "no scene named ...".
TEST(MalformedContentFolder, AnEmptyFolderSaysSo) {
    TempDir dir;
    // Any scene name would do here: the empty folder must be noticed before the name is looked up.
    Result r = runInProcess({"Main", "--frames", "1", "--content", dir.str()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(dir.str() + ": the content folder is empty"), std::string::npos) << r.err;
    // `check` writes its findings to standard output, whereas `run` reports on the error stream,
    // so the two halves read different fields of the result.
    Result check = runBinary({"check", "--content", dir.str()});
    EXPECT_EQ(check.code, 1);
    EXPECT_NE(check.out.find(dir.str() + ": the content folder is empty"), std::string::npos) << check.out;
}

TEST(MalformedContentFolder, AMissingFolderOrSceneIsAnError) {
    Result missing = runBinary({"run", "Sample", "--frames", "1", "--content", "/nonexistent/content"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("/nonexistent/content"), std::string::npos) << missing.err;
    // The folder is the real one this time, so the error can come just from the scene name.
    Result noScene = runInProcess({"Atlantis", "--frames", "1", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_EQ(noScene.code, 1);
    EXPECT_NE(noScene.err.find("no scene named \"Atlantis\""), std::string::npos) << noScene.err;
}

// ---- usage errors: exit 2 ---------------------------------------------------------------------------

class RunUsage : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(RunUsage, ExitsTwoWithAReason) {
    std::vector<std::string> args = GetParam();
    // Added after the case's own arguments, so in the case that ends with `--input` the option is
    // followed by another option and not by the end of the line. The folder is valid, which leaves
    // the case's own mistake as the reason.
    args.insert(args.end(), {"--content", STONEFALL_CONTENT_DIR});
    Result r = runInProcess(args);
    // Mistakes on the command line give 2, while faulty scripts, content or scene names give 1, so
    // a calling script can tell them apart.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("stonefall run: ", 0), 0u) << r.err;
}

// Several values sit just past a limit: 100000001 is one over the highest frame count and
// 4294967296 is one over the highest seed. The seed -4294967295 would wrap to 1 in 32 unsigned
// bits, so it must be refused for its sign, and 1e400 is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RunUsage,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"Sample"},
                      std::vector<std::string>{"--frames", "3"},
                      std::vector<std::string>{"Sample", "--frames", "-1"},
                      std::vector<std::string>{"Sample", "--frames", "ten"},
                      std::vector<std::string>{"Sample", "--frames", "3x"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--bogus"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--order", "random"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dump", "board"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "0"},
                      std::vector<std::string>{"Sample", "Other", "--frames", "3"},
                      std::vector<std::string>{"Sample", "--input"},
                      // Numbers are whole, decimal and in range; seconds are finite and above 0.
                      std::vector<std::string>{"Sample", "--frames", "0x10"},
                      std::vector<std::string>{"Sample", "--frames", "100000001"},
                      std::vector<std::string>{"Sample", "--frames", "99999999999999999999"},
                      std::vector<std::string>{"Sample", "--frames", ""},
                      std::vector<std::string>{"Sample", "--frames", "3", "--seed", "-1"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--seed", "-4294967295"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--seed", "4294967296"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--seed", "1.5"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "-0.5"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "nan"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "inf"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "1e400"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--dt", "61"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--screen", "0x1920"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--screen", "1080x99999"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--screen", "1080"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--screen", "-5x5"},
                      // A folder where a file is read is named at once.
                      std::vector<std::string>{"Sample", "--frames", "3", "--input", "/"},
                      std::vector<std::string>{"Sample", "--frames", "3", "--prefs", "/"}),
    [](const ::testing::TestParamInfo<std::vector<std::string>>& i) {
        // The index keeps names unique after signs and punctuation are dropped: the fourth case,
        // with `-1` frames, becomes `Case3_Sample_frames_1`.
        std::string name = "Case" + std::to_string(i.index);
        for (const auto& a : i.param) {
            name += '_';
            // Test names may not hold dashes, dots or slashes, so just letters and digits are
            // kept. An empty argument still leaves its underscore.
            for (char c : a)
                if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        return name;
    });

TEST(RunOptions, ValuesMayFollowAnEqualsSignAndTheScreenSizeReachesTheGame) {
    // Every option that takes a value is joined to it here. The seed is the largest accepted; one
    // more is among the usage errors above.
    Result r = runInProcess({"Sample", "--frames=8", "--dt=0.25", "--screen=720x1280", "--seed=4294967295",
                             "--order=shuffle", "--content=" STONEFALL_CONTENT_DIR, "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    sf::Json report = sf::Json::parse(r.out);
    EXPECT_EQ(report["frames"], 8);
    EXPECT_NEAR(report["time"].get<double>(), 2.0, 1e-6);
    // Leading zeros are decimal, not octal.
    Result zeros = runInProcess({"Sample", "--frames", "010", "--content", STONEFALL_CONTENT_DIR, "--json"});
    ASSERT_EQ(zeros.code, 0) << zeros.err;
    // Read as octal, `010` would give 8 frames instead of 10.
    EXPECT_EQ(sf::Json::parse(zeros.out)["frames"], 10);
}

TEST(RunOptions, ABadNumberIsNamedWithItsRange) {
    // The message must give the option, what it accepts and the value as typed, so each of these
    // is looked for.
    Result r = runInProcess({"Sample", "--frames", "3", "--dt", "nan", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_NE(r.err.find("--dt: expected seconds above 0"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"nan\""), std::string::npos) << r.err;
    Result f = runInProcess({"Sample", "--frames", "-1", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_NE(f.err.find("--frames: expected a whole number from 0 to 100000000, not \"-1\""), std::string::npos)
        << f.err;
    // `/` is a folder on every POSIX system, so the test need not create one.
    Result d = runInProcess({"Sample", "--frames", "3", "--input", "/", "--content", STONEFALL_CONTENT_DIR});
    EXPECT_NE(d.err.find("--input: / is a folder, not a file"), std::string::npos) << d.err;
}

TEST(ProgramUsage, CommandLineMistakesExitTwo) {
    Result none = runBinary({});
    EXPECT_EQ(none.code, 2);
    // With no command the usage text goes to standard output although the exit code is 2; an
    // unknown command is reported on the error stream.
    EXPECT_NE(none.out.find("Usage: stonefall"), std::string::npos) << none.out;
    Result unknown = runBinary({"fly"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown command \"fly\""), std::string::npos) << unknown.err;
    Result runNoFrames = runBinary({"run", "Sample"});
    EXPECT_EQ(runNoFrames.code, 2);
    EXPECT_NE(runNoFrames.err.find("--frames"), std::string::npos) << runNoFrames.err;
    // The same usage text is a success when it was asked for.
    EXPECT_EQ(runBinary({"--help"}).code, 0);
}

// Each command lists every one of its options; --version names the program.
TEST(ProgramUsage, HelpAndVersionAnswerOnStandardOutputWithExitZero) {
    // One command line and the words its help must contain. The words are searched as plain
    // substrings, so their order and the layout of the help are free to change.
    struct Help {
        std::vector<std::string> args;
        std::vector<const char*> names;
    };
    for (const Help& h : {Help{{"--help"}, {"Usage: stonefall", "play", "run", "--version"}},
                          Help{{"run", "--help"},
                               {"Usage: stonefall run", "SCENE", "--frames", "--input", "--dt", "--seed", "--screen",
                                "--order", "--dump", "--json", "--platform", "--content", "--prefs"}},
                          Help{{"play", "-h"}, {"Usage: stonefall play", "SCENE", "--content", "--prefs", "--no-color"}}}) {
        Result r = runBinary(h.args);
        EXPECT_EQ(r.code, 0) << h.args[0];
        EXPECT_EQ(r.err, "");
        // The failure message adds the whole help text, so a missing option shows in its context.
        for (const char* n : h.names) EXPECT_NE(r.out.find(n), std::string::npos) << n << " in\n" << r.out;
    }
    Result v = runBinary({"--version"});
    EXPECT_EQ(v.code, 0);
    // Checks for the name and a space at the start and leaves the version itself open, so a new
    // release does not break the test.
    EXPECT_EQ(v.out.rfind("stonefall ", 0), 0u) << v.out;
}

// The content folder: --content, else STONEFALL_CONTENT, else where the game was built or installed.
TEST(ContentFolder, TheEnvironmentNamesItWhenNoOptionDoes) {
    TempDir dir;
    // The scene exists in this folder alone, so whether it is found tells which folder was used.
    dir.write("scenes/only.json", R"({"name": "Only", "buildIndex": 0, "objects": []})");
    ::setenv("STONEFALL_CONTENT", dir.str().c_str(), 1);
    Result r = runInProcess({"Only", "--frames", "1", "--json"});
    // The option must win over the variable, which is still set: the real content folder has no
    // scene `Only`, so this run has to fail with 1.
    Result other = runInProcess({"Only", "--frames", "1", "--content", STONEFALL_CONTENT_DIR});
    ::unsetenv("STONEFALL_CONTENT");
    // Checked after the variable is cleared, so a failed expectation cannot leave it set for later
    // tests in this process. The last line then sees the default with neither option nor variable.
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(stonefall::defaultContentDir(), std::filesystem::path(STONEFALL_CONTENT_DIR));
}

TEST(ProgramUsage, PlayWithoutATerminalSaysSoAndExitsTwo) {
    TempDir dir;
    // The progress file is directed into the test's own folder, so the run cannot touch one that
    // belongs to whoever runs the tests.
    Result r = runBinary({"play", "Sample", "--prefs", (dir.path() / "progress.json").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("needs a terminal"), std::string::npos) << r.err;
    EXPECT_EQ(runBinary({"play", "Sample", "--bogus"}).code, 2);
}

}  // namespace
