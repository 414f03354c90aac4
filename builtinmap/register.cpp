#include "builtinmap/register.hpp"

#include "builtinmap/animated_walker.hpp"

namespace stonefall {

void registerBuiltinmap(sf::Registry& registry) {
    // The level managers and board objects add themselves here as they come.
    static_cast<void>(registry);
    registerAnimatedWalkers(registry);
}

}  // namespace stonefall
