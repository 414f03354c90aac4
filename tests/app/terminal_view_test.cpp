// The terminal view: the picture of a frame, the keys it reads, and `stonefall play` itself in a
// pseudo-terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <chrono>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <tuple>

#include "app/register_all.hpp"
#include "app/terminal_view.hpp"
#include "app_support.hpp"
#include "checkpoint/level_statics.hpp"
#include "shell/pause_menu.hpp"
#include "support/game_fixture.hpp"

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
                                    "double": {"glyph": "<>", "color": "green"},
                                    "hero2": {"glyph": "@", "color": "red", "name": "the hero"},
                                    "front": {"glyph": "P", "front": true}})");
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

// The board rows of a whole screen of `cols` x (rows + 2): the head-up line is above them and
// the key help below.
std::vector<std::string> boardRows(ViewScene& v, int cols, int rows) {
    std::vector<std::string> all = v.picture(cols, rows + 2);
    return {all.begin() + 1, all.begin() + 1 + rows};
}

std::vector<std::string> columns(const std::vector<std::string>& rows, std::size_t from, std::size_t n) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.substr(from, n));
    return out;
}

// A 20 x 5 board around the camera at (5, 3): columns are x = -5..14, rows y = 5 down to 1; the
// checks look at x = 2..8 (columns 7 to 13).
TEST(RenderFrame, DrawsTheNearestZOnTopAroundTheCamera) {
    sf::Json hero = at("Hero", "hero", {5, 3, -1});
    sf::Json under = at("Under", "wall", {5, 3, 0});
    for (bool heroFirst : {true, false}) {
        SCOPED_TRACE(heroFirst ? "hero made first" : "wall made first");
        sf::Json objects = sf::Json::array({{{"name", "Camera"}, {"position", {5, 3, -10}}, {"camera", true}}});
        objects.push_back(heroFirst ? hero : under);
        objects.push_back(heroFirst ? under : hero);
        for (sf::Json p : {sf::Json{6, 3}, sf::Json{2, 5}, sf::Json{8, 1}, sf::Json{9, 3}, sf::Json{5, 6}, sf::Json{5, 0}})
            objects.push_back(at("wall", "wall", p));
        ViewScene v(objects);
        EXPECT_EQ(columns(boardRows(v, 20, 5), 7, 7), (std::vector<std::string>{"#      ",
                                                                               "       ",
                                                                               "   @#  ",
                                                                               "       ",
                                                                               "      #"}));
        // The view scrolls with the camera: what was past the right edge comes in.
        v.engine->find("Camera")->setPosition({6, 3, -10});
        EXPECT_EQ(columns(boardRows(v, 20, 5), 7, 7), (std::vector<std::string>{"       ",
                                                                               "       ",
                                                                               "  @#  #",
                                                                               "       ",
                                                                               "     # "}));
    }
}

// A look drawn in front shows over what shares its cell whatever the z and the order made; else
// the nearest z wins.
TEST(RenderFrame, ALookInFrontShowsOverWhatSharesItsCell) {
    for (bool frontFirst : {true, false}) {
        SCOPED_TRACE(frontFirst ? "made first" : "made last");
        sf::Json objects = sf::Json::array({{{"name", "Camera"}, {"position", {0, 0, -10}}, {"camera", true}}});
        sf::Json front = at("P", "front", {0, 0, 5});
        if (frontFirst) objects.push_back(front);
        objects.push_back(at("near", "wall", {0, 0, -3}));
        objects.push_back(at("nearer", "hero", {0, 0, -4}));
        if (!frontFirst) objects.push_back(front);
        ViewScene v(objects);
        EXPECT_EQ(columns(boardRows(v, 21, 5), 8, 5)[2], "  P  ");
    }
}

TEST(RenderFrame, GlidingObjectsShowAtTheNearestCell) {
    ViewScene v(sf::Json::array({{{"name", "Camera"}, {"position", {0, 0, -10}}, {"camera", true}},
                                 at("a", "hero", {-0.6, 0.4}), at("b", "wall", {1.4, -0.6})}));
    EXPECT_EQ(columns(boardRows(v, 21, 5), 8, 5), (std::vector<std::string>{"     ", "     ", " @   ", "   # ", "     "}));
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
        std::vector<std::string> p = v.picture(20, 6);
        p.pop_back();   // the key help
        for (const std::string& l : p) EXPECT_EQ(l, std::string(20, ' '));
    }
}

// One cell, one character, whatever the look table holds; colours only when asked for.
TEST(RenderFrame, EveryCellIsOneCharacter) {
    ViewScene v(sf::Json::array({at("a", "ghost", {-2, 0}), at("b", "blank", {-1, 0}), at("c", "block", {0, 0}),
                                 at("d", "double", {1, 0})}));
    EXPECT_EQ(columns(boardRows(v, 21, 5), 7, 9)[2], " gb\u2588<  ");   // the block takes three bytes
    std::string coloured = stonefall::renderFrame(*v.engine, 21, 7, true);
    EXPECT_NE(coloured.find("\x1b[34m\u2588"), std::string::npos) << coloured;
    EXPECT_EQ(coloured.substr(coloured.size() - 5), "\x1b[0m\n");
}

const sf::Json kCamera = {{"name", "Camera"}, {"position", {0, 0, -10}}, {"camera", true}};

// The head-up line holds the scene and the counters; buttons are numbered under the board, one
// that cannot be pressed is listed without a number; the last line says the keys.
TEST(RenderFrame, HeadUpLineOnTopButtonsAndKeysAtTheBottom) {
    ViewScene v(sf::Json::array({
        kCamera, at("w", "wall", {0, 0}),
        {{"name", "Hud"}, {"ui", true}, {"text", "Lives 3"}},
        {{"name", "Keys"}, {"parent", "Hud"}, {"text", "Keys 1"}},
        {{"name", "Badge"}, {"ui", true}, {"sprite", "hero"}},
        {{"name", "Gone"}, {"ui", true}, {"text", "hidden"}, {"active", false}},
        {{"name", "Play"}, {"ui", true}, {"text", "Play"}, {"button", sf::Json::object()}},
        {{"name", "Quit"}, {"ui", true}, {"button", {{"interactable", false}}}},
        {{"name", "Secret"}, {"ui", true}, {"active", false}, {"button", sf::Json::object()}},
        {{"name", "Hammer"}, {"ui", true}, {"text", "Hammer"}, {"button", sf::Json::object()}},
    }));
    std::vector<std::string> p = v.picture(60, 8);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0].rfind("View  Lives 3  Keys 1  @", 0), 0u) << p[0];
    EXPECT_EQ(p[6].rfind("[1] Play  [-] Quit  [2] Hammer", 0), 0u) << p[6];
    EXPECT_EQ(p[7].rfind("W/A/S/D move  Esc back  1-9 press  ? legend  Q quit", 0), 0u) << p[7];
    auto buttons = stonefall::visibleButtons(*v.engine);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->name, "Play");
    EXPECT_EQ(buttons[1]->name, "Hammer");
}

// Counters that do not fit one line take two where there are rows to spare, a number never
// parted from its label; on a low screen the one line is cut.
TEST(RenderFrame, CountersThatDoNotFitTakeASecondLine) {
    sf::Json objects = sf::Json::array({kCamera, at("w", "wall", {0, 0})});
    for (const char* t : {"Restores", "0", "Keys", "0", "Lives", "3/3", "Diamonds", "0/3"})
        objects.push_back({{"name", std::string("Hud") + t}, {"ui", true}, {"text", t}});
    ViewScene v(objects);
    std::vector<std::string> p = v.picture(40, 12);
    EXPECT_EQ(p[0], "View  Restores 0  Keys 0  Lives 3/3     ");
    EXPECT_EQ(p[1], "Diamonds 0/3                            ");
    EXPECT_NE(p[1 + 5].find('#'), std::string::npos);   // the board's middle row, one lower
    std::vector<std::string> wide = v.picture(60, 12);
    EXPECT_EQ(wide[0].rfind("View  Restores 0  Keys 0  Lives 3/3  Diamonds 0/3", 0), 0u) << wide[0];
    std::vector<std::string> low = v.picture(40, 8);
    EXPECT_EQ(low[0], "View  Restores 0  Keys 0  Lives 3/3  Dia");
}

// An open panel (the pause menu) is a box over the board listing only its own buttons.
TEST(RenderFrame, AnOpenPanelListsOnlyItsButtons) {
    ViewScene v(sf::Json::array({
        kCamera, at("w", "wall", {0, 0}),
        {{"name", "Menu"}, {"ui", true}},
        {{"name", "PauseButton"}, {"parent", "Menu"}, {"ui", true}, {"text", "Pause"}, {"button", sf::Json::object()}},
        {{"name", "Paused"}, {"parent", "Menu"}, {"ui", true}, {"text", "Paused"}},
        {{"name", "Resume"}, {"parent", "Paused"}, {"ui", true}, {"text", "Resume"}, {"button", sf::Json::object()}},
        {{"name", "Star"}, {"parent", "Paused"}, {"ui", true}, {"sprite", "hero"}},
    }));
    std::string all;
    for (const auto& l : v.picture(40, 12)) all += l + "\n";
    EXPECT_NE(all.find("| Paused  @ "), std::string::npos) << all;
    EXPECT_NE(all.find("| [1] Resume "), std::string::npos) << all;
    EXPECT_EQ(all.find("Pause "), std::string::npos) << all;
    auto buttons = stonefall::visibleButtons(*v.engine);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->name, "Resume");
}

// A menu (no board) puts its title and one button a line down the middle; a level's stars show
// beside its button.
TEST(RenderFrame, MenusAreLaidOutWithStarsBesideTheirLevel) {
    ViewScene v(sf::Json::array({
        {{"name", "Title"}, {"ui", true}, {"text", "World 1"}},
        {{"name", "Level1"}, {"ui", true}, {"text", "Level 1"}, {"button", sf::Json::object()}},
        {{"name", "Level1Stars"}, {"ui", true}},
        {{"name", "Level1Star1"}, {"parent", "Level1Stars"}, {"ui", true}, {"active", false}, {"sprite", "double"}},
        {{"name", "Level1Star2"}, {"parent", "Level1Stars"}, {"ui", true}, {"sprite", "double"}},
        {{"name", "Level2"}, {"ui", true}, {"text", "Level 2"}, {"button", {{"interactable", false}}}},
        {{"name", "Back"}, {"ui", true}, {"text", "Back"}, {"button", sf::Json::object()}},
    }));
    std::vector<std::string> p = v.picture(40, 12);
    std::vector<std::string> trimmed;
    for (auto l : p) {
        l.erase(l.find_last_not_of(' ') + 1);
        if (auto f = l.find_first_not_of(' '); f != std::string::npos) trimmed.push_back(l.substr(f));
    }
    ASSERT_GE(trimmed.size(), 4u);
    EXPECT_EQ(trimmed[0], "World 1");
    EXPECT_EQ(trimmed[1], "[1] Level 1  <>");
    EXPECT_EQ(trimmed[2], "[-] Level 2");
    EXPECT_EQ(trimmed[3], "[2] Back");
    // The buttons line up under each other.
    EXPECT_EQ(p[std::size_t(std::find(p.begin(), p.end(), p[0]) - p.begin())].size(), 40u);
}

// A long text in a menu breaks between words to fit the screen; on a low screen it gives way
// to the buttons, the cut marked.
TEST(RenderFrame, MenuTextsBreakBetweenWordsAndLeaveTheButtonsInSight) {
    const std::string text = "Your stars are kept on this device only and nowhere else at all.";
    ViewScene v(sf::Json::array({
        {{"name", "Title"}, {"ui", true}, {"text", "Privacy"}},
        {{"name", "Note"}, {"ui", true}, {"text", text}},
        {{"name", "Back"}, {"ui", true}, {"text", "Back"}, {"button", sf::Json::object()}},
    }));
    for (auto [cols, rows, whole] : {std::tuple{40, 12, true}, std::tuple{20, 6, false}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        std::vector<std::string> p = v.picture(cols, rows);
        std::string words, all;
        for (std::string l : p) {
            all += l + "\n";
            l.erase(l.find_last_not_of(' ') + 1);
            l.erase(0, l.find_first_not_of(' '));
            if (l.empty() || l == "Privacy" || l.find("[1] Back") == 0 || l.find("quit") != std::string::npos) continue;
            words += (words.empty() ? "" : " ") + l;
        }
        EXPECT_NE(all.find("[1] Back"), std::string::npos) << all;
        if (whole) EXPECT_EQ(words, text) << all;
        else EXPECT_EQ(words.substr(words.size() - 3), "\u2026") << all;
        EXPECT_EQ(text.rfind(words.substr(0, words.size() - (whole ? 0 : 4)), 0), 0u) << all;
    }
}

// A board larger than the screen shows up to its edges and no further; one narrower than the
// screen comes in whole wherever the camera is; and an open panel leaves the board where it was.
TEST(RenderFrame, TheViewStopsAtTheBoardsEdges) {
    sf::Json objects = sf::Json::array({kCamera});   // the camera at the board's lower left corner
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 10; ++y)
            if (x == 0 || y == 0 || x == 29 || y == 9) objects.push_back(at("w", "wall", {x, y}));
    objects.push_back({{"name", "Menu"}, {"ui", true}});
    objects.push_back({{"name", "PauseButton"}, {"parent", "Menu"}, {"ui", true}, {"text", "Pause"},
                       {"button", sf::Json::object()}});
    objects.push_back({{"name", "Paused"}, {"parent", "Menu"}, {"ui", true}, {"text", "Paused"}, {"active", false}});
    objects.push_back({{"name", "Resume"}, {"parent", "Paused"}, {"ui", true}, {"text", "Resume"},
                       {"button", sf::Json::object()}});
    ViewScene v(objects);
    // 40 x 12: the head-up line, 9 board rows, the buttons and the keys.
    std::vector<std::string> p = v.picture(40, 12);
    std::string all;
    for (const auto& l : p) all += l + "\n";
    for (int y = 1; y <= 9; ++y) EXPECT_EQ(p[std::size_t(y)].substr(10, 30), y == 9 ? std::string(30, '#') : "#" + std::string(28, ' ') + "#")
        << all;
    v.engine->find("Paused")->setActive(true);
    std::vector<std::string> paused = v.picture(40, 12);
    std::string box;
    for (const auto& l : paused) box += l + "\n";
    EXPECT_NE(box.find("| [1] Resume |"), std::string::npos) << box;
    EXPECT_EQ(paused[9], p[9]) << box;
}

// Every screen fills the terminal exactly, never writes its last cell (a write there scrolls
// some terminals), and one too small for a board says so.
TEST(RenderFrame, TheScreenFitsTheTerminal) {
    sf::Json objects = sf::Json::array({kCamera, {{"name", "Hud"}, {"ui", true}, {"text", std::string(200, 'h')}}});
    for (int i = 0; i < 14; ++i)
        objects.push_back({{"name", "B" + std::to_string(i)}, {"ui", true}, {"text", "Button number " + std::to_string(i)},
                           {"button", sf::Json::object()}});
    for (int x = -60; x <= 60; ++x) objects.push_back(at("w", "wall", {x, x % 20}));
    ViewScene v(objects);
    for (auto [cols, rows] : {std::pair{80, 24}, std::pair{40, 12}, std::pair{20, 6}, std::pair{200, 60}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        sf::Engine& e = *v.engine;
        stonefall::ViewState state;
        stonefall::ScreenGrid g = stonefall::composeScreen(e, state, cols, rows);
        ASSERT_EQ(g.cols(), cols);
        ASSERT_EQ(g.rows(), rows);
        for (const auto& l : g.lines()) EXPECT_EQ(stonefall::textWidth(l), cols);
        EXPECT_EQ(g.at(cols - 1, rows - 1).bytes[0], ' ');
        EXPECT_EQ(g.lines()[0].rfind("View  hhh", 0), 0u);
        EXPECT_NE(g.lines()[std::size_t(rows - 1)].find("quit"), std::string::npos);
        // The board keeps rows of its own however many buttons there are.
        int boardRows = 0;
        for (int y = 1; y < rows - 1; ++y) boardRows += g.lines()[std::size_t(y)].find('#') != std::string::npos;
        EXPECT_GE(boardRows, 3);
    }
    std::vector<std::string> small = v.picture(19, 6);
    EXPECT_EQ(small[0].rfind("Terminal too small:", 0), 0u) << small[0];
    EXPECT_EQ(v.picture(40, 5)[0].rfind("Terminal too small: 20 x 6 at least", 0), 0u);
}

// The legend names what the board shows now; the question before a new game is a box.
TEST(RenderFrame, LegendNamesWhatIsInSight) {
    ViewScene v(sf::Json::array({kCamera, at("h", "hero2", {0, 0}), at("w", "wall", {1, 0}), at("far", "block", {90, 0})}));
    stonefall::ViewState state;
    state.legend = true;
    std::string all;
    for (const auto& l : stonefall::composeScreen(*v.engine, state, 40, 12).lines()) all += l + "\n";
    EXPECT_NE(all.find("| @ the hero "), std::string::npos) << all;
    EXPECT_NE(all.find("| # wall "), std::string::npos) << all;
    EXPECT_EQ(all.find("block"), std::string::npos) << all;
}

// Each kind of thing in the game's looks has a name and a glyph of its own, so the board reads
// without colour. A look added without them fails here with what to add to content/looks.json.
TEST(GameLooks, EveryGlyphNamesOneKindOfThing) {
    sf::Content c = sf::Content::load(STONEFALL_CONTENT_DIR);
    std::map<std::string, std::pair<std::string, std::string>> kindOf;   // glyph -> name, first sprite
    for (const auto& [sprite, look] : c.looks()) {
        EXPECT_FALSE(look.name.empty()) << "content/looks.json: \"" << sprite
                                        << "\" has no \"name\" (what the legend on ? calls it, e.g. \"stone\")";
        ASSERT_FALSE(look.glyph.empty()) << "content/looks.json: \"" << sprite << "\" has an empty \"glyph\"";
        // The board shows the glyph's first character (one to four bytes of UTF-8).
        const auto lead = static_cast<unsigned char>(look.glyph[0]);
        std::string first = look.glyph.substr(0, lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1);
        auto [it, fresh] = kindOf.emplace(first, std::pair{look.name, sprite});
        EXPECT_EQ(it->second.first, look.name)
            << "content/looks.json: \"" << sprite << "\" (" << look.name << ") has the glyph \"" << first
            << "\" of \"" << it->second.second << "\" (" << it->second.first
            << "): give it a glyph no other kind of thing has, or the same name if it is the same thing";
    }
}

// Levels wider or taller than the screen scroll with the camera: walked round, the player stays
// on the board rows at the usual and at a small terminal size.
TEST(RenderLevels, ThePlayerStaysInSightInLevelsLargerThanTheScreen) {
    // Each held a while in turn: right, down, left, up, right.
    const std::string walk = "0 screen 1080 1920\n"
                             "100 key d down\n400 key d up\n400 key s down\n500 key s up\n"
                             "500 key a down\n800 key a up\n800 key w down\n900 key w up\n900 key d down\n";
    for (const char* scene : {"csd8", "secondhub", "level1"}) {
        for (auto [cols, rows] : {std::pair{80, 24}, std::pair{40, 12}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(cols) + " x " + std::to_string(rows));
            stonefall::resetCheckpointStatics();
            auto g = stonefall::testing::TestGame::withGameContent();
            sf::InputScript script = sf::InputScript::parse(walk, "walk");
            sf::Engine& e = g->e();
            e.setInputSource(&script);
            e.loadSceneNow(scene);
            stonefall::ViewState state;
            int seen = 0, missed = 0;
            std::string lastMiss;
            for (int f = 1; f <= 1200; ++f) {
                e.step(1.0f / 60.0f);
                if (f % 10 || e.activeSceneName() != scene) continue;
                std::vector<std::string> l = stonefall::composeScreen(e, state, cols, rows).lines();
                bool inSight = false;
                for (int y = 1; y < rows - 1; ++y) inSight = inSight || l[std::size_t(y)].find('@') != std::string::npos;
                if (inSight) {
                    ++seen;
                } else {
                    ++missed;
                    lastMiss.clear();
                    for (const auto& line : l) lastMiss += line + "\n";
                }
            }
            EXPECT_GT(seen, 50);
            EXPECT_EQ(missed, 0) << lastMiss;
        }
    }
}

// A checkpoint level played headless as the view shows it, with an input script.
struct LevelOnScreen {
    std::unique_ptr<stonefall::testing::TestGame> game;
    sf::InputScript script;
    stonefall::ViewState state;

    LevelOnScreen(const std::string& scene, const std::string& input)
        : script(sf::InputScript::parse("0 screen 1080 1920\n" + input, scene)) {
        stonefall::resetCheckpointStatics();
        game = stonefall::testing::TestGame::withGameContent();
        e().setInputSource(&script);
        e().loadSceneNow(scene);
    }
    sf::Engine& e() { return game->e(); }
    void frames(int n) {
        for (int f = 0; f < n; ++f) e().step(1.0f / 60.0f);
    }
    std::vector<std::string> screen(int cols, int rows) { return stonefall::composeScreen(e(), state, cols, rows).lines(); }
    bool shows(int cols, int rows, const std::string& text) {
        for (const std::string& l : screen(cols, rows))
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // What Esc would do: the button it presses, by name, else "(the game)" or "(nothing)".
    std::string escape() {
        stonefall::EscapeAction a = stonefall::escapeAction(e(), state);
        return a.button ? a.button->name : a.toGame ? "(the game)" : "(nothing)";
    }
};

// Taps of each key in turn, 13 frames apart from frame `from`.
std::string taps(std::initializer_list<std::pair<const char*, int>> keys, int from) {
    std::string out;
    for (auto [key, n] : keys)
        for (int i = 0; i < n; ++i, from += 13)
            out += std::to_string(from) + " key " + key + " down\n" + std::to_string(from + 1) + " key " + key + " up\n";
    return out;
}

// The pause menu and the lose screen offer "Back to save point" only once a save point is taken
// (before, the menu ignores it); Esc resumes. The exit screen goes back to the world menu on Esc,
// as its button does; the lose screen, with no way back, keeps Esc.
TEST(RenderLevels, ThePanelsOfACheckpointLevelOfferWhatApplies) {
    {
        SCOPED_TRACE("no save point yet");
        LevelOnScreen level("azt1", "");
        level.frames(5);
        EXPECT_EQ(level.escape(), "(the game)");   // on the board it opens the pause menu
        level.e().input().pressButton("PauseButton");
        level.frames(1);
        EXPECT_TRUE(level.shows(80, 24, "| [3] World menu")) << testing::PrintToString(level.screen(80, 24));
        EXPECT_FALSE(level.shows(80, 24, "save point |"));
        EXPECT_EQ(level.escape(), "ResumeButton");
        // The lose screen has no way back: Esc does not open the pause menu under it unseen.
        level.e().input().pressButton("ResumeButton");
        level.e().find("LosePanel")->setActive(true);
        level.frames(1);
        EXPECT_TRUE(level.shows(80, 24, "| [1] Retry")) << testing::PrintToString(level.screen(80, 24));
        EXPECT_FALSE(level.shows(80, 24, "save point |"));
        EXPECT_EQ(level.escape(), "(nothing)");
    }
    {
        SCOPED_TRACE("past the save point");
        // Up and along the diamonds, then down beside the save point and onto it.
        LevelOnScreen level("azt1", taps({{"w", 3}, {"d", 12}}, 5) + taps({{"d", 3}, {"s", 3}, {"a", 1}}, 290));
        level.frames(450);
        ASSERT_TRUE(stonefall::CheckpointSnapshot::canRestore());
        level.e().input().pressButton("PauseButton");
        level.frames(1);
        EXPECT_TRUE(level.shows(80, 24, "| [3] Back to save point")) << testing::PrintToString(level.screen(80, 24));
    }
    {
        SCOPED_TRACE("the exit");
        LevelOnScreen level("azt1", app_test::slurp(std::string(STONEFALL_CONTENT_DIR) + "/solutions/azt1.input"));
        level.frames(700);
        EXPECT_TRUE(level.shows(80, 24, "| [2] World menu")) << testing::PrintToString(level.screen(80, 24));
        EXPECT_EQ(level.escape(), "ExitWorldMenuButton");
        level.e().input().pressButton(level.escape());
        level.frames(2);
        EXPECT_EQ(level.e().activeSceneName(), "preang");
    }
}

// The legend names what the board in sight shows, in as many columns as the rows under the
// head-up lines (two at 40 x 12) need, and leaves them and the keys as they were; what the width
// cannot hold is counted.
TEST(RenderFrame, TheLegendFitsUnderTheHeadUpLines) {
    sf::Json objects = sf::Json::array({kCamera});
    for (const char* t : {"Restores", "0", "Keys", "0", "Lives", "3/3", "Diamonds", "0/3"})
        objects.push_back({{"name", std::string("Hud") + t}, {"ui", true}, {"text", t}});
    // Sixteen kinds with no look of their own: each shows as its first letter.
    int x = -8;
    for (const char* kind : {"apple", "bell", "cart", "drum", "egg", "fern", "gate", "harp", "ink", "jar", "kite",
                             "lamp", "mine", "nest", "oar", "pipe"})
        objects.push_back(at(kind, kind, {x++, 0}));
    ViewScene v(objects);
    for (auto [cols, rows, hudLines] : {std::tuple{80, 24, 1}, std::tuple{40, 12, 2}, std::tuple{20, 6, 1}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        stonefall::ViewState state;
        const std::vector<std::string> plain = stonefall::composeScreen(*v.engine, state, cols, rows).lines();
        ASSERT_EQ(plain[1].rfind("Diamonds", 0) == 0, hudLines == 2);
        state.legend = true;
        const std::vector<std::string> legend = stonefall::composeScreen(*v.engine, state, cols, rows).lines();
        std::string all;
        for (const auto& l : legend) all += l + "\n";
        for (int y = 0; y < hudLines; ++y) EXPECT_EQ(legend[std::size_t(y)], plain[std::size_t(y)]) << all;
        EXPECT_EQ(legend.back(), plain.back()) << all;
        // The whole box in sight, both edges; it names a kind by its letter, or counts the rest.
        std::set<char> onBoard, named;
        int edges = 0, more = 0;
        for (std::size_t y = std::size_t(hudLines); y + 1 < plain.size(); ++y)
            for (char c : plain[y]) if (c != ' ') onBoard.insert(c);
        for (const std::string& l : legend) {
            auto first = l.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            edges += l.compare(first, 2, "+-") == 0;
            auto close = l.find('|', first + 1);
            if (l[first] != '|' || close == std::string::npos || l.find("What is") != std::string::npos) continue;
            std::string inner = l.substr(first + 2, close - first - 2);
            for (std::size_t i = 0; i < inner.size(); ++i) {
                const bool starts = i == 0 || (i >= 2 && inner.compare(i - 2, 2, "  ") == 0);
                if (inner[i] == ' ' || !starts) continue;
                if (inner[i] == '+') more = std::atoi(inner.c_str() + i + 1);
                else named.insert(inner[i]);
            }
        }
        EXPECT_EQ(edges, 2) << all;
        EXPECT_EQ(onBoard.size(), 16u) << all;
        for (char c : named) EXPECT_TRUE(onBoard.count(c)) << c << "\n" << all;
        EXPECT_EQ(named.size() + std::size_t(more), onBoard.size()) << all;
    }
}

// ---- writing to the terminal ---------------------------------------------------------------------------

TEST(TerminalWriter, WritesOnlyTheCellsThatChanged) {
    stonefall::TerminalWriter w;
    stonefall::ScreenGrid a(10, 3);
    a.text(0, 0, "hello", 0);
    std::string first = w.update(a, false);
    EXPECT_EQ(first.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    EXPECT_NE(first.find("hello"), std::string::npos);
    // Nothing changed: nothing is written.
    EXPECT_EQ(w.update(a, false), "");
    EXPECT_EQ(w.update(a, true), "");
    stonefall::ScreenGrid b = a;
    b.set(4, 0, "!", 0);
    b.set(2, 2, "x", 0);
    b.set(3, 2, "y", 0);
    EXPECT_EQ(w.update(b, false), "\x1b[1;5H!\x1b[3;3Hxy");
    // A colour is set where it changes and reset at the end.
    stonefall::ScreenGrid c = b;
    c.set(0, 1, "#", 90);
    EXPECT_EQ(w.update(c, true), "\x1b[2;1H\x1b[90m#\x1b[0m");
    // A new size, or a redraw asked for, draws the whole screen again.
    EXPECT_EQ(w.update(stonefall::ScreenGrid(12, 3), false).rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    w.invalidate();
    EXPECT_EQ(w.update(stonefall::ScreenGrid(12, 3), false), "\x1b[0m\x1b[H\x1b[2J");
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
        {"x0 \r", {}},
        // Upper case works as lower case; ? opens the legend; y and n answer; Ctrl+Z suspends.
        {"WASDQ", {move("w"), move("a"), move("s"), move("d"), kQuit}},
        {"?yNn\x1a", {KeyEvent{KeyEvent::Kind::Legend, "", 0}, KeyEvent{KeyEvent::Kind::Yes, "", 0},
                      KeyEvent{KeyEvent::Kind::No, "", 0}, KeyEvent{KeyEvent::Kind::No, "", 0},
                      KeyEvent{KeyEvent::Kind::Suspend, "", 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(stonefall::decodeKeys(c.bytes), c.events) << ::testing::PrintToString(c.bytes);
}

// ---- `stonefall play` in a pseudo-terminal --------------------------------------------------------------

// Enough of a terminal to read the view's output: cursor moves, clears, text that wraps and
// scrolls at the edges (counted: the view should never make the screen scroll), and the modes
// the view sets. Colours are skipped.
class VirtualTerminal {
public:
    VirtualTerminal(int cols, int rows) { resize(cols, rows); }
    void resize(int cols, int rows) {
        cols_ = cols;
        rows_ = rows;
        cells_.assign(std::size_t(rows), std::vector<std::string>(std::size_t(cols), " "));
        x_ = y_ = 0;
    }
    void feed(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            char c = bytes[i];
            if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                if (j >= bytes.size()) break;
                csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j;
            } else if (c == '\n') {
                down();
            } else if (c == '\r') {
                x_ = 0;
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                std::size_t n = 1;
                auto lead = static_cast<unsigned char>(c);
                if (lead >= 0xF0) n = 4;
                else if (lead >= 0xE0) n = 3;
                else if (lead >= 0xC0) n = 2;
                if (x_ >= cols_) {
                    x_ = 0;
                    down();
                }
                cells_[std::size_t(y_)][std::size_t(x_)] = bytes.substr(i, n);
                ++x_;
                i += n - 1;
            }
        }
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& r : cells_) {
            std::string l;
            for (const auto& c : r) l += c;
            out.push_back(l);
        }
        return out;
    }
    int scrolls() const { return scrolls_; }
    bool altScreen() const { return alt_; }
    bool cursorShown() const { return cursor_; }

private:
    void down() {
        if (++y_ >= rows_) {
            y_ = rows_ - 1;
            ++scrolls_;
            cells_.erase(cells_.begin());
            cells_.push_back(std::vector<std::string>(std::size_t(cols_), " "));
        }
    }
    void csi(const std::string& params, char final) {
        if (final == 'H') {
            int r = 1, c = 1;
            std::sscanf(params.c_str(), "%d;%d", &r, &c);
            y_ = std::clamp(r - 1, 0, rows_ - 1);
            x_ = std::clamp(c - 1, 0, cols_ - 1);
        } else if (final == 'J' && params == "2") {
            for (auto& r : cells_) std::fill(r.begin(), r.end(), " ");
        } else if ((final == 'h' || final == 'l') && params == "?1049") {
            alt_ = final == 'h';
        } else if ((final == 'h' || final == 'l') && params == "?25") {
            cursor_ = final == 'h';
        }
    }
    int cols_ = 0, rows_ = 0, x_ = 0, y_ = 0, scrolls_ = 0;
    bool alt_ = false, cursor_ = true;
    std::vector<std::vector<std::string>> cells_;
};

// The program on the slave side of a pseudo-terminal; the test types on the master.
class PlaySession {
public:
    // `env`: NAME=VALUE settings for the program; NO_COLOR is unset unless one sets it.
    explicit PlaySession(const std::vector<std::string>& args, int cols = 100, int rows = 40,
                         const std::vector<std::string>& env = {})
        : screen_(cols, rows) {
        winsize size{};
        size.ws_row = (unsigned short)rows;
        size.ws_col = (unsigned short)cols;
        pid_ = forkpty(&fd_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            unsetenv("NO_COLOR");
            for (const std::string& v : env) {
                auto eq = v.find('=');
                setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
            }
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
    pid_t pid() const { return pid_; }
    void type(const std::string& keys) { ASSERT_EQ(write(fd_, keys.data(), keys.size()), ssize_t(keys.size())); }
    // The terminal's window changes size; the kernel tells the program.
    void resize(int cols, int rows) {
        readUntil([] { return false; }, 0.1);
        winsize size{};
        size.ws_row = (unsigned short)rows;
        size.ws_col = (unsigned short)cols;
        ioctl(fd_, TIOCSWINSZ, &size);
        screen_.resize(cols, rows);
    }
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
            std::string bytes(buf, std::size_t(n));
            output_ += bytes;
            screen_.feed(bytes);
        }
        return true;
    }
    // Bytes the program writes in `seconds`.
    std::size_t bytesWithin(double seconds) {
        std::size_t before = output_.size();
        readUntil([] { return false; }, seconds);
        return output_.size() - before;
    }
    // Waits for the program's end and gives its exit code (-1: still running after `seconds`).
    int exitCode(double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) return -1;
            readUntil([] { return false; }, 0.05);
        }
        readUntil([] { return false; }, 0.05);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    const std::string& output() const { return output_; }
    const VirtualTerminal& screen() const { return screen_; }
    std::string picture() const {
        std::string all;
        for (const auto& l : screen_.lines()) all += l + "\n";
        return all;
    }
    termios terminalSettings() const {
        termios t{};
        tcgetattr(fd_, &t);
        return t;
    }
    // The walker's column on the screen, -1 while none shows.
    int walkerColumn() const {
        for (const std::string& l : screen_.lines())
            if (auto c = l.find('@'); c != std::string::npos && l.find('#') != std::string::npos) return int(c);
        return -1;
    }
    bool shows(const std::string& text) const { return picture().find(text) != std::string::npos; }
    // Given back as it was: the main screen, the cursor shown, echo, line editing and signals on.
    void expectTerminalGivenBack() const {
        EXPECT_FALSE(screen_.altScreen());
        EXPECT_TRUE(screen_.cursorShown());
        termios t = terminalSettings();
        EXPECT_TRUE(t.c_lflag & ECHO);
        EXPECT_TRUE(t.c_lflag & ICANON);
        EXPECT_TRUE(t.c_lflag & ISIG);
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string output_;
    VirtualTerminal screen_;
};

std::vector<std::string> playArgs(const TempDir& dir, const std::string& scene) {
    return {"play", scene, "--content", STONEFALL_CONTENT_DIR, "--prefs", (dir.path() / "p.json").string()};
}

class PlayInATerminal : public ::testing::TestWithParam<std::string> {};

TEST_P(PlayInATerminal, TheWalkerMovesOnAKeyAndTheProgramQuitsCleanly) {
    TempDir dir;
    PlaySession play(playArgs(dir, "Sample"));
    ASSERT_TRUE(play.started());
    ASSERT_TRUE(play.readUntil([&] { return play.walkerColumn() >= 0; }, 10)) << play.picture();
    EXPECT_TRUE(play.screen().altScreen());
    EXPECT_FALSE(play.screen().cursorShown());
    int before = play.walkerColumn();
    play.type("D");
    EXPECT_TRUE(play.readUntil([&] { return play.walkerColumn() > before; }, 10)) << play.picture();
    play.type(GetParam());
    EXPECT_EQ(play.exitCode(10), 0);
    play.expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(QuitKeys, PlayInATerminal, ::testing::Values("q", "Q", "\x03"),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return i.param == "q" ? std::string("q") : i.param == "Q" ? std::string("ShiftQ")
                                                                                       : std::string("CtrlC");
                         });

// At the usual 80 x 24 and at a small 40 x 12 a level fits: nothing scrolls, the head-up line is
// the first row and the keys the last; a still screen writes nothing; a resize redraws to fit.
TEST(PlayInATerminalSizes, ALevelFitsAndAStillScreenWritesNothing) {
    for (auto [cols, rows] : {std::pair{80, 24}, std::pair{40, 12}}) {
        SCOPED_TRACE(std::to_string(cols) + " x " + std::to_string(rows));
        TempDir dir;
        PlaySession play(playArgs(dir, "azt1"), cols, rows);
        ASSERT_TRUE(play.readUntil([&] { return play.shows("quit") && play.walkerColumn() >= 0; }, 10))
            << play.picture();
        // Once the stones at the top have fallen nothing changes, and nothing is written.
        bool still = false;
        for (int i = 0; i < 20 && !still; ++i) still = play.bytesWithin(0.6) == 0;
        EXPECT_TRUE(still);
        auto lines = play.screen().lines();
        EXPECT_EQ(lines.front().rfind("azt1  ", 0), 0u) << play.picture();
        EXPECT_NE(lines.back().find("quit"), std::string::npos) << play.picture();
        EXPECT_EQ(play.screen().scrolls(), 0);
        // Esc opens the pause menu (no way back to a save point before one is taken), Esc again
        // closes it.
        play.type("\x1b");
        EXPECT_TRUE(play.readUntil([&] { return play.shows("[1] Resume"); }, 5)) << play.picture();
        EXPECT_FALSE(play.shows("save point")) << play.picture();
        play.type("\x1b");
        EXPECT_TRUE(play.readUntil([&] { return !play.shows("Resume"); }, 5)) << play.picture();
        play.resize(cols / 2 + 10, rows - 4);
        EXPECT_TRUE(play.readUntil([&] { return play.screen().lines().back().find("quit") != std::string::npos; }, 5))
            << play.picture();
        EXPECT_EQ(play.screen().scrolls(), 0);
        play.type("q");
        EXPECT_EQ(play.exitCode(10), 0);
        play.expectTerminalGivenBack();
    }
}

// "New game" forgets every star only after a yes.
TEST(PlayInATerminalMenus, NewGameAsksFirst) {
    TempDir dir;
    std::string prefs = (dir.path() / "p.json").string();
    std::ofstream(prefs) << R"({"azt1": 3})";
    PlaySession play({"play", "--content", STONEFALL_CONTENT_DIR, "--prefs", prefs}, 80, 24);
    ASSERT_TRUE(play.readUntil([&] { return play.shows("[3] Settings"); }, 10)) << play.picture();
    play.type("3");
    ASSERT_TRUE(play.readUntil([&] { return play.shows("[1] New game"); }, 5)) << play.picture();
    play.type("1");
    ASSERT_TRUE(play.readUntil([&] { return play.shows("forget all stars?"); }, 5)) << play.picture();
    play.type("n");
    ASSERT_TRUE(play.readUntil([&] { return !play.shows("forget all stars?"); }, 5)) << play.picture();
    play.bytesWithin(0.3);
    EXPECT_NE(app_test::slurp(prefs).find("azt1"), std::string::npos);
    play.type("1");
    ASSERT_TRUE(play.readUntil([&] { return play.shows("forget all stars?"); }, 5)) << play.picture();
    play.type("y");
    // The write follows the answer; on a loaded machine it can take a while.
    play.readUntil([&] { return app_test::slurp(prefs).find("azt1") == std::string::npos; }, 10);
    EXPECT_EQ(app_test::slurp(prefs).find("azt1"), std::string::npos) << app_test::slurp(prefs);
    // Esc closes the settings.
    play.type("\x1b");
    EXPECT_TRUE(play.readUntil([&] { return play.shows("[1] Play"); }, 5)) << play.picture();
    play.type("?");
    EXPECT_TRUE(play.readUntil([&] { return play.shows("(? closes)"); }, 5)) << play.picture();
    play.type("?q");
    EXPECT_EQ(play.exitCode(10), 0);
}

// The title's Quit button ends the program as q does.
TEST(PlayInATerminalMenus, TheQuitButtonGivesTheTerminalBack) {
    TempDir dir;
    PlaySession play({"play", "--content", STONEFALL_CONTENT_DIR, "--prefs", (dir.path() / "p.json").string()}, 80, 24);
    ASSERT_TRUE(play.readUntil([&] { return play.shows("] Quit"); }, 10)) << play.picture();
    std::string all = play.picture();
    std::size_t at = all.find("] Quit");
    ASSERT_GE(at, 2u);
    ASSERT_EQ(all[at - 2], '[') << all;
    play.type(std::string(1, all[at - 1]));
    EXPECT_EQ(play.exitCode(10), 0) << play.picture();
    play.expectTerminalGivenBack();
}

// Colour unless NO_COLOR holds something or --no-color is given.
TEST(PlayInATerminalColours, ColourFollowsNoColorAndTheFlag) {
    struct Case {
        const char* name;
        std::vector<std::string> extra, env;
        bool colour;
    };
    const Case cases[] = {
        {"plain", {}, {}, true},
        {"flag", {"--no-color"}, {}, false},
        {"NO_COLOR=1", {}, {"NO_COLOR=1"}, false},
        {"NO_COLOR empty", {}, {"NO_COLOR="}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = playArgs(dir, "Sample");
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        PlaySession play(args, 80, 24, c.env);
        ASSERT_TRUE(play.readUntil([&] { return play.walkerColumn() >= 0; }, 10)) << play.picture();
        play.bytesWithin(0.2);
        // A colour is ESC [ 3x m or ESC [ 9x m; the reset ESC [ 0 m is no colour.
        bool coloured = false;
        const std::string& out = play.output();
        for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1))
            coloured = coloured || (i + 4 < out.size() && (out[i + 2] == '3' || out[i + 2] == '9') &&
                                    std::isdigit(static_cast<unsigned char>(out[i + 3])) && out[i + 4] == 'm');
        EXPECT_EQ(coloured, c.colour);
        play.type("q");
        EXPECT_EQ(play.exitCode(10), 0);
    }
}

// Every way out gives the terminal back: a hang-up, a kill, an interrupt and a crash end the
// program as their signal would, after the screen is restored.
class PlayStoppedBySignal : public ::testing::TestWithParam<int> {};

TEST_P(PlayStoppedBySignal, GivesTheTerminalBack) {
    TempDir dir;
    PlaySession play(playArgs(dir, "Sample"), 80, 24);
    ASSERT_TRUE(play.readUntil([&] { return play.walkerColumn() >= 0; }, 10)) << play.picture();
    kill(play.pid(), GetParam());
    EXPECT_EQ(play.exitCode(10), 128 + GetParam());
    play.expectTerminalGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Signals, PlayStoppedBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT),
                         [](const ::testing::TestParamInfo<int>& i) { return std::string(sigabbrev_np(i.param)); });

// Ctrl+Z hands the terminal back and stops; once continued the view comes back whole. (Checked by
// hand under a shell, where the stop is real.)
TEST(PlayInATerminalSuspend, CtrlZHandsTheTerminalBackAndTheViewComesBack) {
    TempDir dir;
    PlaySession play(playArgs(dir, "Sample"), 80, 24);
    ASSERT_TRUE(play.readUntil([&] { return play.walkerColumn() >= 0; }, 10)) << play.picture();
    // With no shell above it the stop itself is dropped (the kernel does so for a process group no
    // shell could continue): what shows is the terminal handed back, then taken again and redrawn.
    std::size_t before = play.output().size();
    play.type("\x1a");
    auto handedBack = [&] { return play.output().find("\x1b[?25h\x1b[?1049l", before) != std::string::npos; };
    ASSERT_TRUE(play.readUntil(handedBack, 10)) << play.output().substr(before);
    EXPECT_TRUE(play.readUntil([&] { return play.screen().altScreen() && play.walkerColumn() >= 0; }, 10))
        << play.picture();
    // A stop from outside does the same, and SIGCONT brings the view back.
    before = play.output().size();
    kill(play.pid(), SIGTSTP);
    ASSERT_TRUE(play.readUntil(handedBack, 10)) << play.output().substr(before);
    kill(play.pid(), SIGCONT);
    EXPECT_TRUE(play.readUntil([&] { return play.screen().altScreen() && play.walkerColumn() >= 0; }, 10))
        << play.picture();
    play.type("q");
    EXPECT_EQ(play.exitCode(10), 0);
    play.expectTerminalGivenBack();
}

}  // namespace
