/*
 * Hides and shows the player through his sprite's `enabled` flag alone, together with switching
 * input, and its helpers accept a null object.
 */
#include "scenetext/stand_in.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

void hidePlayerFor(SceneTextHub& hub) {
    hub.almove = false;
    showSprite(hub.player.get(), false);
}

void showPlayerAgain(SceneTextHub& hub) {
    showSprite(hub.player.get(), true);
    hub.enableInput();
}

void showSprite(sf::SceneObject* o, bool on) {
    if (o && o->sprite) o->sprite->enabled = on;
}

sf::Animator* animatorOf(sf::SceneObject* o) { return o && o->animator ? &*o->animator : nullptr; }

}  // namespace stonefall
