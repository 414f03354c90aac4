#pragma once
#include "checkpoint/cells.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// The pause menu of checkpoint and scene-text levels, and the owner of the save-point snapshot.
class PauseScript : public sf::BehaviourOf<PauseScript> {
public:
    static bool GameIsPaused;
    // The save-point snapshot: while `ft` is set every checkpoint level builds from it.
    static bool ft;
    static PlrBoard arraysec2D;
    // Restores from the save point since the last retry or world-menu exit.
    static int checkpoint;

    static void describe(sf::Describer<PauseScript>& d);
};

}  // namespace stonefall
