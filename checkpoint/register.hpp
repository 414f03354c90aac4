/*
 * Declares the call that fills a registry with the checkpoint's behaviours.
 */
#pragma once
#include "platform/registry.hpp"

namespace stonefall {
void registerCheckpoint(sf::Registry& registry);
}
