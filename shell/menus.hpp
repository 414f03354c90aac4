#pragma once
#include <cstddef>

#include <utility>

#include "platform/engine.hpp"
#include "shell/scene_operations.hpp"

namespace stonefall {

// One per menu scene: the operations its buttons are bound to. Every load replaces the scene
// and leaves the time scale and the level statics as they are.
class UIManag : public sf::BehaviourOf<UIManag> {
public:
    std::string aud;    // the click sound
    bool fen = false;   // "PreMain" opens only once a title-screen button has set this

    static void describe(sf::Describer<UIManag>& d);
    void start() override;

    void playclicksound();
    void mutesound();
    void resetAll();
    void Quit();
    void PreMain();
    void Privacy();
    void menu();
    void angkor();
    void angkor1();
    void angkor2();
    void angkor3();
    void castle();
    void egypt();
    void zima();

    // The level buttons: one operation per level scene, named as the scene.
    template <SceneName Scene>
    void openLevel() {
        engine().loadScene(Scene.text);
    }

private:
    template <std::size_t... I>
    static void describeLevels(sf::Describer<UIManag>& d, std::index_sequence<I...>);

    sf::SoundSource* maudio = nullptr;
};

// The title screen's start button: plays its press animation, then opens "PreMain".
class ButonPremain : public sf::BehaviourOf<ButonPremain> {
public:
    sf::Link<sf::SceneObject> btn;   // the object whose button starts the game
    sf::Link<UIManag> uimanager;

    static void describe(sf::Describer<ButonPremain>& d);
    void start() override;

private:
    void TaskOnClick();
    void polodj();
};

// The title screen's other buttons: each plays "playbut" and acts once the animation has run.
class ButtonIschez : public sf::BehaviourOf<ButtonIschez> {
public:
    sf::Link<UIManag> uimanager;
    sf::Link<sf::SceneObject> panelSprs;

    static void describe(sf::Describer<ButtonIschez>& d);

    void playbutandanim();
    void poloj();
    void playbutandpriv();
    void priv();
    void playbutandquit();
    void quitpoloj();
    void psprsOpen();
    void psprsClose();
    void newGam();
};

// Development aid: adds the title scene on top of the current one, once per press of "up".
class NewBehaviourScript : public sf::BehaviourOf<NewBehaviourScript> {
public:
    static void describe(sf::Describer<NewBehaviourScript>& d);
    void frame() override;

private:
    bool upHeld_ = false;   // "up" was held in the previous frame
};

}  // namespace stonefall
