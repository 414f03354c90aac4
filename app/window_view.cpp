#include "app/window_view.hpp"

#include <cstdlib>
#include <stdexcept>

#ifdef STONEFALL_WINDOW

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <cmath>
#include <iostream>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/terminal_view.hpp"
#include "platform/registry.hpp"

namespace stonefall {

namespace {

// A phone held upright shows about this much of the board; the window keeps the proportion.
constexpr int kViewRows = 12;
constexpr int kViewCols = 16;
constexpr double kStep = 1.0 / 60.0;
constexpr int kMostStepsPerCall = 5;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SDL_Color namedColour(const std::string& name) {
    static const std::map<std::string, SDL_Color> colours = {
        {"black", {30, 28, 36, 255}},      {"red", {200, 56, 63, 255}},       {"green", {63, 174, 74, 255}},
        {"yellow", {200, 160, 40, 255}},   {"blue", {58, 123, 213, 255}},     {"magenta", {155, 79, 216, 255}},
        {"cyan", {52, 198, 216, 255}},     {"white", {230, 228, 220, 255}},   {"grey", {107, 100, 112, 255}},
        {"gray", {107, 100, 112, 255}},    {"brightred", {255, 110, 110, 255}}, {"brightgreen", {139, 227, 143, 255}},
        {"brightyellow", {242, 194, 48, 255}}, {"brightblue", {156, 199, 255, 255}},
        {"brightmagenta", {215, 163, 255, 255}}, {"brightcyan", {182, 244, 255, 255}},
        {"brightwhite", {255, 255, 255, 255}}};
    auto it = colours.find(name);
    return it == colours.end() ? SDL_Color{230, 228, 220, 255} : it->second;
}

struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false;   // every pixel fully covered: drawn as a plain copy when not faded
};

// Whether a picture covers every pixel of its square, so that it can be copied without blending.
bool coversEveryPixel(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px, row + std::ptrdiff_t(x) * s->format->BytesPerPixel,
                        std::size_t(s->format->BytesPerPixel));
            if ((px & s->format->Amask) != s->format->Amask) {
                all = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return all;
}

bool drawnOnBoard(const sf::SceneObject& o) {
    return !o.isTemplate() && o.activeInHierarchy() && o.sprite && o.sprite->enabled && !o.sprite->sprite.empty() &&
           o.sprite->color.a > 0 && !o.onScreenLayer();
}

}  // namespace

struct Window::Impl {
    sf::Engine& engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    TTF_Font* font = nullptr;
    TTF_Font* bigFont = nullptr;
    bool audio = false;
    bool closed = false;
    double pending = 0;

    // Pictures are rasterised from their SVG at the cell size in use, so they stay sharp.
    int rasterSize = 0;
    std::unordered_map<std::string, Texture> pictures;
    std::unordered_map<std::string, Texture> texts;
    std::unordered_map<std::string, Mix_Chunk*> clips;
    std::vector<const sf::SceneObject*> order;   // reused every frame, as the three below
    std::vector<SDL_Rect> rects;                   // where each of `order` goes on the screen
    std::vector<unsigned char> covered;            // lattice cells a solid tile will cover
    std::vector<SDL_Rect> fills;

    // Layout of the frame last drawn.
    int cell = 48;
    int offsetX = 0, offsetY = 0;
    float camLeft = 0, camTop = 0;
    struct ButtonBox {
        std::string name;
        SDL_Rect rect;
    };
    std::vector<ButtonBox> buttons;

    // Input for the next step.
    std::vector<std::pair<std::string, bool>> keyEvents;
    bool mouseHeld = false;
    std::string pressedButton;   // the button the mouse went down on
    int mouseX = 0, mouseY = 0;
    struct TouchEvent {
        sf::TouchPhase phase;
        float x, y;
    };
    std::vector<TouchEvent> touches;

    struct Source : sf::InputSource {
        Impl* self = nullptr;
        void feed(int, sf::Input& input) override { self->feed(input); }
    } source;

    explicit Impl(sf::Engine& e) : engine(e) { source.self = this; }

    void feed(sf::Input& input) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        input.screenWidth = w;
        input.screenHeight = h;
        for (auto& [name, down] : keyEvents) {
            if (down) input.keyPress(name);
            else input.keyRelease(name);
        }
        keyEvents.clear();
        for (const TouchEvent& t : touches) input.touchEvent(0, t.phase, t.x, float(h) - t.y);
        touches.clear();
    }

    Texture picture(const std::string& sprite) {
        if (cell != rasterSize) {
            for (auto& [_, t] : pictures)
                if (t.tex) SDL_DestroyTexture(t.tex);
            pictures.clear();
            rasterSize = cell;
        }
        auto it = pictures.find(sprite);
        if (it != pictures.end()) return it->second;
        Texture t;
        auto file = engine.content().dir() / "art" / (sprite + ".svg");
        if (SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb")) {
            if (SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, cell, cell)) {
                t.opaque = coversEveryPixel(s);
                // A solid picture in the window's own format is copied row by row, unconverted.
                SDL_Surface* native = t.opaque ? SDL_ConvertSurfaceFormat(s, SDL_GetWindowPixelFormat(window), 0) : nullptr;
                t.tex = SDL_CreateTextureFromSurface(renderer, native ? native : s);
                if (native) SDL_FreeSurface(native);
                t.w = s->w;
                t.h = s->h;
                SDL_FreeSurface(s);
            }
            SDL_RWclose(rw);
        }
        pictures.emplace(sprite, t);
        return t;
    }

    Texture text(const std::string& s, bool big) {
        std::string key = (big ? "B" : "s") + s;
        auto it = texts.find(key);
        if (it != texts.end()) return it->second;
        if (texts.size() > 512) {   // counters change every few frames: keep the cache bounded
            for (auto& [_, t] : texts) SDL_DestroyTexture(t.tex);
            texts.clear();
        }
        Texture t;
        TTF_Font* f = big ? bigFont : font;
        if (f && !s.empty()) {
            if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{244, 241, 234, 255})) {
                t.tex = SDL_CreateTextureFromSurface(renderer, surf);
                t.w = surf->w;
                t.h = surf->h;
                SDL_FreeSurface(surf);
            }
        }
        texts.emplace(key, t);
        return t;
    }

    void playClip(const std::string& clip) {
        if (!audio || clip.empty() || engine.sound().paused) return;
        auto it = clips.find(clip);
        if (it == clips.end()) {
            auto file = engine.content().dir() / "sounds" / (clip + ".wav");
            it = clips.emplace(clip, Mix_LoadWAV(file.string().c_str())).first;
        }
        if (!it->second) return;
        Mix_VolumeChunk(it->second, int(std::clamp(engine.sound().volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(-1, it->second, 0);
    }

    void layout() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        cell = std::max(8, std::min(w / kViewCols, h / kViewRows));
        offsetX = (w - cell * kViewCols) / 2;
        offsetY = (h - cell * kViewRows) / 2;
        sf::Vec3 centre;
        for (const auto& o : engine.objects())
            if (o->camera && o->activeInHierarchy()) {
                centre = o->position();
                break;
            }
        camLeft = centre.x - kViewCols / 2.0f;
        camTop = centre.y + kViewRows / 2.0f;
    }

    std::pair<int, int> toScreen(float x, float y) const {
        return {offsetX + int(std::lround((x - camLeft) * float(cell))),
                offsetY + int(std::lround((camTop - y) * float(cell)))};
    }

    // What of the board can reach the view, farther first, and where each goes on the screen.
    void collectBoard() {
        order.clear();
        // Only what can reach the view is sorted and drawn: a big board is mostly outside it.
        const float right = camLeft + float(kViewCols), bottom = camTop - float(kViewRows);
        for (const auto& o : engine.objects()) {
            // The cheap tests first: a big board is thousands of tiles, most of them out of view.
            if (!o->sprite) continue;
            const sf::Transform& tr = o->transform;
            const float reach = 0.5f * std::max(std::abs(tr.scale.x), std::abs(tr.scale.y)) + 0.5f;
            if (tr.position.x + reach < camLeft || tr.position.x - reach > right || tr.position.y - reach > camTop ||
                tr.position.y + reach < bottom)
                continue;
            if (!drawnOnBoard(*o)) continue;
            order.push_back(o.get());
        }
        // Farther first, so the nearest z ends on top; ties keep creation order.
        std::stable_sort(order.begin(), order.end(),
                         [](const sf::SceneObject* a, const sf::SceneObject* b) { return a->position().z > b->position().z; });
        rects.clear();
        for (const sf::SceneObject* o : order) {
            const sf::Transform& tr = o->transform;
            float sx = std::abs(tr.scale.x), sy = std::abs(tr.scale.y);
            auto [cx, cy] = toScreen(tr.position.x, tr.position.y);
            rects.push_back(SDL_Rect{cx - int(float(cell) * sx / 2), cy - int(float(cell) * sy / 2), int(float(cell) * sx),
                                     int(float(cell) * sy)});
        }
    }

    // A solid, unturned picture of one cell at full alpha: it hides whatever lay under it.
    bool hidesItsCell(const sf::SceneObject& o, const SDL_Rect& r) {
        const sf::SpriteDisplay& sp = *o.sprite;
        return r.w == cell && r.h == cell && sp.color.a >= 1.0f && o.transform.rotation == 0.0f && picture(sp.sprite).opaque;
    }

    // Clears the screen except the cells a solid tile will cover anyway: on a board with a tile
    // in every cell, clearing the whole window cost a fifth of the frame.
    void clearUncovered() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_SetRenderDrawColor(renderer, 20, 18, 26, 255);
        std::size_t first = 0;
        while (first < order.size() && !hidesItsCell(*order[first], rects[first])) ++first;
        if (first == order.size()) {
            SDL_RenderClear(renderer);
            return;
        }
        // The lattice the tiles sit on, from one of them, starting at or left of the screen's edge.
        const int ox = (rects[first].x % cell + cell) % cell - cell, oy = (rects[first].y % cell + cell) % cell - cell;
        const int cols = (w - ox + cell - 1) / cell, rows = (h - oy + cell - 1) / cell;
        covered.assign(std::size_t(cols) * std::size_t(rows), 0);
        for (std::size_t i = first; i < order.size(); ++i) {
            const SDL_Rect& r = rects[i];
            if ((r.x - ox) % cell || (r.y - oy) % cell || !hidesItsCell(*order[i], r)) continue;
            const int cx = (r.x - ox) / cell, cy = (r.y - oy) / cell;
            if (cx >= 0 && cx < cols && cy >= 0 && cy < rows) covered[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)] = 1;
        }
        fills.clear();
        for (int cy = 0; cy < rows; ++cy)
            for (int cx = 0; cx < cols;) {
                if (covered[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)]) {
                    ++cx;
                    continue;
                }
                const int from = cx;
                while (cx < cols && !covered[std::size_t(cy) * std::size_t(cols) + std::size_t(cx)]) ++cx;
                fills.push_back(SDL_Rect{ox + from * cell, oy + cy * cell, (cx - from) * cell, cell});
            }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        if (!fills.empty()) SDL_RenderFillRects(renderer, fills.data(), int(fills.size()));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void paintBoard() {
        for (std::size_t i = 0; i < order.size(); ++i) {
            const sf::SceneObject* o = order[i];
            const sf::Transform& tr = o->transform;
            const SDL_Rect& r = rects[i];
            if (r.x > offsetX + cell * kViewCols || r.y > offsetY + cell * kViewRows || r.x + r.w < offsetX ||
                r.y + r.h < offsetY)
                continue;
            const sf::SpriteDisplay& sp = *o->sprite;
            auto c = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            Texture t = picture(sp.sprite);
            if (t.tex) {
                SDL_SetTextureColorMod(t.tex, c(sp.color.r), c(sp.color.g), c(sp.color.b));
                SDL_SetTextureAlphaMod(t.tex, c(sp.color.a));
                // Most of a board is solid tiles: copying them instead of blending halves the cost.
                SDL_SetTextureBlendMode(t.tex, t.opaque && sp.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                int flip = SDL_FLIP_NONE;
                if (sp.flipX != (tr.scale.x < 0)) flip |= SDL_FLIP_HORIZONTAL;
                if (tr.scale.y < 0) flip |= SDL_FLIP_VERTICAL;
                // The board turns counter-clockwise for a positive angle; the screen clockwise.
                if (flip == SDL_FLIP_NONE && tr.rotation == 0.0f)
                    SDL_RenderCopy(renderer, t.tex, nullptr, &r);   // the common case, and much cheaper
                else
                    SDL_RenderCopyEx(renderer, t.tex, nullptr, &r, -double(tr.rotation), nullptr, SDL_RendererFlip(flip));
            } else {
                const sf::Look* look = engine.content().look(sp.sprite);
                SDL_Color col = namedColour(look ? look->color : "white");
                SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, c(sp.color.a));
                SDL_RenderFillRect(renderer, &r);
            }
        }
    }

    void drawTextAt(const std::string& s, int x, int y, bool big, bool centred) {
        Texture t = text(s, big);
        if (!t.tex) return;
        SDL_Rect r{centred ? x - t.w / 2 : x, centred ? y - t.h / 2 : y, t.w, t.h};
        SDL_RenderCopy(renderer, t.tex, nullptr, &r);
    }

    void drawScreenLayer() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        // Labels and shown pictures: a bar across the top, as the head-up counters sit.
        int x = 12;
        const int barH = std::max(28, h / 18);
        bool anyLabel = false;
        for (const auto& o : engine.objects()) {
            if (o->button || (!o->sprite && !o->text) || o->isTemplate() || !o->onScreenLayer() || !o->activeInHierarchy())
                continue;
            if (!anyLabel) {
                SDL_SetRenderDrawColor(renderer, 27, 26, 36, 200);
                SDL_Rect bar{0, 0, w, barH};
                SDL_RenderFillRect(renderer, &bar);
                anyLabel = true;
            }
            if (o->sprite && o->sprite->enabled && !o->sprite->sprite.empty() && o->sprite->color.a > 0) {
                Texture t = picture(o->sprite->sprite);
                if (t.tex) {
                    SDL_SetTextureColorMod(t.tex, 255, 255, 255);
                    SDL_SetTextureAlphaMod(t.tex, 255);
                    SDL_SetTextureBlendMode(t.tex, t.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_Rect r{x, 2, barH - 4, barH - 4};
                    SDL_RenderCopy(renderer, t.tex, nullptr, &r);
                    x += barH;
                }
            }
            if (o->text && !o->text->text.empty()) {
                Texture t = text(o->text->text, false);
                if (t.tex) {
                    SDL_Rect r{x, (barH - t.h) / 2, t.w, t.h};
                    SDL_RenderCopy(renderer, t.tex, nullptr, &r);
                    x += t.w + 24;
                }
            }
        }
        // Buttons: a column in the middle where no board is drawn (the menus), else a row along
        // the bottom, so the board stays in view.
        buttons.clear();
        auto list = visibleButtons(engine);
        if (list.empty()) return;
        const bool menu = order.empty();
        const int bw = std::clamp(w / 3, 160, 360), bh = std::max(36, h / 16), gap = bh / 4;
        int perRow = menu ? 1 : std::max(1, (w - gap) / (bw + gap));
        int rows = (int(list.size()) + perRow - 1) / perRow;
        int y0 = menu ? (h - rows * (bh + gap)) / 2 + barH / 2 : h - rows * (bh + gap) - gap;
        for (std::size_t i = 0; i < list.size(); ++i) {
            int row = int(i) / perRow, col = int(i) % perRow;
            int inRow = std::min(perRow, int(list.size()) - row * perRow);
            int rowW = inRow * bw + (inRow - 1) * gap;
            SDL_Rect r{(w - rowW) / 2 + col * (bw + gap), y0 + row * (bh + gap), bw, bh};
            const sf::SceneObject* b = list[i];
            bool on = b->button->interactable;
            bool hover = on && mouseX >= r.x && mouseX < r.x + r.w && mouseY >= r.y && mouseY < r.y + r.h;
            bool pressed = hover && mouseHeld && pressedButton == b->name;
            SDL_Color fill = !on ? SDL_Color{70, 66, 78, 230} : pressed ? SDL_Color{30, 90, 150, 240}
                           : hover ? SDL_Color{70, 140, 220, 240} : SDL_Color{52, 110, 190, 230};
            SDL_SetRenderDrawColor(renderer, fill.r, fill.g, fill.b, fill.a);
            SDL_RenderFillRect(renderer, &r);
            SDL_SetRenderDrawColor(renderer, 27, 26, 36, 255);
            SDL_RenderDrawRect(renderer, &r);
            std::string label = b->text && !b->text->text.empty() ? b->text->text : b->name;
            drawTextAt(label, r.x + r.w / 2, r.y + r.h / 2 + (pressed ? 2 : 0), false, true);
            buttons.push_back({b->name, r});
        }
    }

    void render() {
        layout();
        collectBoard();
        clearUncovered();
        paintBoard();
        drawScreenLayer();
    }

    const ButtonBox* buttonAt(int x, int y) const {
        for (const auto& b : buttons)
            if (x >= b.rect.x && x < b.rect.x + b.rect.w && y >= b.rect.y && y < b.rect.y + b.rect.h) return &b;
        return nullptr;
    }

    void mouseDown(int x, int y) {
        mouseHeld = true;
        mouseX = x;
        mouseY = y;
        const ButtonBox* b = buttonAt(x, y);
        pressedButton = b ? b->name : std::string();
        if (!b) touches.push_back({sf::TouchPhase::Began, float(x), float(y)});
    }
    void mouseMove(int x, int y) {
        mouseX = x;
        mouseY = y;
        if (!mouseHeld || !pressedButton.empty()) return;
        if (!touches.empty() && touches.back().phase == sf::TouchPhase::Moved) touches.back() = {sf::TouchPhase::Moved, float(x), float(y)};
        else touches.push_back({sf::TouchPhase::Moved, float(x), float(y)});
    }
    void mouseUp(int x, int y) {
        mouseX = x;
        mouseY = y;
        if (!mouseHeld) return;
        mouseHeld = false;
        if (!pressedButton.empty()) {
            const ButtonBox* b = buttonAt(x, y);
            // A press counts where it is let go over the button it began on, as on a phone.
            if (b && b->name == pressedButton) engine.input().pressButton(b->name);
            pressedButton.clear();
            return;
        }
        touches.push_back({sf::TouchPhase::Ended, float(x), float(y)});
    }

    static const char* gameKey(SDL_Keycode k) {
        switch (k) {
        case SDLK_w: case SDLK_UP: return "w";
        case SDLK_a: case SDLK_LEFT: return "a";
        case SDLK_s: case SDLK_DOWN: return "s";
        case SDLK_d: case SDLK_RIGHT: return "d";
        default: return nullptr;
        }
    }

    // Esc as the terminal takes it: an open panel's way back is pressed (Back, Close, Resume; on
    // the exit screen, World menu); only on the board does the game get it (a level opens its
    // pause menu); a panel with no way back (the lose screen) keeps it, or the pause menu would
    // open unseen under it.
    void escape() {
        const EscapeAction esc = escapeAction(engine);
        if (esc.button) {
            engine.input().pressButton(esc.button->name);
        } else if (esc.toGame) {
            // A press, not a hold: the pause menu toggles once per press.
            keyEvents.emplace_back("escape", true);
            keyEvents.emplace_back("escape", false);
        }
    }

    bool pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: closed = true; break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                } else if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    closed = true;
                } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                    escape();
                } else if (const char* k = gameKey(e.key.keysym.sym)) {
                    keyEvents.emplace_back(k, true);
                }
                break;
            case SDL_KEYUP:
                if (const char* k = gameKey(e.key.keysym.sym)) keyEvents.emplace_back(k, false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) mouseDown(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION: mouseMove(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) mouseUp(e.button.x, e.button.y);
                break;
            default: break;
            }
        }
        return !closed && !engine.app().quitRequested;
    }

    ~Impl() {
        engine.sound().output = nullptr;
        engine.setInputSource(nullptr);
        for (auto& [_, t] : pictures)
            if (t.tex) SDL_DestroyTexture(t.tex);
        for (auto& [_, t] : texts)
            if (t.tex) SDL_DestroyTexture(t.tex);
        for (auto& [_, c] : clips)
            if (c) Mix_FreeChunk(c);
        if (audio) Mix_CloseAudio();
        if (font) TTF_CloseFont(font);
        if (bigFont) TTF_CloseFont(bigFont);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

bool windowBuilt() { return true; }

bool windowPossible() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

Window::Window(sf::Engine& engine, const WindowOptions& options) : impl_(std::make_unique<Impl>(engine)) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    IMG_Init(0);
    if (TTF_Init() != 0) throw std::runtime_error(std::string("no font renderer: ") + TTF_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window = SDL_CreateWindow("stonefall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (!impl_->window) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    // A renderer named in SDL_RENDER_DRIVER is taken as it is (asking for an accelerated one would
    // pass over "software" and pick a GL emulated on the processor, much dearer).
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // The software renderer's frames go to the display as they are; letting SDL hand them to
    // a GL emulated on the processor costs three times the drawing itself.
    if (named && std::string_view(named) == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1,
                                         named && *named ? 0 : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->renderer) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
    impl_->font = TTF_OpenFont(kFont, 20);
    impl_->bigFont = TTF_OpenFont(kFont, 36);
    if (!impl_->font) std::cerr << "stonefall: no font at " << kFont << " (install fonts-dejavu-core): labels are not drawn\n";
    // No sound device is no error: the game runs silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512) == 0) {
        impl_->audio = true;
        Mix_AllocateChannels(16);
    }
    Impl* self = impl_.get();
    engine.sound().output = [self](const std::string& clip) { self->playClip(clip); };
    engine.setInputSource(&impl_->source);
    impl_->layout();
}

Window::~Window() = default;

bool Window::pump() { return impl_->pump(); }

void Window::stepOnce() { impl_->engine.step(float(kStep)); }

void Window::advance(double seconds) {
    impl_->pending += seconds;
    int steps = 0;
    while (impl_->pending >= kStep && steps < kMostStepsPerCall) {
        stepOnce();
        impl_->pending -= kStep;
        ++steps;
    }
    if (steps == kMostStepsPerCall) impl_->pending = 0;
}

void Window::draw() {
    impl_->render();
    SDL_RenderPresent(impl_->renderer);
}

bool Window::savePng(const std::filesystem::path& file) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    impl_->render();   // what was presented is gone on some renderers: draw it again to read it
    bool ok = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

Window::Rgb Window::pixel(int x, int y) {
    Uint8 px[4] = {};
    SDL_Rect r{x, y, 1, 1};
    impl_->render();
    SDL_RenderReadPixels(impl_->renderer, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    return {px[0], px[1], px[2]};
}

std::pair<int, int> Window::toScreen(float x, float y) const { return impl_->toScreen(x, y); }

std::optional<std::pair<int, int>> Window::buttonCentre(const std::string& name) {
    for (const auto& b : impl_->buttons)
        if (b.name == name) return std::pair{b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2};
    return std::nullopt;
}

void Window::mouseDown(int x, int y) { impl_->mouseDown(x, y); }
void Window::mouseMove(int x, int y) { impl_->mouseMove(x, y); }
void Window::mouseUp(int x, int y) { impl_->mouseUp(x, y); }
void Window::key(const std::string& name, bool down) { impl_->keyEvents.emplace_back(name, down); }

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

int runWindow(sf::Engine& engine, const WindowOptions& options, std::ostream& err) {
    try {
        Window window(engine, options);
        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        while (window.pump()) {
            auto now = clock::now();
            window.advance(std::chrono::duration<double>(now - last).count());
            last = now;
            window.draw();
            // Vsync paces the loop where the renderer has it; this keeps a software one near 60.
            std::this_thread::sleep_until(now + std::chrono::microseconds(4000));
        }
        return 0;
    } catch (const sf::SceneDataError& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "stonefall: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace stonefall

#else  // built without SDL2

namespace stonefall {

struct Window::Impl {};
bool windowBuilt() { return false; }
bool windowPossible() { return false; }
Window::Window(sf::Engine&, const WindowOptions&) { throw std::runtime_error("this build has no window (SDL2 was not found)"); }
Window::~Window() = default;
bool Window::pump() { return false; }
void Window::advance(double) {}
void Window::stepOnce() {}
void Window::draw() {}
bool Window::savePng(const std::filesystem::path&) { return false; }
Window::Rgb Window::pixel(int, int) { return {}; }
std::pair<int, int> Window::toScreen(float, float) const { return {0, 0}; }
std::optional<std::pair<int, int>> Window::buttonCentre(const std::string&) { return std::nullopt; }
void Window::mouseDown(int, int) {}
void Window::mouseMove(int, int) {}
void Window::mouseUp(int, int) {}
void Window::key(const std::string&, bool) {}
int Window::width() const { return 0; }
int Window::height() const { return 0; }
int runWindow(sf::Engine&, const WindowOptions&, std::ostream& err) {
    err << "stonefall: this build has no window (SDL2 was not found); use --terminal\n";
    return 1;
}

}  // namespace stonefall

#endif
