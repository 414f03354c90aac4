/*
 * Fills a registry with the shell's component types, each under a string spelled like its class,
 * in one call.
 */
#include "shell/register.hpp"

#include "shell/hud_counters.hpp"
#include "shell/level_exit.hpp"
#include "shell/level_select.hpp"
#include "shell/menus.hpp"
#include "shell/pause_menu.hpp"
#include "shell/save_point.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// A new shell component needs its own line here. PauseMenu and StarRecordImages are absent because
// they are template bases; only the classes derived from them are added. Each name is a separate
// literal, so renaming a class leaves its registered name unchanged.
void registerShell(sf::Registry& registry) {
    registry.add<Sw>("Sw");
    registry.add<PauseScript>("PauseScript");
    registry.add<PauseScript1>("PauseScript1");
    registry.add<seivScript>("seivScript");
    registry.add<ExitScript>("ExitScript");
    registry.add<UIManag>("UIManag");
    registry.add<ButonPremain>("ButonPremain");
    registry.add<ButtonIschez>("ButtonIschez");
    registry.add<NewBehaviourScript>("NewBehaviourScript");
    registry.add<ButtonKnz>("ButtonKnz");
    registry.add<ButtonKnzFinal>("ButtonKnzFinal");
    registry.add<ButtonKnzNa4>("ButtonKnzNa4");
    registry.add<ButtonZvevdaScript>("ButtonZvevdaScript");
    registry.add<CheckpointCounter>("CheckpointCounter");
    registry.add<KeyCounter>("KeyCounter");
    registry.add<LifeCounter>("LifeCounter");
    registry.add<FiolDiamCounter>("FiolDiamCounter");
    registry.add<MigScript>("MigScript");
}

}  // namespace stonefall
