#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.hpp"

namespace stonefall {

// The picture of a frame: the board around the camera, one glyph a cell, nearest z on top,
// then the screen layer (labels and numbered buttons). `color` adds ANSI colours.
std::string renderFrame(sf::Engine& engine, int cols, int rows, bool color);
// The buttons the view numbers 1..9, in the order it draws them.
std::vector<sf::SceneObject*> visibleButtons(sf::Engine& engine);

// A terminal sends a key once, then repeats it while it is held. A key counts as held from its
// first byte for a short window, so a tap is one step, and then for as long as its repeats come.
class HeldKeys {
public:
    void pressed(const std::string& key, double now);
    void update(double now, sf::Input& input);

private:
    struct Held {
        std::string key;
        double until;
        bool repeating;
    };
    std::vector<Held> held_;
};

// What the bytes of one read from the terminal mean to the game: w/a/s/d (and the arrows, as
// w/a/s/d), Escape, the numbered buttons and quitting (q or Ctrl+C). Other keys and escape
// sequences the game has no use for (function keys, modified arrows) are skipped whole.
struct KeyEvent {
    enum class Kind { Move, Escape, Button, Quit } kind = Kind::Move;
    std::string key;   // Move: "w", "a", "s" or "d"
    int button = 0;    // Button: 1..9
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};
std::vector<KeyEvent> decodeKeys(std::string_view bytes);

struct TerminalOptions {
    bool color = true;
};
int runTerminal(sf::Engine& engine, const TerminalOptions& options, std::ostream& err);

}  // namespace stonefall
