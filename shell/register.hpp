/*
 * Declares the call that adds the shell's components to a registry.
 */
#pragma once
#include "platform/registry.hpp"

namespace stonefall {
void registerShell(sf::Registry& registry);
}
