/*
 * Gathers the behaviour types of the built-in-map levels into one registry. The walker families
 * and the pickups are handed on to register functions of their own, while the other types are
 * added here directly, each under a string equal to its class name.
 */
#include "builtinmap/register.hpp"

#include "builtinmap/animated_walker.hpp"
#include "builtinmap/box_stone_walker.hpp"
#include "builtinmap/boxes.hpp"
#include "builtinmap/breakable_walls.hpp"
#include "builtinmap/half_step_walker.hpp"
#include "builtinmap/laser_emitter.hpp"
#include "builtinmap/lever_gate.hpp"
#include "builtinmap/mine.hpp"
#include "builtinmap/pickups.hpp"
#include "builtinmap/prototype.hpp"
#include "builtinmap/sprite_walker.hpp"
#include "builtinmap/stones.hpp"
#include "builtinmap/vertical_snake.hpp"

namespace stonefall {

// Scene data finds a type by its string, so a renamed class must keep the old one. A new stone
// needs a line here and an explicit instantiation in stones.cpp as well.
void registerBuiltinmap(sf::Registry& registry) {
    registerAnimatedWalkers(registry);
    registerSpriteWalkers(registry);
    registerBoxStoneWalkers(registry);
    registerHalfStepWalkers(registry);
    registry.add<Stone2csdmines>("Stone2csdmines");
    registry.add<Stone2csdmines1>("Stone2csdmines1");
    registry.add<Stone2csd2>("Stone2csd2");
    registry.add<Stone14>("Stone14");
    registry.add<Stone>("Stone");
    registry.add<MinecsdmScript>("MinecsdmScript");
    registry.add<Boxcdsm>("Boxcdsm");
    registry.add<BoxLaz>("BoxLaz");
    registerPickups(registry);
    registry.add<BreakWall2csd2>("BreakWall2csd2");
    registry.add<BreakWallcsd2mines1>("BreakWallcsd2mines1");
    registry.add<SamlazScript>("SamlazScript");
    registry.add<SWDaugter2>("SWDaugter2");
    registry.add<NewBehaviourScript1>("NewBehaviourScript1");
    registry.add<Actor>("Actor");
    registry.add<SnakeVer5>("SnakeVer5");
}

}  // namespace stonefall
