/*
 * Turns pictures into the second hub's numeric resource text, with one table giving each character
 * its number.
 */
#include "support/second_hub_fixture.hpp"

namespace stonefall::testing::second_hub {

const std::map<char, int>& legend() {
    static const std::map<char, int> l = {{'.', 0},  {'#', 1},  {'x', 9},  {'@', 3},  {'w', 8},   {'d', 10},
                                          {'c', 16}, {'B', 2},  {'S', 4},  {'M', 5},  {'h', 110}, {'~', 82},
                                          {'|', 92}, {'-', 94}, {'=', 96}, {'g', 81}, {'e', 17},  {'p', 66},
                                          {'L', 88}, {'G', 501}};
    return l;
}

std::string resourceOf(const std::vector<std::string>& picture, int x0, int y0) {
    return numericResource(legend(), picture, x0, y0, kSide);
}

// In a three-row picture the player is the fourth character of the middle row: 3 + 3 = 6 and 29 +
// 1 = 30.
std::string pocketAroundStart(const std::vector<std::string>& picture) { return resourceOf(picture, 3, 29); }

}  // namespace stonefall::testing::second_hub
