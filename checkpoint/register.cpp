/*
 * Ties the checkpoint's behaviour classes to text names in a registry that the caller supplies.
 * Each entry pairs a class, as the template argument, with a string spelled exactly like it. The
 * compiler checks the class but not the string, so a rename in code leaves the registered name as
 * it was. The includes are needed because the class definitions live in those headers.
 */
#include "checkpoint/register.hpp"

#include "checkpoint/animated_stone.hpp"
#include "checkpoint/arena.hpp"
#include "checkpoint/bat.hpp"
#include "checkpoint/bear.hpp"
#include "checkpoint/bear_door.hpp"
#include "checkpoint/box.hpp"
#include "checkpoint/breakable_wall.hpp"
#include "checkpoint/cart.hpp"
#include "checkpoint/chest.hpp"
#include "checkpoint/coloured_diamond.hpp"
#include "checkpoint/door_markers.hpp"
#include "checkpoint/drops.hpp"
#include "checkpoint/explosive_box.hpp"
#include "checkpoint/falling_stone.hpp"
#include "checkpoint/flames.hpp"
#include "checkpoint/heavy_box.hpp"
#include "checkpoint/hub.hpp"
#include "checkpoint/locks.hpp"
#include "checkpoint/mine.hpp"
#include "checkpoint/pressure_plate.hpp"
#include "checkpoint/purple_diamond.hpp"
#include "checkpoint/sliding_spike.hpp"
#include "checkpoint/snake.hpp"
#include "checkpoint/soil.hpp"
#include "checkpoint/teleport.hpp"
#include "checkpoint/water.hpp"
#include "checkpoint/knight.hpp"
#include "checkpoint/spike_trap.hpp"

namespace stonefall {

// Keeps no state of its own, so a second call on the same registry would add every name again.
void registerCheckpoint(sf::Registry& registry) {
    registry.add<plrScrpt>("plrScrpt");
    registry.add<stoneRotate>("stoneRotate");
    registry.add<StoneAnimScript>("StoneAnimScript");
    registry.add<Box2Script>("Box2Script");
    registry.add<TelegaScript>("TelegaScript");
    registry.add<MineScript>("MineScript");
    registry.add<BoxScript>("BoxScript");
    registry.add<BoxTNTscript>("BoxTNTscript");
    registry.add<diamScript>("diamScript");
    registry.add<DiamScriptGreen>("DiamScriptGreen");
    registry.add<DiamScriptOrange>("DiamScriptOrange");
    registry.add<DiamScriptRed>("DiamScriptRed");
    registry.add<GrassScript>("GrassScript");
    registry.add<BreakWallScript>("BreakWallScript");
    registry.add<BreakWallScript2>("BreakWallScript2");
    registry.add<SundScript15>("SundScript15");
    registry.add<SundScriptKey>("SundScriptKey");
    registry.add<DropScript>("DropScript");
    registry.add<dropmanager>("dropmanager");
    registry.add<letMbIchScript>("letMbIchScript");
    registry.add<FlameScript>("FlameScript");
    registry.add<DoorKey>("DoorKey");
    registry.add<DoorSwitch>("DoorSwitch");
    registry.add<DefEveryoneScript>("DefEveryoneScript");
    registry.add<DefDoorScript>("DefDoorScript");
    registry.add<DoorGrizz>("DoorGrizz");
    registry.add<GrizzScript>("GrizzScript");
    registry.add<BatScript>("BatScript");
    registry.add<Dver1>("Dver1");
    registry.add<Dver2>("Dver2");
    registry.add<PlrScrptDefEveryone>("PlrScrptDefEveryone");
    // The concrete spikes are registered, not their shared base SlidingSpike. That template's
    // members are defined in sliding_spike.cpp and instantiated there for these two, so a third
    // kind needs an instantiation there as well as an entry here.
    registry.add<ShipLeft>("ShipLeft");
    registry.add<ShipRight>("ShipRight");
    registry.add<TeleportLeftRight>("TeleportLeftRight");
    registry.add<TeleportRightLeft>("TeleportRightLeft");
    registry.add<WaterScript>("WaterScript");
    registry.add<WaterScript1>("WaterScript1");
    registry.add<szhipScript>("szhipScript");
    registry.add<rbIcharScript>("rbIcharScript");
    // The four snakes share SnakeBody and differ by their kRules. Zmei_7Def and Zmei_8Def are the
    // counted ones: each lowers plrScrpt::zmdefcount when it is removed.
    registry.add<Zmei_7>("Zmei_7");
    registry.add<Zmei_7Def>("Zmei_7Def");
    registry.add<Zmei_8>("Zmei_8");
    registry.add<Zmei_8Def>("Zmei_8Def");
}

}  // namespace stonefall
