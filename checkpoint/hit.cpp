#include "checkpoint/hit.hpp"

namespace stonefall {

namespace {

// The burn is running while the player's animator plays (or is about to play) a burn state with
// input held back. Only "OutOzog" gives the input back, so nothing may replace that state.
bool burning(const plrScrpt& hub) {
    if (hub.dead || hub.almove || !hub.anim) return false;
    auto isBurn = [](const std::string& s) { return s == "HimOzog" || s == "Ozog"; };
    const auto& requested = hub.anim->requested();
    return requested ? isBurn(*requested) : isBurn(hub.anim->currentStateName());
}

}  // namespace

const char* deathStateByDirection(const plrScrpt& hub) {
    return hub.r == KeypadDir::Left ? "DieEnemyLeft" : "DieEnemyRight";
}

void killPlayer(plrScrpt& hub, const std::string& deathState, const sf::Link<sf::SceneObject>& losePanel) {
    hub.almove = false;
    hub.dead = true;
    hub.play(deathState);
    // The blink stops with the input, perhaps on one of its invisible frames; the death must be seen.
    if (hub.object().sprite) hub.object().sprite->color.a = 1.0f;
    if (sf::SceneObject* panel = losePanel.get())
        panel->setActive(true);
    else
        hub.engine().warn("a hazard that killed the player has no lose panel");
}

HitResult strikePlayer(plrScrpt& hub, HitForm form, const sf::Link<sf::SceneObject>& losePanel,
                       const std::string& burnState) {
    HitResult result;
    if (form == HitForm::Trap) {
        // The trap takes no life and leaves the blink alone: it kills on any life.
        killPlayer(hub, deathStateByDirection(hub), losePanel);
        result.struck = result.killed = true;
        return result;
    }
    const bool guarded = form == HitForm::Burn || form == HitForm::Enemy || form == HitForm::Blast;
    if (guarded && hub.mig) return result;
    result.struck = true;
    // A dead player keeps his death pose: a later hit takes a life but plays no hit state.
    const bool showHit = !hub.dead;
    hub.mig = true;
    hub.pressedSpaceTime = hub.engine().time();
    hub.life -= 1;
    switch (form) {
    case HitForm::FallingObject:
        // A stone on a burning player must not cut the burn short: only its end gives input back.
        if (showHit && !burning(hub)) hub.play("plrHitStone");
        break;
    case HitForm::Burn:
        if (showHit) hub.play(burnState);
        hub.holdInput(plrScrpt::InputHold::Burn);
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
    hub.releaseInput(plrScrpt::InputHold::Burn);
    if (hub.life < 1) {
        killPlayer(hub, deathStateByDirection(hub), losePanel);
        return true;
    }
    return false;
}

}  // namespace stonefall
