#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class SceneTextHub;

// A figure that plays in the player's place (a chest opening round him, a key turned in a lock,
// the walk-in at the level's start, a lever pulled): the player is hidden and his input off
// while it plays, and he shows again and gets his input back (unless he has died) once it is
// done.
void hidePlayerFor(SceneTextHub& hub);
void showPlayerAgain(SceneTextHub& hub);

// Shows or hides an object's sprite; nothing without an object or a sprite.
void showSprite(sf::SceneObject* o, bool on);
// The object's animator; nullptr without an object or an animator.
sf::Animator* animatorOf(sf::SceneObject* o);

}  // namespace stonefall
