#pragma once
#include "platform/registry.hpp"

namespace stonefall {
// A walker for the engine's sample scene: the smallest thing that shows input, glide, timing
// and the views working before any level engine is loaded.
void registerSample(sf::Registry& registry);
}
