#pragma once
#include <cstdint>

namespace stonefall {

// The direction code shared by the swipe detector, the hubs' last move and the player's facing.
enum class KeypadDir : std::int32_t { None = 0, Down = 2, Left = 4, Right = 6, Up = 8 };

}  // namespace stonefall
