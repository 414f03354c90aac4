#pragma once
#include "platform/engine.hpp"

namespace stonefall {

// Scene data of the second hub's levels carries this object with a map table that nothing
// reads; it does nothing.
class ArayScript2csd1 : public sf::BehaviourOf<ArayScript2csd1> {
public:
    static void describe(sf::Describer<ArayScript2csd1>&) {}
};

}  // namespace stonefall
