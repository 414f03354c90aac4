#include "checkpoint/hit.hpp"

namespace stonefall {

const char* deathStateByDirection(const plrScrpt& hub) {
    return hub.r == KeypadDir::Left ? "DieEnemyLeft" : "DieEnemyRight";
}

void killPlayer(plrScrpt& hub, const std::string& deathState, const sf::Link<sf::SceneObject>& losePanel) {
    hub.almove = false;
    hub.dead = true;
    hub.play(deathState);
    if (sf::SceneObject* panel = losePanel.get())
        panel->setActive(true);
    else
        hub.engine().warn("a hazard that killed the player has no lose panel");
}

HitResult strikePlayer(plrScrpt& hub, HitForm form, const sf::Link<sf::SceneObject>& losePanel,
                       const std::string& burnState) {
    HitResult result;
    if (form == HitForm::Trap) {
        killPlayer(hub, deathStateByDirection(hub), losePanel);
        result.struck = result.killed = true;
        return result;
    }
    const bool guarded = form == HitForm::Burn || form == HitForm::Enemy || form == HitForm::Blast;
    if (guarded && hub.mig) return result;
    result.struck = true;
    hub.mig = true;
    hub.pressedSpaceTime = hub.engine().time();
    hub.life -= 1;
    switch (form) {
    case HitForm::FallingObject: hub.play("plrHitStone"); break;
    case HitForm::Burn:
        hub.play(burnState);
        hub.almove = false;
        return result;   // the death test waits for the end of the burn
    default: break;
    }
    if (hub.life < 1) {
        killPlayer(hub, form == HitForm::FallingObject ? "DieStone" : deathStateByDirection(hub), losePanel);
        result.killed = true;
    }
    return result;
}

bool pollBurnEnd(plrScrpt& hub, const sf::Link<sf::SceneObject>& losePanel) {
    if (!hub.anim || !hub.anim->isName("OutOzog")) return false;
    hub.enableInput();
    if (hub.life < 1) {
        killPlayer(hub, deathStateByDirection(hub), losePanel);
        return true;
    }
    return false;
}

}  // namespace stonefall
