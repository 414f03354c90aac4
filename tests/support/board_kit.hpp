#pragma once
// The shared kit of the board tests, whatever the engine: board pictures read and painted by a
// legend, counts of codes, the move parameters and states the player's animator holds, keys
// held and released, and frames run until something has settled. Each engine's fixture keeps
// its own legend (the checkpoint, scene-text, second-hub and built-in-map ones).
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.hpp"

namespace stonefall::testing {

// Calls `f(x, y, code)` for every character of `picture` (top row first, its bottom-left cell
// at (x0, y0)); characters in `skip` are left out. A character the legend lacks is an error.
template <class Code, class F>
void forPicture(const std::map<char, Code>& legend, const std::vector<std::string>& picture, int x0, int y0, F f,
                const std::string& skip = "") {
    const int h = int(picture.size());
    for (int row = 0; row < h; ++row) {
        const std::string& line = picture[std::size_t(row)];
        for (int i = 0; i < int(line.size()); ++i) {
            const char ch = line[std::size_t(i)];
            if (skip.find(ch) != std::string::npos) continue;
            auto it = legend.find(ch);
            if (it == legend.end()) throw std::invalid_argument(std::string("no legend for '") + ch + "'");
            f(x0 + i, y0 + h - 1 - row, it->second);
        }
    }
}

// The picture of a w x h window whose bottom-left cell is (x0, y0), top row first, through
// `at(x, y)`; a code the legend has no character for shows as '?'. Where two characters share
// a code, the first in the legend's order stands for it.
template <class Code, class At>
std::vector<std::string> boardPicture(const std::map<char, Code>& legend, At at, int x0, int y0, int w, int h) {
    std::map<Code, char> back;
    for (const auto& [ch, c] : legend) back.emplace(c, ch);
    std::vector<std::string> out;
    for (int y = y0 + h - 1; y >= y0; --y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            auto it = back.find(at(x, y));
            row += it == back.end() ? '?' : it->second;
        }
        out.push_back(row);
    }
    return out;
}

// How many cells of the w x h window at (x0, y0) hold `code`, through `at(x, y)`.
template <class Code, class At>
int countCodes(At at, Code code, int x0, int y0, int w, int h) {
    int n = 0;
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) n += at(x, y) == code;
    return n;
}

// A numeric level resource of `side` lines of `side` items, column by column: the picture's
// numbers by the legend, "0" elsewhere.
std::string numericResource(const std::map<char, int>& legend, const std::vector<std::string>& picture, int x0, int y0,
                            int side);

// The one true parameter of `names` on the animator: "" when none (or no animator), "many"
// when several.
template <class Names>
std::string oneTrueParam(const sf::Animator* a, const Names& names) {
    std::string found;
    for (const char* name : names) {
        if (!a || !a->getBool(name)) continue;
        if (!found.empty()) return "many";
        found = name;
    }
    return found;
}

// Every true parameter of `names`, in their order, separated by spaces.
template <class Names>
std::string trueParams(const sf::Animator* a, const Names& names) {
    std::string all;
    for (const char* name : names)
        if (a && a->getBool(name)) all += std::string(all.empty() ? "" : " ") + name;
    return all;
}

// The state last asked of the animator this frame ("" when none), and the state it shows.
std::string requestedState(const sf::Animator* a);
std::string currentState(const sf::Animator* a);

// Keys as the input script holds them: down from the next frame until released.
inline void hold(sf::Engine& e, const std::string& key) { e.input().keyPress(key); }
inline void release(sf::Engine& e, const std::string& key) { e.input().keyRelease(key); }

// Runs `step()` until `done()` holds, at most `limit` times; how many steps it ran.
template <class Done, class Step>
int settle(Done done, Step step, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return i;
        step();
    }
    return limit;
}

// Warnings that contain `part`; all warnings, one a line.
int warningsWith(sf::Engine& e, const std::string& part);
std::string allWarnings(sf::Engine& e);

}  // namespace stonefall::testing
