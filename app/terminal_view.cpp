#include "app/terminal_view.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <set>

#include "shell/pause_menu.hpp"

namespace stonefall {

namespace {

std::uint8_t sgr(const std::string& color) {
    static const std::map<std::string, std::uint8_t> codes = {
        {"black", 30}, {"red", 31}, {"green", 32}, {"yellow", 33}, {"blue", 34}, {"magenta", 35}, {"cyan", 36},
        {"white", 37}, {"grey", 90}, {"gray", 90}, {"brightred", 91}, {"brightgreen", 92}, {"brightyellow", 93},
        {"brightblue", 94}, {"brightmagenta", 95}, {"brightcyan", 96}, {"brightwhite", 97}};
    auto it = codes.find(color);
    return it == codes.end() ? 37 : it->second;
}

constexpr std::uint8_t kPlain = 0;
constexpr std::uint8_t kHud = 96;      // bright cyan
constexpr std::uint8_t kButton = 97;   // bright white
constexpr std::uint8_t kDim = 90;      // grey
constexpr std::uint8_t kAlert = 93;    // bright yellow

// The bytes of the UTF-8 character that starts at s[i].
std::size_t charSize(std::string_view s, std::size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(n, s.size() - i);
}

// The board shows one character a cell: the first of the look's glyph, else the first of the
// sprite's name. A longer or empty glyph would shift the rest of the row.
std::string firstChar(const std::string& s) { return s.empty() ? std::string() : s.substr(0, charSize(s, 0)); }

bool drawn(const sf::SceneObject& o) {
    return !o.isTemplate() && o.activeInHierarchy() && !o.removalPending() && o.sprite && o.sprite->enabled &&
           !o.sprite->sprite.empty() && o.sprite->color.a > 0;
}

bool shown(const sf::SceneObject& o) { return !o.isTemplate() && o.activeInHierarchy() && !o.removalPending(); }

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A panel: a shown screen-layer object with a title or a picture.
bool isPanel(const sf::SceneObject& o) {
    return o.onScreenLayer() && shown(o) && !o.button && ((o.text && !o.text->text.empty()) || drawn(o));
}

sf::SceneObject* panelOf(sf::SceneObject& o) {
    for (sf::SceneObject* p = o.parent(); p; p = p->parent())
        if (isPanel(*p)) return p;
    return nullptr;
}

bool inside(const sf::SceneObject& o, const sf::SceneObject* ancestor) {
    for (const sf::SceneObject* p = o.parent(); p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

std::string buttonText(const sf::SceneObject& b) {
    return b.text && !b.text->text.empty() ? b.text->text : b.name;
}

// A button that would do nothing if pressed now is not offered: a restore before any save point
// is taken (the menu's script ignores it then).
bool doesNothingNow(const sf::SceneObject& b) {
    const std::vector<sf::ButtonBinding>& binds = b.button->bindings;
    return !binds.empty() && !CheckpointSnapshot::canRestore() &&
           std::all_of(binds.begin(), binds.end(), [](const sf::ButtonBinding& x) { return x.op == "RetryStar"; });
}

struct Layout {
    std::vector<ButtonSlot> buttons;
    Panel panel;
    std::vector<std::string> hud;   // texts and pictures of the screen layer outside any panel
};

// The screen layer read once for a frame. A picture goes with the button whose name its own (or
// its parent's) name extends, so a level's stars ("Level1Star2" under "Level1Stars") show
// beside "Level1"; pictures inside the open panel go on its title line.
Layout readScreenLayer(sf::Engine& engine, ViewState& state) {
    Layout l;
    std::vector<sf::SceneObject*> buttons;
    for (const auto& o : engine.objects())
        if (o->button && o->onScreenLayer() && shown(*o)) buttons.push_back(o.get());
    // The newest open panel that holds a button is the one on top.
    for (sf::SceneObject* b : buttons)
        if (sf::SceneObject* p = panelOf(*b)) l.panel.object = p;
    if (l.panel.object) {
        std::erase_if(buttons, [&](sf::SceneObject* b) { return !inside(*b, l.panel.object); });
        l.panel.title = l.panel.object->text ? l.panel.object->text->text : std::string();
    }
    std::erase_if(buttons, [](sf::SceneObject* b) { return doesNothingNow(*b); });
    for (sf::SceneObject* b : buttons) l.buttons.push_back({b, 0, buttonText(*b)});
    auto ownerButton = [&](const sf::SceneObject& o) -> ButtonSlot* {
        ButtonSlot* best = nullptr;
        for (const sf::SceneObject* n = &o; n; n = n->parent())
            for (ButtonSlot& s : l.buttons)
                if (startsWith(n->name, s.button->name) && (!best || s.button->name.size() > best->button->name.size()))
                    best = &s;
        return best;
    };
    for (const auto& o : engine.objects()) {
        if (!o->onScreenLayer() || !shown(*o) || o->button || o.get() == l.panel.object) continue;
        std::string what;
        if (o->text && !o->text->text.empty()) what = o->text->text;
        else if (drawn(*o)) what = state.resolve(engine.content(), o->sprite->sprite).full;
        if (what.empty()) continue;
        bool text = o->text && !o->text->text.empty();
        if (l.panel.object && inside(*o, l.panel.object)) {
            l.panel.title += (l.panel.title.empty() ? "" : "  ") + what;
        } else if (ButtonSlot* s = text ? nullptr : ownerButton(*o)) {
            s->label += "  " + what;
        } else {
            l.hud.push_back(what);
        }
    }
    int n = 0;
    for (ButtonSlot& s : l.buttons)
        if (s.button->button->interactable && n < 9) s.number = ++n;
    return l;
}

std::string slotText(const ButtonSlot& s) {
    return (s.number ? "[" + std::to_string(s.number) + "] " : "[-] ") + s.label;
}

// Items flowed into lines of at most `width` cells, two spaces apart.
std::vector<std::string> flow(const std::vector<std::string>& items, int width) {
    std::vector<std::string> out;
    std::string line;
    for (const std::string& it : items) {
        if (!line.empty() && textWidth(line) + 2 + textWidth(it) > width) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : "  ") + it;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// A text broken between words into lines of at most `width` characters; a word longer than that
// is broken where the line ends.
std::vector<std::string> wrap(const std::string& text, int width) {
    std::vector<std::string> out;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(i, end - i);
        i = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && textWidth(line) + 1 + textWidth(word) > width) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        while (textWidth(line) > width) {
            std::size_t cut = 0;
            for (int n = 0; n < width; ++n) cut += charSize(line, cut);
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    if (!line.empty() || out.empty()) out.push_back(line);
    return out;
}

// A framed box with these lines, the first its title, centred on the screen or on `height` rows
// from `top`.
void box(ScreenGrid& g, const std::vector<std::pair<std::string, std::uint8_t>>& lines, int top = 0, int height = -1) {
    if (height < 0) height = g.rows();
    int inner = 0;
    for (const auto& [t, c] : lines) inner = std::max(inner, textWidth(t));
    inner = std::min(inner, g.cols() - 4);
    int h = std::max(0, std::min(int(lines.size()), height - 2));
    int w = inner + 4;
    int x0 = (g.cols() - w) / 2, y0 = top + std::max(0, (height - h - 2) / 2);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w; ++x) {
            bool edgeY = y == 0 || y == h + 1, edgeX = x == 0 || x == w - 1;
            g.set(x0 + x, y0 + y, edgeY && edgeX ? "+" : edgeY ? "-" : edgeX ? "|" : " ", kDim);
        }
    for (int i = 0; i < h; ++i) g.text(x0 + 2, y0 + 1 + i, lines[std::size_t(i)].first, lines[std::size_t(i)].second, inner);
}

void drawBoard(sf::Engine& engine, ViewState& state, ScreenGrid& g, int top, int rows, bool& any) {
    sf::Vec3 centre;
    for (const auto& o : engine.objects())
        if (o->camera && o->activeInHierarchy()) {
            centre = o->position();
            break;
        }
    const int cols = g.cols();
    int left = int(std::lround(centre.x)) - cols / 2;
    int upper = int(std::lround(centre.y)) + rows / 2;
    // Around the camera, but where the board is larger than the screen the view stops at its
    // edges instead of showing the empty space past them, and where it would fit the view moves
    // as far as it takes to show all of it.
    int lo[2] = {INT_MAX, INT_MAX}, hi[2] = {INT_MIN, INT_MIN};
    for (const auto& o : engine.objects()) {
        if (!drawn(*o) || o->onScreenLayer()) continue;
        const int at[2] = {int(std::lround(o->position().x)), int(std::lround(o->position().y))};
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], at[i]);
            hi[i] = std::max(hi[i], at[i]);
        }
    }
    if (lo[0] <= hi[0]) {
        auto keepInView = [](int start, int size, int low, int high) {
            if (high - low + 1 <= size) return low < start ? low : high >= start + size ? high - size + 1 : start;
            return std::clamp(start, low, high - size + 1);
        };
        left = keepInView(left, cols, lo[0], hi[0]);
        upper = keepInView(upper - rows + 1, rows, lo[1], hi[1]) + rows - 1;
    }
    // Per cell what is drawn there so far: a look in front beats any z, then the nearest z.
    struct Depth {
        bool front = false;
        float z = 1e9f;
    };
    std::vector<Depth> depth(std::size_t(cols) * std::size_t(std::max(rows, 0)));
    for (const auto& o : engine.objects()) {
        if (!drawn(*o) || o->onScreenLayer()) continue;
        any = true;
        int cx = int(std::lround(o->position().x)) - left;
        int cy = upper - int(std::lround(o->position().y));
        if (cx < 0 || cy < 0 || cx >= cols || cy >= rows) continue;
        Depth& d = depth[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)];
        const ViewState::Resolved& r = state.resolve(engine.content(), o->sprite->sprite);
        const bool front = r.look && r.look->front;
        if (d.front > front || (d.front == front && o->position().z > d.z)) continue;
        d = {front, o->position().z};
        g.set(cx, top + cy, r.glyph, r.color);
    }
}

bool hasBoard(sf::Engine& engine) {
    for (const auto& o : engine.objects())
        if (!o->onScreenLayer() && drawn(*o)) return true;
    return false;
}

// The names of what the board shows now, by glyph, for the legend.
std::vector<std::string> legendLines(sf::Engine& engine, ViewState& state, int cols, int rows) {
    ScreenGrid g(cols, rows);
    bool any = false;
    drawBoard(engine, state, g, 0, rows, any);
    std::set<std::string> seen;
    for (const auto& o : engine.objects()) {
        if (!drawn(*o) || o->onScreenLayer()) continue;
        const ViewState::Resolved& r = state.resolve(engine.content(), o->sprite->sprite);
        std::string name = r.look && !r.look->name.empty() ? r.look->name : o->sprite->sprite;
        seen.insert(r.glyph + " " + name);
    }
    // Only what is in sight: at 40 x 12 a whole level's list would not fit.
    std::set<std::string> visible;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const Cell& c = g.at(x, y);
            std::string ch(c.bytes, c.size);
            if (ch == " ") continue;
            for (const std::string& s : seen)
                if (s.compare(0, ch.size() + 1, ch + " ") == 0) visible.insert(s);
        }
    return {visible.begin(), visible.end()};
}

// The head-up items: the scene, then each text with the number after it kept beside it
// ("Lives" "3/3" -> "Lives 3/3"), so that a line broken between items never parts the two.
std::vector<std::string> hudItems(const std::string& scene, const std::vector<std::string>& hud) {
    std::vector<std::string> items = {scene};
    bool label = false;   // the last item is a text still waiting for its number
    for (const std::string& h : hud) {
        const bool number = std::isdigit(static_cast<unsigned char>(h[0])) != 0;
        if (number && label) items.back() += " " + h;
        else items.push_back(h);
        label = !number;
    }
    return items;
}

// The legend's entries in as many columns as `height` lines need, within `width`; what the width
// cannot hold ends in a count of the rest rather than being cut off unseen.
std::vector<std::string> legendColumns(const std::vector<std::string>& entries, int height, int width) {
    height = std::max(height, 1);
    std::vector<std::string> out;
    for (std::size_t shown = entries.size(); shown > 0; --shown) {
        std::vector<std::string> list(entries.begin(), entries.begin() + std::ptrdiff_t(shown));
        if (shown < entries.size()) list.back() = "+" + std::to_string(entries.size() - shown + 1) + " more";
        const std::size_t n = list.size(), columns = (n + std::size_t(height) - 1) / std::size_t(height);
        const std::size_t lines = (n + columns - 1) / columns;
        std::vector<int> widths(columns, 0);
        for (std::size_t i = 0; i < n; ++i) widths[i / lines] = std::max(widths[i / lines], textWidth(list[i]));
        std::vector<int> starts(columns, 0);
        for (std::size_t c = 1; c < columns; ++c) starts[c] = starts[c - 1] + widths[c - 1] + 2;
        const int total = starts.back() + widths.back();
        out.assign(lines, std::string());
        for (std::size_t i = 0; i < n; ++i) {
            std::string& line = out[i % lines];
            line.append(std::size_t(starts[i / lines] - textWidth(line)), ' ');
            line += list[i];
        }
        if (total <= width) break;
    }
    return out;
}

const char* kHelpLong = "W/A/S/D move  Esc back  1-9 press  ? legend  Q quit";
const char* kHelpShort = "wasd move Esc 1-9 ? Q quit";
const char* kHelpShortest = "? legend Q quit";

}  // namespace

void ScreenGrid::set(int x, int y, std::string_view ch, std::uint8_t color) {
    if (x < 0 || y < 0 || x >= cols_ || y >= rows_ || ch.empty()) return;
    Cell& c = cells_[std::size_t(y) * std::size_t(cols_) + std::size_t(x)];
    std::size_t n = std::min<std::size_t>(charSize(ch, 0), 4);
    // A control character would move the terminal's cursor: it shows as "?".
    if (n == 1 && static_cast<unsigned char>(ch[0]) < 0x20) ch = "?";
    std::memcpy(c.bytes, ch.data(), n);
    c.size = std::uint8_t(n);
    c.color = color;
}

int ScreenGrid::text(int x, int y, std::string_view s, std::uint8_t color, int width) {
    int written = 0;
    for (std::size_t i = 0; i < s.size() && written < width && x + written < cols_;) {
        std::size_t n = charSize(s, i);
        set(x + written, y, s.substr(i, n), color);
        i += n;
        ++written;
    }
    return written;
}

std::vector<std::string> ScreenGrid::lines() const {
    std::vector<std::string> out;
    for (int y = 0; y < rows_; ++y) {
        std::string l;
        for (int x = 0; x < cols_; ++x) l.append(at(x, y).bytes, at(x, y).size);
        out.push_back(std::move(l));
    }
    return out;
}

int textWidth(std::string_view s) {
    int n = 0;
    for (std::size_t i = 0; i < s.size(); i += charSize(s, i)) ++n;
    return n;
}

const ViewState::Resolved& ViewState::resolve(const sf::Content& content, const std::string& sprite) {
    auto it = looks_.find(sprite);
    if (it != looks_.end()) return it->second;
    Resolved r;
    r.look = content.look(sprite);
    r.full = r.look ? r.look->glyph : std::string();
    r.glyph = firstChar(r.full);
    if (r.glyph.empty() || r.glyph[0] == ' ' || static_cast<unsigned char>(r.glyph[0]) < 0x20) r.glyph = firstChar(sprite);
    if (r.full.empty()) r.full = r.glyph;
    r.color = sgr(r.look ? r.look->color : "white");
    return looks_.emplace(sprite, std::move(r)).first->second;
}

std::vector<ButtonSlot> applicableButtons(sf::Engine& engine, ViewState& state, Panel* panel) {
    Layout l = readScreenLayer(engine, state);
    if (panel) *panel = l.panel;
    return l.buttons;
}

EscapeAction escapeAction(sf::Engine& engine, ViewState& state) {
    Panel panel;
    const std::vector<ButtonSlot> slots = applicableButtons(engine, state, &panel);
    // Whole labels only: "Back to save point" is no way back. The world menu is the way back only
    // from an open panel without a nearer one (the exit screen), never from the board itself.
    for (const char* word : {"back", "close", "resume", "world menu"}) {
        if (!panel.object && word == std::string_view("world menu")) break;
        for (const ButtonSlot& s : slots)
            if (s.number && lower(buttonText(*s.button)) == word) return {s.button, false};
    }
    // A panel with no way back (the lose screen) keeps Esc from the game, whose pause menu would
    // open under it unseen.
    return {nullptr, !panel.object};
}

EscapeAction escapeAction(sf::Engine& engine) {
    // The view's state only caches looks; the decision reads the engine's panels alone.
    ViewState state;
    return escapeAction(engine, state);
}

std::vector<sf::SceneObject*> visibleButtons(sf::Engine& engine) {
    ViewState state;
    std::vector<sf::SceneObject*> out;
    for (const ButtonSlot& s : applicableButtons(engine, state))
        if (s.number) out.push_back(s.button);
    return out;
}

ScreenGrid composeScreen(sf::Engine& engine, ViewState& state, int cols, int rows) {
    ScreenGrid g(std::max(cols, 1), std::max(rows, 1));
    if (cols < 20 || rows < 6) {
        // Nothing of a level fits: say so, in as much of the message as there is room for.
        std::vector<std::string> words = {"Terminal too small: 20 x 6 at least"};
        if (cols < textWidth(words[0])) words = {"Terminal too small:", "20 x 6 at least"};
        for (std::size_t i = 0; i < words.size() && int(i) < rows; ++i)
            g.text(0, int(i), words[i], kAlert, int(i) + 1 == rows ? cols - 1 : cols);
        return g;
    }
    Layout l = readScreenLayer(engine, state);
    // The last column of the last row stays empty: writing there makes some terminals scroll.
    const int lastWidth = cols - 1;

    // The bottom line: a fresh warning, else the keys.
    if (!state.message.empty() && state.now < state.messageUntil)
        g.text(0, rows - 1, state.message, kAlert, lastWidth);
    else
        g.text(0, rows - 1,
               textWidth(kHelpLong) <= lastWidth    ? kHelpLong
               : textWidth(kHelpShort) <= lastWidth ? kHelpShort
                                                    : kHelpShortest,
               kDim, lastWidth);

    std::vector<std::string> items;
    for (const ButtonSlot& s : l.buttons) items.push_back(slotText(s));
    auto colorOf = [&](const std::string& item) { return item.rfind("[-]", 0) == 0 ? kDim : kButton; };

    // The rows between the head-up lines and the key line, and of them the board's.
    int top = 0, boardRows = rows - 1;
    if (hasBoard(engine)) {
        // Head-up line: the scene and the counters; on a narrow screen with rows to spare, two
        // lines rather than counters cut off.
        std::vector<std::string> hudParts = hudItems(engine.activeSceneName(), l.hud);
        std::vector<std::string> hud = flow(hudParts, cols);
        const bool fits = std::all_of(hud.begin(), hud.end(), [&](const std::string& h) { return textWidth(h) <= cols; });
        // (A second line that would leave the scene's name alone on the first gains nothing.)
        if (hud.size() > 1 && (hud.size() > 2 || rows < 12 || !fits || hud[0] == hudParts[0])) {
            std::string one;
            for (const std::string& h : hudParts) one += (one.empty() ? "" : "  ") + h;
            hud = {one};
        }
        top = int(hud.size());
        for (int i = 0; i < top; ++i) g.text(0, i, hud[std::size_t(i)], kHud, cols);
        // While a panel is open its box lists the buttons; their rows stay, empty, so that the
        // board does not move under the box.
        std::vector<std::string> buttonLines = flow(items, cols);
        int maxButtonLines = std::max(0, rows - top - 1 - 3);   // the board keeps three rows at least
        if (int(buttonLines.size()) > maxButtonLines) buttonLines.resize(std::size_t(maxButtonLines));
        boardRows = rows - top - 1 - int(buttonLines.size());
        bool any = false;
        drawBoard(engine, state, g, top, boardRows, any);
        for (std::size_t i = 0; i < buttonLines.size() && !l.panel.object; ++i)
            g.text(0, top + boardRows + int(i), buttonLines[i], kButton, cols);
        if (l.panel.object) {
            std::vector<std::pair<std::string, std::uint8_t>> lines = {{l.panel.title, kAlert}};
            if (int(items.size()) + 1 <= rows - top - 3)
                for (const std::string& it : items) lines.push_back({it, colorOf(it)});
            else
                for (const std::string& f : flow(items, cols - 4)) lines.push_back({f, kButton});
            box(g, lines, top, rows - top - 1);
        }
    } else {
        // A menu: its title and texts, then its buttons one a line, down the middle.
        std::vector<std::pair<std::string, std::uint8_t>> lines;
        // Texts longer than the screen is wide break between words. An open panel (the settings)
        // stands in for the menu's own title.
        auto addTitle = [&](const std::string& t) {
            for (const std::string& w : wrap(t, cols)) lines.push_back({w, kAlert});
        };
        if (l.panel.object) addTitle(l.panel.title);
        else
            for (const std::string& h : l.hud) addTitle(h);
        const int room = rows - 1;
        std::vector<std::pair<std::string, std::uint8_t>> buttonLines;
        if (int(lines.size() + 1 + items.size()) <= room)
            for (const std::string& it : items) buttonLines.push_back({it, colorOf(it)});
        else
            for (const std::string& f : flow(items, cols)) buttonLines.push_back({f, kButton});
        // On a low screen the texts give way to the buttons, the cut marked.
        const int textRoom = std::max(room - int(buttonLines.size()) - 1, 1);
        if (int(lines.size()) > textRoom) {
            lines.resize(std::size_t(textRoom));
            std::string& last = lines.back().first;
            std::size_t cut = 0;
            for (int n = 0; n + 1 < cols && cut < last.size(); ++n) cut += charSize(last, cut);
            last = last.substr(0, cut) + "\u2026";
        }
        lines.push_back({"", kPlain});
        lines.insert(lines.end(), buttonLines.begin(), buttonLines.end());
        int block = 0;
        for (const auto& [t, c] : lines)
            if (c != kAlert) block = std::max(block, textWidth(t));
        block = std::min(block, cols);
        int x0 = (cols - block) / 2;
        int y0 = std::max(0, (room - int(lines.size())) / 3);
        for (std::size_t i = 0; i < lines.size() && y0 + int(i) < room; ++i) {
            const auto& [t, c] = lines[i];
            // Titles are centred; buttons line up under each other.
            bool title = i < lines.size() && c == kAlert;
            int x = title ? std::max(0, (cols - textWidth(t)) / 2) : x0;
            g.text(x, y0 + int(i), t, c, cols - x);
        }
    }

    if (state.confirm) {
        box(g, {{"New game: forget all stars?", kAlert}, {"", kPlain}, {"Y  yes, forget them", kButton},
                {"any other key  no, keep them", kButton}});
    } else if (state.legend) {
        // Over the board and its buttons, leaving the head-up lines and the keys in sight.
        const int height = rows - top - 1;
        std::vector<std::string> entries = legendLines(engine, state, cols, std::max(boardRows, 1));
        std::vector<std::pair<std::string, std::uint8_t>> lines = {{"What is on the board (? closes)", kAlert}};
        if (entries.empty()) lines.push_back({"nothing", kPlain});
        for (const std::string& e : legendColumns(entries, height - 3, cols - 4)) lines.push_back({e, kPlain});
        box(g, lines, top, height);
    }
    return g;
}

std::string renderFrame(sf::Engine& engine, int cols, int rows, bool color) {
    ViewState state;
    ScreenGrid g = composeScreen(engine, state, cols, rows);
    std::string out;
    for (int y = 0; y < g.rows(); ++y) {
        int last = -1;
        for (int x = 0; x < g.cols(); ++x) {
            const Cell& c = g.at(x, y);
            if (color && c.color != last) {
                out += "\x1b[" + std::to_string(c.color) + "m";
                last = c.color;
            }
            out.append(c.bytes, c.size);
        }
        if (color) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

std::string TerminalWriter::update(const ScreenGrid& next, bool color) {
    std::string out;
    int cx = -1, cy = -1, current = -1;
    if (!valid_ || last_.cols() != next.cols() || last_.rows() != next.rows()) {
        out = "\x1b[0m\x1b[H\x1b[2J";
        last_ = ScreenGrid(next.cols(), next.rows());
        cx = cy = 0;
        current = 0;
        valid_ = true;
    }
    for (int y = 0; y < next.rows(); ++y)
        for (int x = 0; x < next.cols(); ++x) {
            const Cell& c = next.at(x, y);
            if (c == last_.at(x, y)) continue;
            if (cx != x || cy != y) out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
            if (color && c.color != current) {
                out += "\x1b[" + std::to_string(c.color) + "m";
                current = c.color;
            }
            out.append(c.bytes, c.size);
            cx = x + 1;
            cy = y;
        }
    if (color && current > 0) out += "\x1b[0m";
    last_ = next;
    return out;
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
    auto simple = [&](KeyEvent::Kind k) { out.push_back({k, "", 0}); };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == 'q' || c == 'Q' || c == 3) {
            simple(KeyEvent::Kind::Quit);
        } else if (c == 26) {
            simple(KeyEvent::Kind::Suspend);   // Ctrl+Z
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
                simple(KeyEvent::Kind::Escape);
            }
        } else if (c == 'w' || c == 'a' || c == 's' || c == 'd') {
            move(c);
        } else if (c == 'W' || c == 'A' || c == 'S' || c == 'D') {
            move(char(c - 'A' + 'a'));
        } else if (c >= '1' && c <= '9') {
            out.push_back({KeyEvent::Kind::Button, "", c - '0'});
        } else if (c == '?') {
            simple(KeyEvent::Kind::Legend);
        } else if (c == 'y' || c == 'Y') {
            simple(KeyEvent::Kind::Yes);
        } else if (c == 'n' || c == 'N') {
            simple(KeyEvent::Kind::No);
        }
    }
    return out;
}

namespace {

// ---- the terminal itself -----------------------------------------------------------------------------
//
// Everything that gives the terminal back is async-signal-safe (write, tcsetattr), so the same
// code runs on a normal way out, from a signal handler and before a stop.

termios gSaved{};
volatile sig_atomic_t gEntered = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gContinued = 0;
volatile sig_atomic_t gQuitSignal = 0;

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;   // the terminal has gone (a hang-up): nothing more to say
        data += n;
        size -= std::size_t(n);
    }
}

void leaveTerminal() {
    if (!gEntered) return;
    gEntered = 0;
    writeAll(kLeave, sizeof kLeave - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved);
}

void enterTerminal() {
    termios raw = gSaved;
    // ISIG off: Ctrl+C and Ctrl+Z come to us as bytes, so quitting and suspending go through the
    // same door that gives the terminal back.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    writeAll(kEnter, sizeof kEnter - 1);
    gEntered = 1;
}

void onCrash(int sig) {
    leaveTerminal();
    signal(sig, SIG_DFL);
    raise(sig);
}
void onQuit(int sig) { gQuitSignal = sig; }
void onResize(int) { gResized = 1; }
void onStop(int);
void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;   // no SA_RESTART: a resize wakes the frame wait at once
    sigaction(sig, &sa, nullptr);
}
void onContinue(int) {
    install(SIGTSTP, onStop);
    gContinued = 1;
}
// Stopped from outside (kill -TSTP): give the terminal back first; the stop itself comes once
// this handler returns, and SIGCONT brings the view back.
void onStop(int) {
    leaveTerminal();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
}

constexpr int kQuitSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

class RawTerminal {
public:
    RawTerminal() {
        ok_ = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetattr(STDIN_FILENO, &gSaved) == 0;
        if (!ok_) return;
        gQuitSignal = 0;
        gResized = 0;
        gContinued = 0;
        for (int s : kQuitSignals) install(s, onQuit);
        for (int s : kCrashSignals) install(s, onCrash);
        install(SIGWINCH, onResize);
        install(SIGCONT, onContinue);
        install(SIGTSTP, onStop);
        enterTerminal();
    }
    ~RawTerminal() {
        if (!ok_) return;
        leaveTerminal();
        for (int s : kCrashSignals) signal(s, SIG_DFL);
        for (int s : {SIGWINCH, SIGCONT, SIGTSTP}) signal(s, SIG_DFL);
        // A quit by signal ends as that signal, once the terminal is given back.
        if (int s = gQuitSignal) {
            signal(s, SIG_DFL);
            raise(s);
        }
        for (int s : kQuitSignals) signal(s, SIG_DFL);
    }
    bool ok() const { return ok_; }
    // Ctrl+Z: the terminal goes back to the shell until the game is resumed.
    void suspend() {
        leaveTerminal();
        signal(SIGTSTP, SIG_DFL);
        raise(SIGTSTP);
        install(SIGTSTP, onStop);
        enterTerminal();
    }
    void resumed() {
        if (!gEntered) enterTerminal();
    }
    static std::pair<int, int> size() {
        winsize w{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) return {w.ws_col, w.ws_row};
        return {80, 24};
    }

private:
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

bool asksBeforePress(const ButtonSlot& s) { return lower(s.label).rfind("new game", 0) == 0; }

}  // namespace

int runTerminal(sf::Engine& engine, const TerminalOptions& options, std::ostream& err) {
    RawTerminal term;
    if (!term.ok()) {
        err << "stonefall play: needs a terminal (use `stonefall run` for scripted play)\n";
        return 2;
    }
    Source source;
    engine.setInputSource(&source);
    ViewState state;
    TerminalWriter writer;
    using clock = std::chrono::steady_clock;
    const auto begin = clock::now();
    auto next = begin;
    const float dt = 1.0f / 30.0f;
    std::size_t warningsSeen = engine.log().warnings().size();
    auto [cols, rows] = RawTerminal::size();
    int code = 0;
    bool quit = false;
    while (!quit && !engine.app().quitRequested && !gQuitSignal) {
        // Wait for a key or the next frame, whichever comes first.
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - clock::now()).count();
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&p, 1, int(std::max<long long>(0, wait)));
        if (gQuitSignal) break;
        if (gContinued) {
            gContinued = 0;
            term.resumed();
            writer.invalidate();
        }
        if (gResized) {
            gResized = 0;
            std::tie(cols, rows) = RawTerminal::size();
            writer.invalidate();
        }
        state.now = std::chrono::duration<double>(clock::now() - begin).count();
        source.now = state.now;
        if (ready > 0) {
            char buf[64];
            ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) break;   // the terminal has gone
            for (const KeyEvent& k : decodeKeys(std::string_view(buf, n > 0 ? std::size_t(n) : 0))) {
                if (k.kind == KeyEvent::Kind::Suspend) {
                    term.suspend();
                    writer.invalidate();
                    continue;
                }
                if (state.confirm) {
                    // Only a yes erases the stars; any other key keeps them.
                    if (k.kind == KeyEvent::Kind::Yes) engine.input().pressButton(state.confirm->name);
                    state.confirm = nullptr;
                    continue;
                }
                if (state.legend) {
                    if (k.kind == KeyEvent::Kind::Quit) quit = true;
                    if (k.kind == KeyEvent::Kind::Legend || k.kind == KeyEvent::Kind::Escape || k.kind == KeyEvent::Kind::Quit)
                        state.legend = false;
                    continue;
                }
                std::vector<ButtonSlot> slots;
                if (k.kind == KeyEvent::Kind::Button) slots = applicableButtons(engine, state);
                switch (k.kind) {
                case KeyEvent::Kind::Quit: quit = true; break;
                case KeyEvent::Kind::Legend: state.legend = true; break;
                case KeyEvent::Kind::Escape: {
                    const EscapeAction esc = escapeAction(engine, state);
                    if (esc.button) engine.input().pressButton(esc.button->name);
                    else if (esc.toGame) source.escapes.push_back("escape");
                    break;
                }
                case KeyEvent::Kind::Move: source.keys.pressed(k.key, source.now); break;
                case KeyEvent::Kind::Button:
                    for (const ButtonSlot& s : slots)
                        if (s.number == k.button) {
                            if (asksBeforePress(s)) state.confirm = s.button;
                            else engine.input().pressButton(s.button->name);
                        }
                    break;
                default: break;
                }
            }
        }
        if (quit) break;
        if (clock::now() >= next) {
            // The game stands still while the legend or a question is open.
            if (!state.legend && !state.confirm) {
                try {
                    engine.step(dt);
                } catch (const sf::SceneDataError& e) {
                    leaveTerminal();
                    err << "stonefall: " << e.what() << '\n';
                    return 1;
                } catch (const std::exception& e) {
                    // Stopped here rather than past main, so the terminal is still given back.
                    leaveTerminal();
                    err << "stonefall: stopped by an error: " << e.what() << '\n';
                    return 1;
                }
            }
            if (engine.log().warnings().size() != warningsSeen) {
                warningsSeen = engine.log().warnings().size();
                if (warningsSeen > 0) {
                    state.message = engine.log().warnings().back();
                    state.messageUntil = state.now + 4.0;
                }
            }
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(dt));
            // Far behind (a stop, a slow frame): start the count again instead of rushing.
            if (clock::now() - next > std::chrono::milliseconds(250)) next = clock::now();
        }
        std::string bytes = writer.update(composeScreen(engine, state, cols, rows), options.color);
        writeAll(bytes.data(), bytes.size());
    }
    return code;
}

}  // namespace stonefall
