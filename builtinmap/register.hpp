#pragma once
#include "platform/registry.hpp"

namespace stonefall {

// Every behaviour type of the built-in-map levels, by the name scene data uses.
void registerBuiltinmap(sf::Registry& registry);

}  // namespace stonefall
