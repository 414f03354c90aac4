#include "builtinmap/register.hpp"

namespace stonefall {

void registerBuiltinmap(sf::Registry& registry) {
    // The level managers and board objects add themselves here as they come.
    static_cast<void>(registry);
}

}  // namespace stonefall
