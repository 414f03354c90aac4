#pragma once
#include <string>

#include "checkpoint/hub.hpp"

namespace stonefall {

// The ways a hazard hurts the player. They differ in whether a blinking player is spared,
// which hit state plays, and when and how the player dies.
enum class HitForm {
    FallingObject,    // stones, mines, boxes, the cart landing on him: no guard, "plrHitStone", "DieStone"
    Burn,             // drops and flames: guarded; input stops until the player's animator is in "OutOzog"
    Enemy,            // bears, bats, vertical snakes, sliding spikes: guarded
    EnemyUnguarded,   // the horizontal snakes
    Blast,            // mine and explosive-box blasts: guarded
    Trap,             // the spike trap: no life taken, death at once
};

struct HitResult {
    bool struck = false;   // the strike happened (a guarded form spares a blinking player)
    bool killed = false;   // this strike found fewer than one life and played the death
};

// One strike on the player. `burnState` is the hit state of the burn form ("HimOzog" for a
// drop, "Ozog" for a flame jet). `losePanel` is the hazard's own panel. Hazards go on striking
// a dead player (lives may fall below zero, the death state and panel come again), but no hit
// state replaces his death pose, and a falling object does not replace a burn that is running.
HitResult strikePlayer(plrScrpt& hub, HitForm form, const sf::Link<sf::SceneObject>& losePanel,
                       const std::string& burnState = "HimOzog");

// The burn ends when the player's animator reaches "OutOzog": every drop and flame jet polls this
// each frame. Gives input back and runs the death test; true when it killed.
bool pollBurnEnd(plrScrpt& hub, const sf::Link<sf::SceneObject>& losePanel);

// The death itself: input stops for good, the death state plays, the hazard's panel shows.
void killPlayer(plrScrpt& hub, const std::string& deathState, const sf::Link<sf::SceneObject>& losePanel);

// "DieEnemyLeft" after a step left, "DieEnemyRight" otherwise.
const char* deathStateByDirection(const plrScrpt& hub);

}  // namespace stonefall
