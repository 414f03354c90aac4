#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.hpp"

namespace stonefall {

// The desktop front end: the scene drawn in a window with the content's SVG pictures, the
// screen layer as clickable buttons and labels, held keys and a mouse drag as a one-finger
// touch, and the recorded sounds played aloud. The engine stays headless; this only watches it.
struct WindowOptions {
    int width = 960;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;   // tests draw into a window nobody sees
};

// Whether this build has the window (it needs SDL2 at build time).
bool windowBuilt();
// Whether a window could open here: built with it and a display to open it on.
bool windowPossible();

class Window {
public:
    // Throws std::runtime_error saying why the window could not open.
    Window(sf::Engine& engine, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles the window's pending events; false once it was closed or the game quit.
    bool pump();
    // Runs the simulation on for `seconds` of real time in fixed 1/60 s steps (at most a few
    // steps a call, so a stall never makes the game race to catch up).
    void advance(double seconds);
    // One fixed step, whatever the clock says (tests).
    void stepOnce();
    void draw();

    // For tests and screenshots.
    bool savePng(const std::filesystem::path& file);
    struct Rgb {
        std::uint8_t r = 0, g = 0, b = 0;
    };
    Rgb pixel(int x, int y);
    // The pixel where world point (x, y) is drawn.
    std::pair<int, int> toScreen(float x, float y) const;
    // The centre of a visible button of the screen layer, by object name.
    std::optional<std::pair<int, int>> buttonCentre(const std::string& name);
    void mouseDown(int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(int x, int y);
    void key(const std::string& name, bool down);
    int width() const;
    int height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Plays in a window until it is closed or the game quits; 0, or 1 with the reason on `err`.
int runWindow(sf::Engine& engine, const WindowOptions& options, std::ostream& err);

}  // namespace stonefall
