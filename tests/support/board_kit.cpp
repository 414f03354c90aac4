/*
 * Turns a board picture into numeric level text, and reads animator states and engine warnings as
 * plain values that a test can compare.
 */
#include "support/board_kit.hpp"

namespace stonefall::testing {

std::string numericResource(const std::map<char, int>& legend, const std::vector<std::string>& picture, int x0, int y0,
                            int side) {
    std::vector<std::vector<int>> cells(std::size_t(side), std::vector<int>(std::size_t(side), 0));
    forPicture(legend, picture, x0, y0, [&](int x, int y, int n) { cells[std::size_t(x)][std::size_t(y)] = n; });
    std::string text;
    for (int x = 0; x < side; ++x) {
        // Column x becomes one line, with y rising from left to right: side 2 with only (1, 0) set
        // to 5 gives "0,0" and then "5,0".
        for (int y = 0; y < side; ++y) text += (y ? "," : "") + std::to_string(cells[std::size_t(x)][std::size_t(y)]);
        text += '\n';
    }
    return text;
}

std::string requestedState(const sf::Animator* a) { return a && a->requested() ? *a->requested() : std::string(); }

std::string currentState(const sf::Animator* a) { return a ? a->currentStateName() : std::string(); }

int warningsWith(sf::Engine& e, const std::string& part) {
    int n = 0;
    // A warning adds one however often it contains the part.
    for (const auto& w : e.log().warnings()) n += w.find(part) != std::string::npos;
    return n;
}

std::string allWarnings(sf::Engine& e) {
    std::string all;
    for (const auto& w : e.log().warnings()) all += w + "\n";
    return all;
}

}  // namespace stonefall::testing
