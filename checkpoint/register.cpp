#include "checkpoint/register.hpp"

#include "checkpoint/hub.hpp"

namespace stonefall {

void registerCheckpoint(sf::Registry& registry) {
    registry.add<plrScrpt>("plrScrpt");
}

}  // namespace stonefall
