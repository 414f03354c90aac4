#pragma once
#include "platform/engine.hpp"

namespace stonefall {

// The camera's target for a player target `p` on a walker level: inside the side limits, never
// below the lowest row; `z` is the camera's own layer.
constexpr sf::Vec3 cameraWithin(sf::Vec3 p, float z, float minX, float maxX, float minY) {
    const float x = p.x < minX ? minX : p.x > maxX ? maxX : p.x;
    const float y = p.y > minY ? p.y : minY;
    return {x, y, z};
}

}  // namespace stonefall
