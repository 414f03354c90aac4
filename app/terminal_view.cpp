#include "app/terminal_view.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

namespace stonefall {

namespace {

const char* ansi(const std::string& color) {
    static const std::map<std::string, const char*> codes = {
        {"black", "30"}, {"red", "31"}, {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
        {"magenta", "35"}, {"cyan", "36"}, {"white", "37"}, {"grey", "90"}, {"gray", "90"},
        {"brightred", "91"}, {"brightgreen", "92"}, {"brightyellow", "93"}, {"brightblue", "94"},
        {"brightmagenta", "95"}, {"brightcyan", "96"}, {"brightwhite", "97"}};
    auto it = codes.find(color);
    return it == codes.end() ? "37" : it->second;
}

// One cell holds one character: the first of the look's glyph (whole, if it takes several bytes),
// else the first of the sprite's name. A longer or empty glyph would shift the rest of the row.
std::string cellGlyph(const sf::Look* look, const std::string& sprite) {
    auto first = [](const std::string& s) -> std::string {
        if (s.empty()) return {};
        std::size_t n = 1;
        auto lead = static_cast<unsigned char>(s[0]);
        if (lead >= 0xF0) n = 4;
        else if (lead >= 0xE0) n = 3;
        else if (lead >= 0xC0) n = 2;
        return s.substr(0, std::min(n, s.size()));
    };
    std::string g = look ? first(look->glyph) : std::string();
    if (g.empty() || g[0] == ' ' || static_cast<unsigned char>(g[0]) < 0x20) g = first(sprite);
    return g.empty() ? "?" : g;
}

bool drawn(const sf::SceneObject& o) {
    return !o.isTemplate() && o.activeInHierarchy() && o.sprite && o.sprite->enabled && !o.sprite->sprite.empty() &&
           o.sprite->color.a > 0;
}

}  // namespace

std::vector<sf::SceneObject*> visibleButtons(sf::Engine& engine) {
    std::vector<sf::SceneObject*> out;
    for (const auto& o : engine.objects())
        if (o->button && o->activeInHierarchy() && !o->removalPending()) out.push_back(o.get());
    return out;
}

std::string renderFrame(sf::Engine& engine, int cols, int rows, bool color) {
    sf::Vec3 centre;
    for (const auto& o : engine.objects())
        if (o->camera && o->activeInHierarchy()) {
            centre = o->position();
            break;
        }
    int left = int(std::lround(centre.x)) - cols / 2;
    int top = int(std::lround(centre.y)) + rows / 2;
    struct CellPick {
        float z = 1e9f;
        std::string glyph = " ";
        std::string color = "white";
    };
    std::vector<CellPick> cells(std::size_t(cols) * std::size_t(rows));
    for (const auto& o : engine.objects()) {
        if (!drawn(*o) || o->onScreenLayer()) continue;
        int cx = int(std::lround(o->position().x)) - left;
        int cy = top - int(std::lround(o->position().y));
        if (cx < 0 || cy < 0 || cx >= cols || cy >= rows) continue;
        CellPick& c = cells[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)];
        if (o->position().z > c.z) continue;
        const sf::Look* look = engine.content().look(o->sprite->sprite);
        c.z = o->position().z;
        c.glyph = cellGlyph(look, o->sprite->sprite);
        c.color = look ? look->color : "white";
    }
    std::ostringstream out;
    for (int y = 0; y < rows; ++y) {
        std::string last;
        for (int x = 0; x < cols; ++x) {
            const CellPick& c = cells[std::size_t(y) * std::size_t(cols) + std::size_t(x)];
            if (color && c.color != last) {
                out << "\x1b[" << ansi(c.color) << 'm';
                last = c.color;
            }
            out << c.glyph;
        }
        if (color) out << "\x1b[0m";
        out << '\n';
    }
    // The screen layer: labels, shown images and numbered buttons.
    std::vector<std::string> labels;
    for (const auto& o : engine.objects()) {
        if (o->isTemplate() || !o->activeInHierarchy() || !o->onScreenLayer() || o->button) continue;
        if (o->text && !o->text->text.empty()) labels.push_back(o->text->text);
        else if (drawn(*o)) {
            const sf::Look* look = engine.content().look(o->sprite->sprite);
            labels.push_back(look ? look->glyph : o->sprite->sprite);
        }
    }
    if (!labels.empty()) {
        for (std::size_t i = 0; i < labels.size(); ++i) out << (i ? "  " : "") << labels[i];
        out << '\n';
    }
    auto buttons = visibleButtons(engine);
    for (std::size_t i = 0; i < buttons.size() && i < 9; ++i) {
        std::string label = buttons[i]->text && !buttons[i]->text->text.empty() ? buttons[i]->text->text : buttons[i]->name;
        out << '[' << (i + 1) << "] " << label << (buttons[i]->button->interactable ? "" : " (off)") << "  ";
    }
    if (!buttons.empty()) out << '\n';
    return out.str();
}

void HeldKeys::pressed(const std::string& key, double now) {
    for (auto& h : held_) {
        if (h.key == key) {
            // Repeats come quickly once they start.
            h.until = now + 0.12;
            h.repeating = true;
            return;
        }
    }
    held_.push_back({key, now + 0.15, false});
}

void HeldKeys::update(double now, sf::Input& input) {
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->until < now) {
            input.keyRelease(it->key);
            it = held_.erase(it);
        } else {
            input.keyPress(it->key);
            ++it;
        }
    }
}

std::vector<KeyEvent> decodeKeys(std::string_view bytes) {
    std::vector<KeyEvent> out;
    auto move = [&](char k) { out.push_back({KeyEvent::Kind::Move, std::string(1, k), 0}); };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == 'q' || c == 3) {
            out.push_back({KeyEvent::Kind::Quit, "", 0});
        } else if (c == 27) {
            // An arrow arrives as ESC [ A..D (ESC O A..D in keypad mode); other sequences carry
            // parameters (ESC [ 1 ; 5 C) whose digits must not read as button numbers. A lone
            // ESC is the Escape key.
            if (i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
                std::size_t j = i + 2;
                if (bytes[i + 1] == '[')
                    while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) ++j;
                if (j >= bytes.size()) break;   // cut off: nothing we can read in it
                bool plain = j == i + 2;
                switch (bytes[j]) {
                case 'A': if (plain) move('w'); break;
                case 'B': if (plain) move('s'); break;
                case 'C': if (plain) move('d'); break;
                case 'D': if (plain) move('a'); break;
                default: break;
                }
                i = j;
            } else {
                out.push_back({KeyEvent::Kind::Escape, "", 0});
            }
        } else if (c == 'w' || c == 'a' || c == 's' || c == 'd') {
            move(c);
        } else if (c >= '1' && c <= '9') {
            out.push_back({KeyEvent::Kind::Button, "", c - '0'});
        }
    }
    return out;
}

namespace {

class RawTerminal {
public:
    RawTerminal() {
        ok_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!ok_) return;
        termios raw = saved_;
        // ISIG off: Ctrl+C comes to us as a byte and quits through the same door as q, so the
        // terminal is always given back as it was.
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        std::cout << "\x1b[?25l\x1b[2J" << std::flush;
    }
    ~RawTerminal() {
        if (!ok_) return;
        tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
        std::cout << "\x1b[0m\x1b[?25h\n" << std::flush;
    }
    bool ok() const { return ok_; }

private:
    termios saved_{};
    bool ok_ = false;
};

struct Source : sf::InputSource {
    HeldKeys keys;
    std::vector<std::string> escapes;
    double now = 0;
    void feed(int, sf::Input& input) override {
        keys.update(now, input);
        for (auto& e : escapes) input.keyPress(e);
        for (auto& e : escapes) input.keyRelease(e);
        escapes.clear();
    }
};

}  // namespace

int runTerminal(sf::Engine& engine, const TerminalOptions& options, std::ostream& err) {
    RawTerminal term;
    if (!term.ok()) {
        err << "stonefall play: needs a terminal (use `stonefall run` for scripted play)\n";
        return 2;
    }
    Source source;
    engine.setInputSource(&source);
    using clock = std::chrono::steady_clock;
    const auto begin = clock::now();
    auto last = begin;
    const float dt = 1.0f / 30.0f;
    std::string message;
    while (!engine.app().quitRequested) {
        char buf[64];
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        source.now = std::chrono::duration<double>(clock::now() - begin).count();
        for (const KeyEvent& k : decodeKeys(std::string_view(buf, n > 0 ? std::size_t(n) : 0))) {
            switch (k.kind) {
            case KeyEvent::Kind::Quit: return 0;
            case KeyEvent::Kind::Escape: source.escapes.push_back("escape"); break;
            case KeyEvent::Kind::Move: source.keys.pressed(k.key, source.now); break;
            case KeyEvent::Kind::Button: {
                auto buttons = visibleButtons(engine);
                if (std::size_t(k.button) <= buttons.size()) engine.input().pressButton(buttons[std::size_t(k.button) - 1]->name);
                break;
            }
            }
        }
        try {
            engine.step(dt);
        } catch (const sf::SceneDataError& e) {
            err << "stonefall: " << e.what() << '\n';
            return 1;
        } catch (const std::exception& e) {
            // Stopped here rather than past main, so the terminal is still given back.
            err << "stonefall: stopped by an error: " << e.what() << '\n';
            return 1;
        }
        // Every line clears what is left of the last frame's line after it: the screen layer's
        // lines change length.
        std::string picture = renderFrame(engine, 40, 20, options.color);
        std::string lines;
        for (char ch : picture) lines += ch == '\n' ? std::string("\x1b[K\n") : std::string(1, ch);
        std::cout << "\x1b[H" << "stonefall  " << engine.activeSceneName()
                  << "   w/a/s/d move, Esc pause, 1-9 buttons, q quits\x1b[K\n"
                  << lines;
        if (!engine.log().warnings().empty()) message = engine.log().warnings().back();
        std::cout << message << "\x1b[K\n\x1b[J" << std::flush;
        last += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(last);
    }
    return 0;
}

}  // namespace stonefall
