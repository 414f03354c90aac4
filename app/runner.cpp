/*
 * Turns a command line into one of three commands: play in a window or terminal, a headless run
 * that prints a report, or a content check. commandLine lets CLI11 fill one Options and refuses
 * malformed values before a command starts, so run can parse the same strings again and use the
 * results directly. Both play and run load the content, reset the checkpoint statics, register the
 * types and set up an engine before they load the scene. Content and input script errors give 1,
 * usage errors 2.
 */
#include "app/runner.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>

#include "app/check.hpp"
#include "app/register_all.hpp"
#include "app/terminal_view.hpp"
#include "app/window_view.hpp"
#include "checkpoint/hub.hpp"
#include "checkpoint/level_statics.hpp"
#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"
#include "platform/dump.hpp"
#include "platform/engine.hpp"

namespace stonefall {

namespace fs = std::filesystem;

// The statics that outlive a scene, under the names the game's rules give them: with them a
// run shows the whole state of a level, counters and snapshot included.
sf::Json dumpStatics() {
    sf::Json s = sf::Json::object();
    s["plrScrpt.vsegoFiolCoint"] = plrScrpt::vsegoFiolCoint;
    s["plrScrpt.fiolCoinAmount"] = plrScrpt::fiolCoinAmount;
    s["plrScrpt.zmdefcount"] = plrScrpt::zmdefcount;
    s["plrScrpt.grzdefcount"] = plrScrpt::grzdefcount;
    s["plrScrpt.booldef"] = plrScrpt::booldef;
    s["plrScrpt.key"] = plrScrpt::key;
    // The keys are not always the C++ names: the members of CheckpointSnapshot are listed under
    // PauseScript.
    s["PauseScript.ft"] = CheckpointSnapshot::ft;
    s["PauseScript.checkpoint"] = CheckpointSnapshot::checkpoint;
    s["PauseScript.arraysec2D"] = sf::FieldCodec<PlrBoard>::toJson(CheckpointSnapshot::arraysec2D);
    s["seivScript.seivFiolCoins"] = seivScript::seivFiolCoins;
    s["seivScript.seivKeys"] = seivScript::seivKeys;
    s["seivScript.lifes"] = seivScript::lifes;
    return s;
}

// The order is the order of preference: the folder beside the executable, the one at a fixed
// relative path from it, then the one fixed when the program was built.
std::vector<fs::path> contentSearchPath() {
    std::vector<fs::path> dirs;
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read, ec is set and only the built-in folder
    // is left to try.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        dirs.push_back(exe.parent_path() / "content");
        // Folds ".." by the text of the path alone: "/a/bin/../share" becomes "/a/share". This
        // keeps the path short in the message that lists where the game looked.
        dirs.push_back((exe.parent_path() / STONEFALL_CONTENT_FROM_BIN).lexically_normal());
    }
    dirs.emplace_back(STONEFALL_CONTENT_DIR);
    return dirs;
}

fs::path defaultContentDir() {
    // A variable that is set is taken as it is, without a look at the folder, so a wrong value
    // fails at loading instead of quietly giving way to another folder. An empty value counts as
    // not set.
    if (const char* d = std::getenv("STONEFALL_CONTENT"); d && *d) return d;
    for (const auto& dir : contentSearchPath()) {
        std::error_code ec;
        // The folder must hold "scenes" to be chosen; one that merely exists is passed over.
        if (fs::is_directory(dir / "scenes", ec)) return dir;
    }
    // An empty path means that nothing was found; loadContent turns it into an error.
    return {};
}

namespace {

// The largest run a command line may ask for: over nineteen days of play at sixty frames a
// second, and far below where a frame count would wrap.
constexpr long long kMaxFrames = 100'000'000;
constexpr long long kMaxScreen = 16384;
// Kept a whole number, because the message of kSeconds prints it as an int.
constexpr double kMaxDt = 60.0;

// The values of all three commands, each of which reads only its own. Numbers stay text here, so
// that the validators and run parse them with the same functions. The defaults do not pass through
// the validators, so each must be a value those functions accept; an empty screen leaves the
// engine's size alone.
struct Options {
    std::string scene;
    std::string frames;
    std::string input;
    std::string dt = "0.0166666667";
    std::string seed = "1";
    std::string screen;
    std::string order = "creation";
    std::string dump = "all";
    bool json = false;
    std::string content;
    std::string platform = "Headless";
    std::string prefs;
    bool noColor = false;
    bool window = false;
    bool terminal = false;
};

// Numbers are read whole and in decimal only ("010" is ten, "0x10" and "3x" are mistakes), and
// must lie in their range: a typo is a usage error, never a wrapped or truncated value.
std::optional<long long> wholeNumber(const std::string& s, long long lo, long long hi) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use, so "3x" leaves end short of the
    // string's end. A number too large for long long, or an empty string, sets ec.
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

CLI::Validator wholeIn(long long lo, long long hi) {
    // A CLI11 validator gives an empty string to accept and a message to refuse. The bounds are
    // captured by value because the validator outlives this call.
    return CLI::Validator(
        [lo, hi](std::string& s) -> std::string {
            if (wholeNumber(s, lo, hi)) return {};
            return "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                   s + "\"";
        },
        "");
}

CLI::Validator oneOf(std::vector<std::string> words) {
    return CLI::Validator(
        [words](std::string& s) -> std::string {
            for (const auto& w : words)
                if (s == w) return {};
            std::string list;
            // Puts commas between the words and "or" before the last: "objects, events, all or
            // none", or just "creation or shuffle".
            for (std::size_t i = 0; i < words.size(); ++i)
                list += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
            return "expected " + list + ", not \"" + s + "\"";
        },
        "");
}

std::optional<double> seconds(const std::string& s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "nan", which would slip through both comparisons because each is false
    // for it; isfinite stops it. Zero is refused as well.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0 || v > kMaxDt)
        return std::nullopt;
    return v;
}

const CLI::Validator kSeconds(
    [](std::string& s) -> std::string {
        if (seconds(s)) return {};
        return "expected seconds above 0 and at most " + std::to_string(int(kMaxDt)) + ", not \"" + s + "\"";
    },
    "");

std::optional<std::pair<int, int>> screenSize(const std::string& s) {
    // Splits at the first x, so "1080x1920" gives 1080 and 1920, while "10x20x30" leaves "20x30"
    // for the height, which is no whole number. An empty string has no x and gives nothing, which
    // run takes as no size asked for.
    auto x = s.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = wholeNumber(s.substr(0, x), 1, kMaxScreen);
    auto h = wholeNumber(s.substr(x + 1), 1, kMaxScreen);
    if (!w || !h) return std::nullopt;
    return std::pair{int(*w), int(*h)};
}

const CLI::Validator kScreen(
    [](std::string& s) -> std::string {
        if (screenSize(s)) return {};
        return "expected WIDTHxHEIGHT in whole pixels from 1 to " + std::to_string(kMaxScreen) + ", not \"" + s +
               "\"";
    },
    "");

// A folder given where a file is read or written would fail later and less clearly.
const CLI::Validator kNotAFolder(
    [](std::string& s) -> std::string {
        std::error_code ec;
        // Only an existing folder is refused. A path that does not exist passes, so --prefs may
        // name a file still to be made.
        if (fs::is_directory(s, ec)) return s + " is a folder, not a file";
        return {};
    },
    "");

// Shared by play and run. The check command declares its own --content, as it has no progress
// file.
void addContentOptions(CLI::App& cmd, Options& o) {
    cmd.add_option("--content", o.content,
                   "the game's content folder (default: $STONEFALL_CONTENT, else the one installed with the game)")
        ->type_name("DIR");
    cmd.add_option("--prefs", o.prefs, "the progress file to read and write")->type_name("FILE")->check(kNotAFolder);
}

sf::Content loadContent(const Options& o) {
    fs::path dir = o.content.empty() ? defaultContentDir() : fs::path(o.content);
    // Only the default can be empty here. The message lists each folder that was tried, so the
    // user can see why none was taken.
    if (dir.empty()) {
        std::string looked;
        for (const auto& d : contentSearchPath()) looked += (looked.empty() ? "" : ", ") + d.string();
        throw sf::SceneDataError("no content folder found (looked in " + looked +
                                 "); set STONEFALL_CONTENT or pass --content DIR");
    }
    sf::Content content = sf::Content::load(dir);
    // Without this, a wrong folder would only show later, as a scene that cannot be found.
    if (content.sceneNames().empty())
        throw sf::SceneDataError(dir.string() + ": the content folder is empty (no scenes/*.json in it)");
    return content;
}

int run(const Options& o, std::ostream& out) {
    sf::Content content = loadContent(o);
    // A run starts as the program does, whatever an earlier run in this process left behind.
    resetCheckpointStatics();
    // Content and registry are declared before the engine, so they are destroyed after it.
    sf::Registry registry;
    registerAll(registry);
    sf::Engine engine(content, registry);
    engine.app().platform = o.platform;
    // The text is the default or has passed its validator, so there is a value, and it fits 32
    // bits.
    auto seed = std::uint32_t(*wholeNumber(o.seed, 0, UINT32_MAX));
    engine.random().seed(seed);
    // One seed drives both the game's random numbers and the shuffled order, so repeating it
    // repeats both.
    engine.setFrameOrder(o.order == "shuffle" ? sf::FrameOrder::Shuffle : sf::FrameOrder::Creation, seed);
    if (auto size = screenSize(o.screen)) {
        engine.input().screenWidth = size->first;
        engine.input().screenHeight = size->second;
    }
    if (!o.prefs.empty())
        engine.setPrefs(std::make_unique<sf::FilePrefs>(o.prefs, &engine.events(), &engine.log()));
    std::optional<sf::InputScript> script;
    if (!o.input.empty()) {
        script = sf::InputScript::fromFile(o.input);
        // The engine gets the address of the script, which therefore has to stay in place until
        // the last step.
        engine.setInputSource(&*script);
    }
    const long long frames = *wholeNumber(o.frames, 0, kMaxFrames);
    const auto dt = float(*seconds(o.dt));
    // Events are kept only when the report prints them, so a long run keeps its memory flat.
    engine.events().recording = o.dump == "events" || o.dump == "all";
    // Comes after the seed, screen, prefs, input and recording are set, so that loading the scene
    // already works with them.
    engine.loadSceneNow(o.scene);
    // A quit request ends the run early, and the report then gives the frames really run. With 0
    // frames it shows the scene just as loaded.
    for (long long f = 0; f < frames && !engine.app().quitRequested; ++f) engine.step(dt);
    sf::Json report;
    // The scene active at the end, which need not be the one asked for.
    report["scene"] = engine.activeSceneName();
    report["frames"] = engine.frameCount();
    report["time"] = engine.time();
    report["timeScale"] = engine.timeScale();
    if (o.dump == "objects" || o.dump == "all") {
        report["objects"] = sf::dumpObjects(engine);
        report["statics"] = dumpStatics();
    }
    if (o.dump == "events" || o.dump == "all") {
        report["events"] = sf::dumpEvents(engine);
        sf::Json prefs = sf::Json::object();
        // Values can be listed only from a store that is a MemoryPrefs; for another kind the
        // report holds an empty object.
        if (auto* mp = dynamic_cast<sf::MemoryPrefs*>(&engine.prefs()))
            for (const auto& [k, v] : mp->values()) prefs[k] = v;
        report["prefs"] = prefs;
    }
    if (o.json) {
        out << report.dump(2) << '\n';
    } else {
        out << "scene " << engine.activeSceneName() << " after " << engine.frameCount() << " frames, time "
            << engine.time() << ", time scale " << engine.timeScale() << '\n';
        // The text form prints the sections the report holds, so --dump is tested only once,
        // above.
        if (report.contains("objects")) out << "== objects\n" << sf::formatObjects(report["objects"]);
        if (report.contains("statics")) {
            out << "== statics\n";
            for (auto& [k, v] : report["statics"].items()) out << k << " = " << v.dump() << '\n';
        }
        if (report.contains("events")) {
            out << "== events\n" << sf::formatEvents(report["events"]);
            out << "== prefs\n";
            for (auto& [k, v] : report["prefs"].items()) out << k << " = " << v.dump() << '\n';
        }
    }
    return 0;
}

int check(const Options& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A wrong --content is a usage error and gives 2. With ec, a path that cannot be examined
    // counts as no folder instead of throwing.
    if (!o.content.empty() && !fs::is_directory(o.content, ec)) {
        err << "stonefall check: --content " << o.content << " is not a folder\n";
        return 2;
    }
    // Called for its exception: when no default folder is found it throws, commandLine prints the
    // message and gives 1, and the check below is not reached.
    if (o.content.empty() && defaultContentDir().empty()) loadContent(o);   // says where it looked
    return checkContent(o.content.empty() ? defaultContentDir() : fs::path(o.content), out);
}

int play(const Options& o, std::ostream& err) {
    sf::Content content = loadContent(o);
    resetCheckpointStatics();
    sf::Registry registry;
    registerAll(registry);
    sf::Engine engine(content, registry);
    engine.app().platform = "Linux";
    // A new seed each time, so that games differ; run takes a fixed one so that it can be
    // repeated.
    engine.random().seed(std::uint32_t(std::random_device{}()));
    // Unlike run, play always has a progress file: without --prefs it is progress.json in the
    // user's data folder.
    engine.setPrefs(std::make_unique<sf::FilePrefs>(
        o.prefs.empty() ? sf::userDataDir() / "progress.json" : fs::path(o.prefs), &engine.events(), &engine.log()));
    engine.events().recording = false;   // nothing reads the record in play
    // Without a SCENE, the content itself names the one to open.
    engine.loadSceneNow(o.scene.empty() ? content.firstScene : o.scene);
    // A window where there is a display to open it on, else this terminal.
    if (o.window || (!o.terminal && windowPossible())) return runWindow(engine, WindowOptions{}, err);
    // Reached only for play in the terminal. NO_COLOR counts when it is set and not empty;
    // --no-color works whatever it holds.
    const char* noColor = std::getenv("NO_COLOR");
    TerminalOptions view;
    view.color = !o.noColor && !(noColor && *noColor);
    return runTerminal(engine, view, err);
}

}  // namespace

int commandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    CLI::App app{"stonefall: a side-view grid puzzle game of falling stones and diamonds.", "stonefall"};
    app.set_version_flag("--version", std::string("stonefall ") + STONEFALL_VERSION);
    // Exactly one command must be given. The choice at the end relies on it, and so do play and
    // run, which share the fields of one Options.
    app.require_subcommand(1);
    app.footer("Run `stonefall COMMAND --help` for the options of a command.");

    CLI::App* playCmd = app.add_subcommand(
        "play", "Play the game in a window, or in this terminal without a display (the title scene by default)");
    playCmd->add_option("SCENE", o.scene, "the scene to open instead of the title");
    addContentOptions(*playCmd, o);
    playCmd->add_flag("--no-color", o.noColor, "draw without colour (also when NO_COLOR is set)");
    auto* windowFlag = playCmd->add_flag("--window", o.window, "play in a window (F11: full screen)");
    // Both flags together are a usage error, so play need not decide between them. With neither, a
    // window is used where one is possible.
    playCmd->add_flag("--terminal", o.terminal, "play in this terminal even where a window could open")
        ->excludes(windowFlag);

    CLI::App* runCmd = app.add_subcommand("run", "Run a scene headless with a scripted input and print what happened");
    runCmd->add_option("SCENE", o.scene, "the scene to load")->required();
    runCmd->add_option("--frames", o.frames, "how many frames to run")
        ->required()
        ->type_name("N")
        ->check(wholeIn(0, kMaxFrames));
    runCmd->add_option("--input", o.input, "an input script, one event a line")->type_name("FILE")->check(kNotAFolder);
    runCmd->add_option("--dt", o.dt, "seconds a frame lasts (default 1/60)")->type_name("SECONDS")->check(kSeconds);
    // The range is that of the 32-bit seed run casts to, so the cast loses nothing.
    runCmd->add_option("--seed", o.seed, "seed of the game's random numbers and of the shuffled order (default 1)")
        ->type_name("S")
        ->check(wholeIn(0, UINT32_MAX));
    runCmd->add_option("--screen", o.screen, "the screen's size in pixels (default 1080x1920)")
        ->type_name("WxH")
        ->check(kScreen);
    runCmd->add_option("--order", o.order, "the order objects take their frame steps in (default creation)")
        ->type_name("creation|shuffle")
        ->check(oneOf({"creation", "shuffle"}));
    // These words are compared again in run, so a new one needs a case there. "none" matches none
    // of them and leaves only the scene, the frames and the times.
    runCmd->add_option("--dump", o.dump, "what the report holds (default all; none: only the scene and time)")
        ->type_name("objects|events|all|none")
        ->check(oneOf({"objects", "events", "all", "none"}));
    runCmd->add_flag("--json", o.json, "print the report as JSON");
    runCmd->add_option("--platform", o.platform, "the platform name the game sees (default Headless)")
        ->type_name("NAME");
    addContentOptions(*runCmd, o);
    runCmd->footer(
        "An input script has one event a line, keyed by frame number: FRAME key KEY down|up, FRAME escape,\n"
        "FRAME touch [FINGER] began|moved|stationary|ended|canceled X Y, FRAME press OBJECTNAME,\n"
        "FRAME screen WIDTH HEIGHT; # starts a note.\n");
    playCmd->footer("Content: --content DIR, else $STONEFALL_CONTENT, else content/ beside the executable, else\n"
                    "the install prefix's share/stonefall/content. Progress: $XDG_DATA_HOME/stonefall/progress.json.\n");

    CLI::App* checkCmd =
        app.add_subcommand("check", "Check a content folder without playing it and print each problem found");
    checkCmd->add_option("--content", o.content, "the content folder to check (default: as for play)")
        ->type_name("DIR");
    checkCmd->footer("Exit code 0: no problem; 1: problems (scenes only named, not built, are listed apart and\n"
                     "do not count); 2: usage.\n");

    // No arguments at all print the help as an answer, but still count as a usage error.
    if (args.empty()) {
        out << app.help();
        return 2;
    }
    const std::string& first = args.front();
    // Looked at before CLI11 parses, so that an unknown command is named and followed by the whole
    // help. A new command must be added to this test as well as above. A first argument with a
    // leading dash goes on to CLI11.
    if (first.empty() || (first[0] != '-' && first != "run" && first != "play" && first != "check")) {
        err << "stonefall: unknown command \"" << first << "\"\n" << app.help();
        return 2;
    }
    // The name put before errors and in the help hint: "stonefall run" for a mistake in run's
    // options, plain "stonefall" when an option came first.
    const std::string who = first[0] == '-' ? "stonefall" : "stonefall " + first;
    try {
        // CLI11 takes the arguments last first.
        app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions with exit code 0; exit() prints their
        // text and gives the code back.
        if (e.get_exit_code() == 0) return app.exit(e, out, err);   // --help, --version
        err << who << ": " << e.what() << "\n(`" << who << " --help` lists the options)\n";
        return 2;
    }
    try {
        if (runCmd->parsed()) return run(o, out);
        if (checkCmd->parsed()) return check(o, out, err);
        // With one command required and the other two ruled out, this is play.
        return play(o, err);
    } catch (const sf::SceneDataError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    } catch (const sf::InputScriptError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    }
}

// Puts the command word in front and goes through commandLine, so a caller gets the same checks,
// messages and exit codes as from the shell.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> all = {"run"};
    all.insert(all.end(), args.begin(), args.end());
    return commandLine(all, out, err);
}

// The same for play. std::cout takes only what commandLine itself prints, such as the help; play
// is given err alone.
int playCommand(const std::vector<std::string>& args, std::ostream& err) {
    std::vector<std::string> all = {"play"};
    all.insert(all.end(), args.begin(), args.end());
    return commandLine(all, std::cout, err);
}

}  // namespace stonefall
