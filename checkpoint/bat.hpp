#pragma once
#include "checkpoint/bear.hpp"

namespace stonefall {

// The bat: placed by hand and not counted at load, yet its death counts like a bear's. It is the
// bear turned upside down: it rises where the bear falls, never climbs, never idles, and a
// stone above kills it even on the wing.
class BatScript : public WalkingEnemyOf<BatScript> {
public:
    static const EnemyRules kRules;
    static void describe(sf::Describer<BatScript>& d);
    void start() override;
    void frame() override;
};

}  // namespace stonefall
