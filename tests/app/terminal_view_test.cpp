// The terminal view: the picture of a frame, the keys it reads, and `stonefall play` itself in a
// pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>

#include "app/register_all.hpp"
#include "app/terminal_view.hpp"
#include "app_support.hpp"

namespace {

using app_test::TempDir;
using stonefall::KeyEvent;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A scene shown by the view, with a look table of its own.
struct ViewScene {
    TempDir dir;
    sf::Content content;
    sf::Registry registry;
    std::unique_ptr<sf::Engine> engine;

    explicit ViewScene(const sf::Json& objects) {
        dir.write("looks.json", R"({"wall": {"glyph": "#", "color": "grey"},
                                    "hero": {"glyph": "@", "color": "brightyellow"},
                                    "blank": {"glyph": "", "color": "red"},
                                    "block": {"glyph": "\u2588", "color": "blue"},
                                    "double": {"glyph": "<>", "color": "green"}})");
        content = sf::Content::load(dir.path());
        stonefall::registerAll(registry);
        engine = std::make_unique<sf::Engine>(content, registry);
        engine->loadSceneData("View", 0, {{"name", "View"}, {"buildIndex", 0}, {"objects", objects}}, "view scene");
    }
    std::vector<std::string> picture(int cols, int rows) { return lines(stonefall::renderFrame(*engine, cols, rows, false)); }
};

sf::Json at(const std::string& name, const std::string& sprite, sf::Json position) {
    return {{"name", name}, {"sprite", sprite}, {"position", position}};
}

// With a 7 x 5 view around the camera at (5, 3): columns are x = 2..8, rows y = 5 down to 1.
TEST(RenderFrame, DrawsTheNearestZOnTopAroundTheCamera) {
    sf::Json hero = at("Hero", "hero", {5, 3, -1});
    sf::Json under = at("Under", "wall", {5, 3, 0});
    for (bool heroFirst : {true, false}) {
        SCOPED_TRACE(heroFirst ? "hero made first" : "wall made first");
        sf::Json objects = sf::Json::array({{{"name", "Camera"}, {"position", {5, 3, -10}}, {"camera", true}}});
        objects.push_back(heroFirst ? hero : under);
        objects.push_back(heroFirst ? under : hero);
        for (sf::Json p : {sf::Json{6, 3}, sf::Json{2, 5}, sf::Json{8, 1}, sf::Json{9, 3}, sf::Json{1, 3}, sf::Json{5, 6},
                           sf::Json{5, 0}})
            objects.push_back(at("wall", "wall", p));
        ViewScene v(objects);
        EXPECT_EQ(v.picture(7, 5), (std::vector<std::string>{"#      ",
                                                              "       ",
                                                              "   @#  ",
                                                              "       ",
                                                              "      #"}));
        // The view follows the camera.
        v.engine->find("Camera")->setPosition({6, 3, -10});
        EXPECT_EQ(v.picture(7, 5), (std::vector<std::string>{"       ",
                                                              "       ",
                                                              "  @#  #",
                                                              "       ",
                                                              "     # "}));
    }
}

TEST(RenderFrame, GlidingObjectsShowAtTheNearestCell) {
    ViewScene v(sf::Json::array({{{"name", "Camera"}, {"position", {0, 0, -10}}, {"camera", true}},
                                 at("a", "hero", {-0.6, 0.4}), at("b", "wall", {1.4, -0.6})}));
    EXPECT_EQ(v.picture(5, 3), (std::vector<std::string>{"     ", " @   ", "   # "}));
}

TEST(RenderFrame, SkipsWhatIsNotShownOnTheBoard) {
    const std::vector<sf::Json> hidden = {
        sf::Json::array({{{"name", "x"}, {"active", false}, {"sprite", "wall"}}}),
        sf::Json::array({{{"name", "P"}, {"active", false}}, {{"name", "x"}, {"parent", "P"}, {"sprite", "wall"}}}),
        sf::Json::array({{{"name", "x"}, {"sprite", {{"name", "wall"}, {"enabled", false}}}}}),
        sf::Json::array({{{"name", "x"}, {"sprite", {{"name", "wall"}, {"color", {1, 1, 1, 0}}}}}}),
        sf::Json::array({{{"name", "x"}, {"sprite", {{"name", ""}}}}}),
        sf::Json::array({{{"name", "x"}, {"sprite", "wall"}, {"ui", true}, {"active", false}}}),
    };
    for (const sf::Json& objects : hidden) {
        SCOPED_TRACE(objects.dump());
        ViewScene v(objects);
        EXPECT_EQ(v.picture(3, 3), (std::vector<std::string>{"   ", "   ", "   "}));
    }
}

// One cell, one character, whatever the look table holds; colours only when asked for.
TEST(RenderFrame, EveryCellIsOneCharacter) {
    ViewScene v(sf::Json::array({at("a", "ghost", {-2, 0}), at("b", "blank", {-1, 0}), at("c", "block", {0, 0}),
                                 at("d", "double", {1, 0})}));
    EXPECT_EQ(v.picture(7, 1), (std::vector<std::string>{" gb\u2588<  "}));
    std::string coloured = stonefall::renderFrame(*v.engine, 7, 1, true);
    EXPECT_NE(coloured.find("\x1b[34m\u2588"), std::string::npos) << coloured;
    EXPECT_EQ(coloured.substr(coloured.size() - 5), "\x1b[0m\n");
}

TEST(RenderFrame, ScreenLayerShowsLabelsAndNumberedButtons) {
    ViewScene v(sf::Json::array({
        {{"name", "Camera"}, {"position", {0, 0, -10}}, {"camera", true}},
        {{"name", "Hud"}, {"ui", true}, {"text", "Lives 3"}},
        {{"name", "Keys"}, {"parent", "Hud"}, {"text", "Keys 1"}},
        {{"name", "Badge"}, {"ui", true}, {"sprite", "hero"}},
        {{"name", "Gone"}, {"ui", true}, {"text", "hidden"}, {"active", false}},
        {{"name", "Play"}, {"ui", true}, {"text", "Play"}, {"button", sf::Json::object()}},
        {{"name", "Quit"}, {"ui", true}, {"button", {{"interactable", false}}}},
        {{"name", "Secret"}, {"ui", true}, {"active", false}, {"button", sf::Json::object()}},
    }));
    EXPECT_EQ(v.picture(3, 1), (std::vector<std::string>{"   ", "Lives 3  Keys 1  @", "[1] Play  [2] Quit (off)  "}));
    auto buttons = stonefall::visibleButtons(*v.engine);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->name, "Play");
    EXPECT_EQ(buttons[1]->name, "Quit");
}

// ---- held keys -------------------------------------------------------------------------------------

// The view's frames, 30 a second, each asking the held keys what to hold.
struct Frames {
    sf::Input input;
    stonefall::HeldKeys keys;
    void at(double t) {
        input.beginFrame();
        keys.update(t, input);
    }
};

constexpr double kFrame = 1.0 / 30.0;

TEST(HeldKeys, ATapIsOneShortPressAndRepeatsHoldTheKey) {
    Frames f;
    f.keys.pressed("d", 0.0);
    f.at(0.0);
    EXPECT_TRUE(f.input.key("d"));
    EXPECT_TRUE(f.input.keyDown("d"));
    f.at(kFrame);
    EXPECT_TRUE(f.input.key("d"));
    EXPECT_FALSE(f.input.keyDown("d"));
    // A tap is let go before the terminal's first repeat would come, so it is one step.
    f.at(0.3);
    EXPECT_FALSE(f.input.key("d"));
    // Repeats every 40 ms from 0.45 s to 1.5 s: the key goes down once more and stays down.
    double next = 0.45;
    int downs = 0;
    for (double t = 0.45; t < 1.5; t += kFrame) {
        for (; next <= t && next <= 1.5; next += 0.04) f.keys.pressed("d", next);
        f.at(t);
        EXPECT_TRUE(f.input.key("d")) << t;
        downs += f.input.keyDown("d");
    }
    EXPECT_EQ(downs, 1);
    // The repeats stop: the key is let go soon after.
    f.at(1.5 + 0.25);
    EXPECT_FALSE(f.input.key("d"));
}

TEST(HeldKeys, APressAfterALetGoGoesDownAgain) {
    Frames f;
    f.keys.pressed("w", 0.0);
    f.at(0.0);
    EXPECT_TRUE(f.input.keyDown("w"));
    f.at(0.8);
    EXPECT_FALSE(f.input.key("w"));
    f.keys.pressed("w", 1.0);
    f.at(1.0);
    EXPECT_TRUE(f.input.keyDown("w"));
}

TEST(HeldKeys, KeysAreHeldEachOnItsOwn) {
    Frames f;
    f.keys.pressed("d", 0.0);
    for (double r = 0.5; r <= 2.0; r += 0.04) {
        f.keys.pressed("d", r);
        f.at(r);
    }
    f.keys.pressed("s", 2.0);
    // "d" still repeating, "s" only tapped.
    for (double r = 2.04; r <= 3.0; r += 0.04) {
        f.keys.pressed("d", r);
        f.at(r);
    }
    EXPECT_TRUE(f.input.key("d"));
    EXPECT_FALSE(f.input.key("s"));
}

// ---- bytes from the terminal --------------------------------------------------------------------------

KeyEvent move(const char* k) { return {KeyEvent::Kind::Move, k, 0}; }
KeyEvent button(int n) { return {KeyEvent::Kind::Button, "", n}; }
const KeyEvent kEscape{KeyEvent::Kind::Escape, "", 0};
const KeyEvent kQuit{KeyEvent::Kind::Quit, "", 0};

TEST(DecodeKeys, ReadsMovesArrowsEscapeButtonsAndQuit) {
    struct Case {
        std::string bytes;
        std::vector<KeyEvent> events;
    };
    const std::vector<Case> cases = {
        {"wasd", {move("w"), move("a"), move("s"), move("d")}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {move("w"), move("s"), move("d"), move("a")}},
        {"\x1bOC", {move("d")}},   // keypad mode
        {"\x1b", {kEscape}},
        {"3", {button(3)}},
        {"q", {kQuit}},
        {"\x03", {kQuit}},   // Ctrl+C
        {"d\x1b[Dq", {move("d"), move("a"), kQuit}},
        // Sequences with parameters are skipped whole: their digits are not button numbers.
        {"\x1b[1;5C", {}},
        {"\x1b[15~", {}},
        {"\x1b[2~7", {button(7)}},
        {"x0Z \r", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(stonefall::decodeKeys(c.bytes), c.events) << ::testing::PrintToString(c.bytes);
}

// ---- `stonefall play` in a pseudo-terminal --------------------------------------------------------------

// The program on the slave side of a pseudo-terminal of 100 x 40; the test types on the master.
class PlaySession {
public:
    explicit PlaySession(const std::vector<std::string>& args) {
        winsize size{};
        size.ws_row = 40;
        size.ws_col = 100;
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            std::vector<char*> argv;
            std::string binary = STONEFALL_BINARY;
            argv.push_back(binary.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
    }
    ~PlaySession() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool started() const { return pid_ > 0; }
    void type(const std::string& keys) { ASSERT_EQ(write(fd_, keys.data(), keys.size()), ssize_t(keys.size())); }
    // Reads the screen output until `done` holds or `seconds` pass.
    bool readUntil(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char buf[4096];
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) return done();   // the program has gone and closed its side
            screen_.append(buf, std::size_t(n));
        }
        return true;
    }
    // Waits for the program's end and gives its exit code (-1: still running after `seconds`).
    int exitCode(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            readUntil([] { return false; }, 0.05);
        }
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& screen() const { return screen_; }
    termios terminalSettings() const {
        termios t{};
        tcgetattr(fd_, &t);
        return t;
    }

    // The walker's column in the newest frame that shows it, -1 before any does.
    int walkerColumn() const {
        std::size_t end = screen_.size();
        while (end > 0) {
            std::size_t begin = screen_.rfind("\x1b[H", end - 1);
            std::size_t from = begin == std::string::npos ? 0 : begin;
            std::string plain;
            for (std::size_t i = from; i < end; ++i) {
                if (screen_[i] == '\x1b' && i + 1 < end && screen_[i + 1] == '[') {
                    i += 2;
                    while (i < end && !(screen_[i] >= 0x40 && screen_[i] <= 0x7E)) ++i;
                    continue;
                }
                plain += screen_[i];
            }
            for (const std::string& l : lines(plain))
                if (auto c = l.find('@'); c != std::string::npos && l.find('#') != std::string::npos) return int(c);
            if (begin == std::string::npos || begin == 0) break;
            end = begin;
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string screen_;
};

class PlayInATerminal : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayInATerminal, TheWalkerMovesOnAKeyAndTheProgramQuitsCleanly) {
    TempDir dir;
    PlaySession play({"play", "Sample", "--content", STONEFALL_CONTENT_DIR, "--prefs", (dir.path() / "p.json").string()});
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.readUntil([&] { return play.walkerColumn() >= 0; }, 10)) << play.screen();
    int before = play.walkerColumn();
    play.type("d");
    EXPECT_TRUE(play.readUntil([&] { return play.walkerColumn() > before; }, 10)) << play.screen();
    play.type(GetParam());
    EXPECT_EQ(play.exitCode(10), 0);
    // The terminal is handed back as it was: cursor shown, echo and line editing on.
    EXPECT_NE(play.screen().rfind("\x1b[?25h"), std::string::npos);
    termios t = play.terminalSettings();
    EXPECT_TRUE(t.c_lflag & ECHO);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ISIG);
}

INSTANTIATE_TEST_SUITE_P(QuitKeys, PlayInATerminal, ::testing::Values("q", "\x03"),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return i.param == "q" ? std::string("Q") : std::string("CtrlC");
                         });

}  // namespace
