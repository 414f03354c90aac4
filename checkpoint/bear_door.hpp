#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A door that goes once no more bears (and bats) are alive than its count.
class DoorGrizz : public sf::BehaviourOf<DoorGrizz> {
public:
    int count = 0;   // the number of bears alive at which it opens
    sf::Link<plrScrpt> brd;
    sf::Vec3 pos;

    static void describe(sf::Describer<DoorGrizz>& d);
    void start() override;
    void frame() override;

};

}  // namespace stonefall
