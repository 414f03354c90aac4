#include "app/register_all.hpp"

#include "app/sample.hpp"

namespace stonefall {

void registerAll(sf::Registry& registry) {
    registerSample(registry);
}

}  // namespace stonefall
