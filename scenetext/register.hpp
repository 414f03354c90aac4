#pragma once
#include "platform/registry.hpp"

namespace stonefall {

// Every behaviour type of the scene-text levels, by the name scene data uses.
void registerScenetext(sf::Registry& registry);

}  // namespace stonefall
