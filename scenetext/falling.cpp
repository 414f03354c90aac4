#include "scenetext/falling.hpp"

namespace stonefall {

float RollingAngle::halfCell(KeypadDir d) {
    const bool right = d == KeypadDir::Right;
    ka += right ? -0.5f : 0.5f;
    xa = ka * 90.0f;
    return right ? 0.5f : -0.5f;
}

float RollingAngle::firstHalf(KeypadDir d) {
    nap = d;
    return halfCell(d);
}

float RollingAngle::secondHalf() {
    // Left is looked at first; only one of the two can be under way.
    if (nap != KeypadDir::Left && nap != KeypadDir::Right) return 0;
    const float dx = halfCell(nap);
    nap = KeypadDir::None;
    return dx;
}

}  // namespace stonefall
