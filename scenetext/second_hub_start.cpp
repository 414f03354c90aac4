/*
 * Switches the hub's `almove` off once, when its object starts; without a linked hub it only warns
 * and leaves input alone.
 */
#include "scenetext/second_hub_start.hpp"

#include "scenetext/second_hub.hpp"

namespace stonefall {

void PlayerBegin2csd1::describe(sf::Describer<PlayerBegin2csd1>& d) { d.link("brd", &PlayerBegin2csd1::brd); }

void PlayerBegin2csd1::start() {
    if (Level2Manager* hub = brd.get())
        hub->almove = false;
    else
        engine().warn("PlayerBegin2csd1 on \"" + object().name + "\": no hub linked; input stays as it is");
}

}  // namespace stonefall
