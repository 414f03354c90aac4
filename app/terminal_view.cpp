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
        c.glyph = look ? look->glyph : o->sprite->sprite.substr(0, 1);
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
            // Repeats come quickly once they start; the first one waits for the terminal's delay.
            h.until = now + 0.12;
            h.repeating = true;
            return;
        }
    }
    held_.push_back({key, now + 0.55, false});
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

namespace {

class RawTerminal {
public:
    RawTerminal() {
        ok_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!ok_) return;
        termios raw = saved_;
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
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

int runTerminal(sf::Engine& engine, std::ostream& err) {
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
        for (ssize_t i = 0; i < n; ++i) {
            char c = buf[i];
            if (c == 'q') return 0;
            if (c == 27) {
                // An arrow key arrives as ESC [ A..D; a lone ESC is the Escape key.
                if (i + 2 < n && buf[i + 1] == '[') {
                    static const std::map<char, std::string> arrows = {{'A', "w"}, {'B', "s"}, {'C', "d"}, {'D', "a"}};
                    if (auto it = arrows.find(buf[i + 2]); it != arrows.end()) source.keys.pressed(it->second, source.now);
                    i += 2;
                } else {
                    source.escapes.push_back("escape");
                }
            } else if (c == 'w' || c == 'a' || c == 's' || c == 'd') {
                source.keys.pressed(std::string(1, c), source.now);
            } else if (c >= '1' && c <= '9') {
                auto buttons = visibleButtons(engine);
                std::size_t k = std::size_t(c - '1');
                if (k < buttons.size()) engine.input().pressButton(buttons[k]->name);
            }
        }
        try {
            engine.step(dt);
        } catch (const sf::SceneDataError& e) {
            err << "stonefall: " << e.what() << '\n';
            return 1;
        }
        std::cout << "\x1b[H" << "stonefall  " << engine.activeSceneName()
                  << "   w/a/s/d move, Esc pause, 1-9 buttons, q quits\x1b[K\n"
                  << renderFrame(engine, 40, 20, true);
        if (!engine.log().warnings().empty()) message = engine.log().warnings().back();
        std::cout << message << "\x1b[K\n\x1b[J" << std::flush;
        last += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt));
        std::this_thread::sleep_until(last);
    }
    return 0;
}

}  // namespace stonefall
