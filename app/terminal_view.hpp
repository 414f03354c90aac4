#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.hpp"

namespace stonefall {

// One character cell of the terminal: one character (up to four bytes of UTF-8) and its colour
// as an SGR code (0: the terminal's own).
struct Cell {
    char bytes[4] = {' ', 0, 0, 0};
    std::uint8_t size = 1;
    std::uint8_t color = 0;
    friend bool operator==(const Cell& a, const Cell& b) {
        return a.size == b.size && a.color == b.color && std::string_view(a.bytes, a.size) == std::string_view(b.bytes, b.size);
    }
};

// What the terminal shows, cell by cell.
class ScreenGrid {
public:
    ScreenGrid() = default;
    ScreenGrid(int cols, int rows) : cols_(cols), rows_(rows), cells_(std::size_t(cols) * std::size_t(rows)) {}
    int cols() const { return cols_; }
    int rows() const { return rows_; }
    const Cell& at(int x, int y) const { return cells_[std::size_t(y) * std::size_t(cols_) + std::size_t(x)]; }
    // One character into one cell; outside the grid it is dropped.
    void set(int x, int y, std::string_view character, std::uint8_t color);
    // A line of text from (x, y), one cell a character, cut at `width` cells (and the grid's edge).
    // Gives the cells written.
    int text(int x, int y, std::string_view s, std::uint8_t color, int width = 1 << 20);
    // The rows as plain text, without colours.
    std::vector<std::string> lines() const;

private:
    int cols_ = 0;
    int rows_ = 0;
    std::vector<Cell> cells_;
};

// Characters a text takes on the screen (one a UTF-8 character).
int textWidth(std::string_view s);

// The buttons the view lists. While a panel is open (a shown screen-layer object with a title or
// picture holding buttons: the pause menu, the lose and exit screens, the settings) only the
// buttons of the newest open panel apply; else every shown button does. Buttons that cannot be
// pressed now are listed without a number; one that would do nothing (a restore before any save
// point) is not listed.
struct ButtonSlot {
    sf::SceneObject* button = nullptr;
    int number = 0;       // 1..9, 0 when it cannot be pressed (or past nine)
    std::string label;    // its text (else its name) and the pictures that go with it (stars)
};
struct Panel {
    sf::SceneObject* object = nullptr;   // null: no panel is open
    std::string title;                   // its text, its other texts and pictures (stars)
};

// What the view adds over the game: the legend, the question before "New game", the latest
// warning, and the looks it has resolved.
struct ViewState {
    bool legend = false;
    sf::SceneObject* confirm = nullptr;   // a button waiting for a yes
    std::string message;
    double messageUntil = 0;
    double now = 0;

    struct Resolved {
        std::string glyph;       // the board's one character
        std::string full;        // the whole glyph, for labels ("***")
        std::uint8_t color = 0;
        const sf::Look* look = nullptr;
    };
    // Per sprite name: the view reads each look once, not every frame.
    const Resolved& resolve(const sf::Content& content, const std::string& sprite);

private:
    std::unordered_map<std::string, Resolved> looks_;
};

// The applicable buttons (numbered in the order drawn) and the open panel.
std::vector<ButtonSlot> applicableButtons(sf::Engine& engine, ViewState& state, Panel* panel = nullptr);
// What Esc does: press the way back of the open panel or menu (Back, Close, Resume; on the exit
// screen, World menu); else, on the board, go to the game (a level opens its pause menu); else
// (a panel with no way back, the lose screen) nothing.
struct EscapeAction {
    sf::SceneObject* button = nullptr;
    bool toGame = false;
};
EscapeAction escapeAction(sf::Engine& engine, ViewState& state);
// The same for a view without the terminal's state (the window): Esc follows one rule in both.
EscapeAction escapeAction(sf::Engine& engine);
// The buttons 1..9 stand for, in order.
std::vector<sf::SceneObject*> visibleButtons(sf::Engine& engine);

// The whole screen of a frame at `cols` x `rows`: the head-up line on top, the board around the
// camera (nearest z on top) scrolling with it, never past the board's edges while more of it
// would fit, the buttons and the key help at the bottom; a menu scene with no board lays its
// title, texts and buttons out down the middle; an open panel, the legend and the question are
// boxes over the board.
ScreenGrid composeScreen(sf::Engine& engine, ViewState& state, int cols, int rows);
// composeScreen as text, one line a row, with ANSI colours when asked for.
std::string renderFrame(sf::Engine& engine, int cols, int rows, bool color);

// Writes only the cells that changed since the frame before (nothing when nothing did); the
// first frame, and the first after invalidate(), clears the screen and draws it whole.
class TerminalWriter {
public:
    std::string update(const ScreenGrid& next, bool color);
    void invalidate() { valid_ = false; }

private:
    ScreenGrid last_;
    bool valid_ = false;
};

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

// What the bytes of one read from the terminal mean: w/a/s/d in either case (and the arrows, as
// w/a/s/d), Escape, the numbered buttons, ? for the legend, y/n for a question, Ctrl+Z, and
// quitting (q, Q or Ctrl+C). Other keys and escape sequences the game has no use for (function
// keys, modified arrows) are skipped whole.
struct KeyEvent {
    enum class Kind { Move, Escape, Button, Quit, Legend, Yes, No, Suspend } kind = Kind::Move;
    std::string key;   // Move: "w", "a", "s" or "d"
    int button = 0;    // Button: 1..9
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};
std::vector<KeyEvent> decodeKeys(std::string_view bytes);

struct TerminalOptions {
    bool color = true;
};
// Plays in this terminal until the game quits or the player does. Needs a terminal on standard
// input and output; gives the terminal back as it found it on every way out.
int runTerminal(sf::Engine& engine, const TerminalOptions& options, std::ostream& err);

}  // namespace stonefall
