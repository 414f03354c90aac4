/*
 * Carries out what the menu buttons ask for: loading scenes, clearing the progress store, playing
 * the click sound and showing a panel. On the title screen a press plays an animation and
 * schedules a delayed step through invoke, with isInvoking keeping a second copy of that step from
 * being queued. The steps that open "PreMain" don't load it themselves: they set `fen` on the
 * linked UIManag and then call its PreMain, which does nothing while the flag is off. A missing
 * animator, sound source or link ends in a warning rather than a null access.
 */
#include "shell/menus.hpp"

namespace stonefall {

namespace {

// The press animation is only a look: a button without an animator warns and still does its job.
void playPressAnimation(sf::Behaviour& b) {
    if (b.object().animator)
        b.object().animator->play("playbut");
    else
        b.engine().warn("button \"" + b.object().name + "\" has no animator for \"playbut\"");
}

}  // namespace

// ---- UIManag ----------------------------------------------------------------------------------

template <std::size_t... I>
void UIManag::describeLevels(sf::Describer<UIManag>& d, std::index_sequence<I...>) {
    (d.op(kLevelScenes[I].text, &UIManag::openLevel<kLevelScenes[I]>), ...);
}

void UIManag::describe(sf::Describer<UIManag>& d) {
    d.field("aud", &UIManag::aud).field("fen", &UIManag::fen);
    d.op("playclicksound", &UIManag::playclicksound)
        .op("mutesound", &UIManag::mutesound)
        .op("resetAll", &UIManag::resetAll)
        .op("Quit", &UIManag::Quit)
        .op("PreMain", &UIManag::PreMain)
        .op("Privacy", &UIManag::Privacy)
        .op("menu", &UIManag::menu)
        .op("angkor", &UIManag::angkor)
        .op("angkor1", &UIManag::angkor1)
        .op("angkor2", &UIManag::angkor2)
        .op("angkor3", &UIManag::angkor3)
        .op("castle", &UIManag::castle)
        .op("egypt", &UIManag::egypt)
        .op("zima", &UIManag::zima);
    // The fold adds one operation per entry of kLevelScenes: entry 0 registers "azt1" bound to
    // openLevel<"azt1">, which loads scene "azt1". A new level button therefore needs only a new
    // entry in that table.
    describeLevels(d, std::make_index_sequence<kLevelScenes.size()>());
}

// Looks up the sound source once. Until this has run `maudio` is null, and playclicksound only
// warns.
void UIManag::start() {
    maudio = object().sound ? &*object().sound : nullptr;
}

void UIManag::playclicksound() {
    if (!maudio) {
        engine().warn("UIManag on \"" + object().name + "\" has no sound source; no click sound");
        return;
    }
    maudio->playOneShot(aud);
}

// Sets the volume of the whole engine, not of this object's source, and only on Android. It is no
// toggle: a second call leaves the volume at 0.
void UIManag::mutesound() {
    if (engine().platform() == "Android") engine().sound().volume = 0;
}

// Deletes every stored key, the star records among them, so the level menus find no record the
// next time they load.
void UIManag::resetAll() { engine().prefs().deleteAll(); }
void UIManag::Quit() { engine().quit(); }

// Returns silently while `fen` is false. Nothing here clears the flag, so once set it stays set
// for this component.
void UIManag::PreMain() {
    if (fen) engine().loadScene("PreMain");
}

// Operation and scene names often differ: "zima" loads "prewd". The same pairs stand in
// kSceneOperations, so a change here must be made there too.
void UIManag::Privacy() { engine().loadScene("Privacy"); }
void UIManag::menu() { engine().loadScene("Main"); }
void UIManag::angkor() { engine().loadScene("preang"); }
void UIManag::angkor1() { engine().loadScene("preang1"); }
void UIManag::angkor2() { engine().loadScene("preang2"); }
void UIManag::angkor3() { engine().loadScene("preang3"); }
void UIManag::castle() { engine().loadScene("precsd"); }
void UIManag::egypt() { engine().loadScene("preeg"); }
void UIManag::zima() { engine().loadScene("prewd"); }

// ---- ButonPremain -------------------------------------------------------------------------------

void ButonPremain::describe(sf::Describer<ButonPremain>& d) {
    d.link("btn", &ButonPremain::btn).link("uimanager", &ButonPremain::uimanager);
}

void ButonPremain::start() {
    sf::SceneObject* target = btn.get();
    if (!target || !target->button) {
        engine().warn("ButonPremain on \"" + object().name + "\": btn is not a button; the start button does nothing");
        return;
    }
    // The listener may outlive this component (the button can sit on another object), so it
    // reaches it through a handle that reads as empty once the object is gone.
    sf::Link<ButonPremain> self(&object());
    target->button->addListener([self] {
        if (ButonPremain* b = self.get()) b->TaskOnClick();
    });
}

void ButonPremain::TaskOnClick() {
    // A tap at 0 s schedules polodj for 0.4 s; another at 0.2 s replays the animation but neither
    // postpones nor repeats the start.
    playPressAnimation(*this);
    // One pending start is enough: a second tap during the animation opens the same scene.
    if (!isInvoking(&ButonPremain::polodj)) invoke(&ButonPremain::polodj, 0.4f);
}

void ButonPremain::polodj() {
    if (!uimanager) {
        engine().warn("ButonPremain on \"" + object().name + "\" has no uimanager link");
        return;
    }
    // The flag must be set before the call, or PreMain returns without loading anything.
    uimanager->fen = true;
    uimanager->PreMain();
}

// ---- ButtonIschez -------------------------------------------------------------------------------

void ButtonIschez::describe(sf::Describer<ButtonIschez>& d) {
    d.link("uimanager", &ButtonIschez::uimanager).link("panelSprs", &ButtonIschez::panelSprs);
    // The delayed steps are registered beside the press operations, so a button bound straight to
    // "poloj" or "priv" acts at once, with no animation or delay.
    d.op("playbutandanim", &ButtonIschez::playbutandanim)
        .op("poloj", &ButtonIschez::poloj)
        .op("playbutandpriv", &ButtonIschez::playbutandpriv)
        .op("priv", &ButtonIschez::priv)
        .op("playbutandquit", &ButtonIschez::playbutandquit)
        .op("quitpoloj", &ButtonIschez::quitpoloj)
        .op("psprsOpen", &ButtonIschez::psprsOpen)
        .op("psprsClose", &ButtonIschez::psprsClose)
        .op("newGam", &ButtonIschez::newGam);
}

void ButtonIschez::playbutandanim() {
    playPressAnimation(*this);
    // The check covers this step alone: a pending priv or quitpoloj does not hold it back.
    if (!isInvoking(&ButtonIschez::poloj)) invoke(&ButtonIschez::poloj, 0.3f);
}

void ButtonIschez::poloj() {
    if (!uimanager) {
        engine().warn("ButtonIschez on \"" + object().name + "\" has no uimanager link");
        return;
    }
    uimanager->fen = true;
    uimanager->PreMain();
}

void ButtonIschez::playbutandpriv() {
    playPressAnimation(*this);
    if (!isInvoking(&ButtonIschez::priv)) invoke(&ButtonIschez::priv, 0.3f);
}

void ButtonIschez::priv() {
    if (!uimanager) {
        engine().warn("ButtonIschez on \"" + object().name + "\" has no uimanager link");
        return;
    }
    // Privacy has no gate like PreMain's, so `fen` is left alone.
    uimanager->Privacy();
}

void ButtonIschez::playbutandquit() {
    playPressAnimation(*this);
    if (!isInvoking(&ButtonIschez::quitpoloj)) invoke(&ButtonIschez::quitpoloj, 0.3f);
}

// Goes straight to the engine, so quitting works even without a uimanager link.
void ButtonIschez::quitpoloj() { engine().quit(); }

// Unlike the animated buttons, the panel is switched at once.
void ButtonIschez::psprsOpen() {
    if (sf::SceneObject* p = panelSprs.get())
        p->setActive(true);
    else
        engine().warn("ButtonIschez on \"" + object().name + "\" has no panelSprs to show");
}

void ButtonIschez::psprsClose() {
    if (sf::SceneObject* p = panelSprs.get())
        p->setActive(false);
    else
        engine().warn("ButtonIschez on \"" + object().name + "\" has no panelSprs to hide");
}

// Has the same effect as UIManag::resetAll, but needs no link to it.
void ButtonIschez::newGam() { engine().prefs().deleteAll(); }

// ---- NewBehaviourScript -------------------------------------------------------------------------

void NewBehaviourScript::describe(sf::Describer<NewBehaviourScript>&) {}

void NewBehaviourScript::frame() {
    // Held over many frames, "up" would add a copy of the title each frame; one per press is
    // what the aid is for. A press and release within one frame still counts as a press.
    const sf::Input& in = engine().input();
    const bool held = in.key("up");
    if (in.keyDown("up") || (held && !upHeld_)) engine().loadSceneAdditive("Main");
    // Stored after the test, which needs the previous frame's value: with "up" held for three
    // frames, the first loads the scene and the other two find the flag set.
    upHeld_ = held;
}

}  // namespace stonefall
