/*
 * Registers two manager types that share one template and one cave.
 */
#include "builtinmap/box_stone_walker.hpp"

namespace stonefall {

void registerBoxStoneWalkers(sf::Registry& registry) {
    registry.add<Level3Manager>("Level3Manager");
    registry.add<Level4Manager>("Level4Manager");
}

}  // namespace stonefall
