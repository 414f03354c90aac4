#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class Act1LevManager;

// How every hazard of a scene-text level ends the attempt: its lose panel and its own cause
// panel shown, input taken away for good. The board, and a move under way, go on. A hazard
// calls this on every frame it finds the player where it kills, and every call writes `logLine`
// (the hazard's debug line, or nullptr) again: nothing counts or hides the repeats. A missing
// hub or panel is scene data in error: one warning, and the rest of the kill still happens.
void killPlayer(Act1LevManager* hub, const sf::SceneObject& hazard, const sf::Link<sf::SceneObject>& loseMenuUI,
                const sf::Link<sf::SceneObject>& causePanel, const char* logLine = nullptr);

}  // namespace stonefall
