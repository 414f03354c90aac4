#pragma once
#include "platform/engine.hpp"

namespace stonefall {

// A save point of a checkpoint level.
class seivScript : public sf::BehaviourOf<seivScript> {
public:
    // The counters saved with the snapshot.
    static int seivFiolCoins;
    static int seivKeys;

    static void describe(sf::Describer<seivScript>& d);
};

}  // namespace stonefall
