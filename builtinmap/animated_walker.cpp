/*
 * Ties each concrete walker manager to the string key it is registered under; a new level's
 * manager needs its own line here to join them.
 */
#include "builtinmap/animated_walker.hpp"

namespace stonefall {

void registerAnimatedWalkers(sf::Registry& registry) {
    registry.add<Level1Manager>("Level1Manager");
    registry.add<Level14Manager>("Level14Manager");
    registry.add<Level2csd2Manager>("Level2csd2Manager");
    registry.add<Level2csdm1Manager>("Level2csdm1Manager");
    registry.add<Level2cdsmManager>("Level2cdsmManager");
    registry.add<Level3lazManager>("Level3lazManager");
    registry.add<Level4Pervuy>("Level4Pervuy");
}

}  // namespace stonefall
