/*
 * Makes the sprite walker managers known to the registry. A level of this design takes a row of
 * constants, a class over the shared template and a line here, without which scene data cannot
 * name it.
 */
#include "builtinmap/sprite_walker.hpp"

namespace stonefall {

void registerSpriteWalkers(sf::Registry& registry) {
    registry.add<Level3telManager>("Level3telManager");
    registry.add<Level41mod>("Level41mod");
    registry.add<Level2ShipsManager>("Level2ShipsManager");
    registry.add<Level2csdm221Manager>("Level2csdm221Manager");
    registry.add<Level2prefManager>("Level2prefManager");
    registry.add<Level13Manager>("Level13Manager");
    registry.add<Level16Manager>("Level16Manager");
    registry.add<Level17Manager>("Level17Manager");
    registry.add<Level3egdlaz2Manager>("Level3egdlaz2Manager");
    registry.add<Level3prefManager>("Level3prefManager");
    registry.add<Level3te2Manager>("Level3te2Manager");
}

}  // namespace stonefall
