#include "checkpoint/register.hpp"

#include "checkpoint/cart.hpp"
#include "checkpoint/falling_stone.hpp"
#include "checkpoint/heavy_box.hpp"
#include "checkpoint/hub.hpp"

namespace stonefall {

void registerCheckpoint(sf::Registry& registry) {
    registry.add<plrScrpt>("plrScrpt");
    registry.add<stoneRotate>("stoneRotate");
    registry.add<Box2Script>("Box2Script");
    registry.add<TelegaScript>("TelegaScript");
}

}  // namespace stonefall
