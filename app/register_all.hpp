#pragma once
#include "platform/registry.hpp"

namespace stonefall {
// Every behaviour type of the game, from every folder.
void registerAll(sf::Registry& registry);
}
