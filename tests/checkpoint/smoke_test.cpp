/*
 * Checks that a board reads back as drawn and that input moves the player.
 */
#include <gtest/gtest.h>

#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

TEST(CheckpointFixture, PictureRoundTrips) {
    CheckpointLevel level;
    level.picture = {
        "#####",
        "#...#",
        "#.@.#",
        "#####",
    };
    CheckpointGame g(level);
    EXPECT_EQ(g.picture(0, 0, 5, 4), level.picture);
    g.hold("d");
    g.run(1);
    // Rows run from the top, so [2] is y = 1; one frame already shifts his code a whole cell.
    EXPECT_EQ(g.picture(0, 0, 5, 4)[2], "#..@#");
}
