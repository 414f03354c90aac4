#include "support/walker_fixture.hpp"

namespace stonefall::testing::walker {

// Board picture characters, one cell each.
const std::map<char, MapCell>& legend() { return mapLegend(); }

}  // namespace stonefall::testing::walker
