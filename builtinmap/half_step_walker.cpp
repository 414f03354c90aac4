/*
 * Enters Level15Manager, Level3lazmManager and Level12Manager in the given registry, each under
 * its class name.
 */
#include "builtinmap/half_step_walker.hpp"

namespace stonefall {

void registerHalfStepWalkers(sf::Registry& registry) {
    registry.add<Level15Manager>("Level15Manager");
    registry.add<Level3lazmManager>("Level3lazmManager");
    registry.add<Level12Manager>("Level12Manager");
}

}  // namespace stonefall
