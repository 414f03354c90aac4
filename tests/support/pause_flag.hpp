#pragma once
#include "platform/engine.hpp"
#include "shell/pause_menu.hpp"

namespace stonefall::testing {

// The pause flag of the scene's pause menu "PauseMenu", which the scene-text hubs read through
// their `pscrpt` link.
template <class G>
bool& pauseFlag(G& g) {
    return g.e().find("PauseMenu")->template get<PauseScript>()->GameIsPaused;
}

}  // namespace stonefall::testing
