/*
 * Turns a hazard's hit into the end of the attempt by showing two panels and then changing the
 * hub's dead and almove. A null hub stops it before anything is shown, while a missing panel only
 * costs a warning.
 */
#include "scenetext/kill.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

void killPlayer(Act1LevManager* hub, const sf::SceneObject& hazard, const sf::Link<sf::SceneObject>& loseMenuUI,
                const sf::Link<sf::SceneObject>& causePanel, const char* logLine) {
    // Taken from the hazard, because hub may still be null here.
    sf::Engine& e = hazard.engine();
    if (!hub) {
        e.warn("\"" + hazard.name + "\" kills with no hub linked; nothing stops the player");
        return;
    }
    if (sf::SceneObject* p = loseMenuUI.get())
        p->setActive(true);
    else
        hub->warnOnce("loseMenuUI " + hazard.name, "\"" + hazard.name + "\" has no lose panel linked");
    if (sf::SceneObject* p = causePanel.get())
        p->setActive(true);
    else
        hub->warnOnce("cause " + hazard.name, "\"" + hazard.name + "\" has no cause panel linked");
    hub->dead = true;
    hub->almove = false;
    if (logLine) e.log().line(logLine);
}

}  // namespace stonefall
