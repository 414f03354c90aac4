// The window drawn for real (under a virtual display in CI): the board in its pictures with the
// player where the board has him, held keys and a mouse drag that move him, and a button the
// mouse presses that loads its scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL.h>

#include "app/window_view.hpp"
#include "checkpoint/level_statics.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using stonefall::Window;
using stonefall::testing::TestGame;

struct WindowGame {
    std::unique_ptr<TestGame> game = TestGame::withGameContent();
    std::unique_ptr<Window> window;
    explicit WindowGame(const std::string& scene) {
        stonefall::resetCheckpointStatics();
        game->e().loadSceneNow(scene);
        window = std::make_unique<Window>(game->e(), stonefall::WindowOptions{.width = 800, .height = 600});
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            window->pump();
            window->stepOnce();
        }
        window->draw();
    }
    sf::SceneObject* withSprite(const std::string& sprite) {
        for (const auto& o : game->e().objects())
            if (!o->isTemplate() && o->sprite && o->sprite->sprite == sprite) return o.get();
        return nullptr;
    }
};

// Where screenshots go: a scratch folder, or STONEFALL_SCREENSHOTS (the README's pictures).
fs::path shotDir() {
    const char* d = std::getenv("STONEFALL_SCREENSHOTS");
    fs::path p = d && *d ? fs::path(d) : fs::temp_directory_path() / "stonefall-window-test";
    fs::create_directories(p);
    return p;
}

int distance(Window::Rgb a, Window::Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(Window, DrawsTheCheckpointLevelWithThePlayerWhereTheBoardHasHim) {
    WindowGame g("azt1");
    g.steps(2);
    sf::SceneObject* player = g.withSprite("player");
    ASSERT_NE(player, nullptr);
    // The shirt of the player's picture, a little below the middle of his cell.
    auto [x, y] = g.window->toScreen(player->position().x, player->position().y - 0.1f);
    EXPECT_LT(distance(g.window->pixel(x, y), {47, 143, 216}), 60) << "at " << x << "," << y;
    // Not a blank screen: the corners and the middle differ.
    EXPECT_GT(distance(g.window->pixel(5, g.window->height() / 2), g.window->pixel(x, y)), 30);
    const fs::path shot = shotDir() / "checkpoint.png";
    ASSERT_TRUE(g.window->savePng(shot));
    EXPECT_GT(fs::file_size(shot), 2000u);
}

TEST(Window, HeldKeysAndAMouseSwipeMoveThePlayer) {
    WindowGame g("azt1");
    g.steps(2);
    sf::SceneObject* player = g.withSprite("player");
    ASSERT_NE(player, nullptr);
    const sf::Vec3 start = player->position();
    // Some way is open from the start; a held key takes it.
    bool moved = false;
    for (const char* k : {"d", "a", "s", "w"}) {
        g.window->key(k, true);
        g.steps(40);
        g.window->key(k, false);
        g.steps(40);
        if (player->position().x != start.x || player->position().y != start.y) {
            moved = true;
            break;
        }
    }
    ASSERT_TRUE(moved) << "no key moved the player";
    // A drag of a quarter of the window is a swipe; the player answers it in some direction.
    const sf::Vec3 before = player->position();
    bool swiped = false;
    const int cx = g.window->width() / 2, cy = g.window->height() / 2, d = g.window->width() / 4;
    for (auto [dx, dy] : {std::pair{d, 0}, std::pair{-d, 0}, std::pair{0, d}, std::pair{0, -d}}) {
        g.window->mouseDown(cx, cy);
        g.steps(1);
        g.window->mouseMove(cx + dx, cy + dy);
        g.steps(40);
        g.window->mouseUp(cx + dx, cy + dy);
        g.steps(40);
        if (player->position().x != before.x || player->position().y != before.y) {
            swiped = true;
            break;
        }
    }
    EXPECT_TRUE(swiped) << "no drag moved the player";
}

TEST(Window, AButtonPressedWithTheMouseLoadsItsScene) {
    WindowGame g("Main");
    g.steps(2);
    ASSERT_TRUE(g.window->savePng(shotDir() / "title.png"));
    auto play = g.window->buttonCentre("Play");
    ASSERT_TRUE(play.has_value());
    g.window->mouseDown(play->first, play->second);
    g.steps(1);
    g.window->mouseUp(play->first, play->second);
    g.steps(40);   // the button plays its press before the scene changes
    EXPECT_EQ(g.game->e().activeSceneName(), "PreMain");
}

TEST(Window, AMouseLetGoOffTheButtonPressesNothing) {
    WindowGame g("Main");
    g.steps(2);
    auto play = g.window->buttonCentre("Play");
    ASSERT_TRUE(play.has_value());
    g.window->mouseDown(play->first, play->second);
    g.steps(1);
    g.window->mouseUp(2, 2);
    g.steps(40);
    EXPECT_EQ(g.game->e().activeSceneName(), "Main");
}

TEST(Window, TheOtherEnginesLevelsAreDrawnToo) {
    for (const char* scene : {"csd8", "level1"}) {
        WindowGame g(scene);
        g.steps(30);
        const fs::path shot = shotDir() / (std::string(scene == std::string("csd8") ? "scenetext" : "builtinmap") + ".png");
        ASSERT_TRUE(g.window->savePng(shot)) << scene;
        // Something of the board is drawn in the middle of the window.
        EXPECT_GT(distance(g.window->pixel(g.window->width() / 2, g.window->height() / 2), {20, 18, 26}), 20) << scene;
    }
}

// Esc as the player presses it (a key event through the window's own queue): on the board it
// opens the pause menu and inside it resumes; on the lose screen, with no way back, it does not
// open the pause menu unseen under it; on the exit screen it goes back to the world menu.
TEST(Window, EscGoesBackFromAPanelAndPausesOnlyOnTheBoard) {
    WindowGame g("azt1");
    g.steps(5);
    auto esc = [&] {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = SDLK_ESCAPE;
            e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        g.steps(2);
    };
    auto paused = [&] { return g.game->e().find("PauseMenuUI")->activeInHierarchy(); };
    ASSERT_FALSE(paused());
    esc();
    EXPECT_TRUE(paused()) << "Esc on the board opens the pause menu";
    esc();
    EXPECT_FALSE(paused()) << "Esc in the pause menu resumes";

    g.game->e().find("LosePanel")->setActive(true);
    g.steps(1);
    esc();
    EXPECT_FALSE(paused()) << "Esc on the lose screen opened the pause menu under it";
    EXPECT_TRUE(g.game->e().find("LosePanel")->activeInHierarchy());
    g.game->e().find("LosePanel")->setActive(false);

    g.game->e().find("ExitBlackScreen")->setActive(true);
    g.steps(1);
    esc();
    g.steps(40);   // the button plays its press before the scene changes
    EXPECT_EQ(g.game->e().activeSceneName(), "preang");
}

// Only the cells no solid tile covers are cleared between frames: a frame drawn over the last one
// must come out exactly as the same moment drawn in a fresh window, also while the camera moves.
TEST(Window, AFrameDrawnOverTheLastIsTheSameAsOneDrawnAfresh) {
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const char* scene : {"csd8", "azt1"}) {
        WindowGame everyFrame(scene), onlyAtTheEnd(scene);
        for (const char* k : {"d", "s", "a", "w"})
            for (bool down : {true, false}) {
                everyFrame.window->key(k, down);
                onlyAtTheEnd.window->key(k, down);
                for (int i = 0; i < 40; ++i) {
                    everyFrame.steps(1);
                    onlyAtTheEnd.window->pump();
                    onlyAtTheEnd.window->stepOnce();
                }
            }
        const fs::path a = shotDir() / (std::string(scene) + "-every-frame.png");
        const fs::path b = shotDir() / (std::string(scene) + "-afresh.png");
        ASSERT_TRUE(everyFrame.window->savePng(a));
        ASSERT_TRUE(onlyAtTheEnd.window->savePng(b));
        EXPECT_TRUE(bytes(a) == bytes(b)) << scene << ": " << a << " and " << b << " differ";
    }
}

}  // namespace
