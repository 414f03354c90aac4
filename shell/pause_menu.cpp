#include "shell/pause_menu.hpp"

#include "checkpoint/hub.hpp"
#include "shell/save_point.hpp"

#include <utility>

namespace stonefall {

void enterCheckpointLevel(sf::Engine& engine) {
    const std::string& scene = engine.activeSceneName();
    if (CheckpointSnapshot::levelName == scene) {
        if (std::exchange(CheckpointSnapshot::restorePending, false)) return;
        // The level's own counts are about to be made again from the board it is built from.
        plrScrpt::zmdefcount = 0;
        plrScrpt::grzdefcount = 0;
        plrScrpt::booldef = false;
        if (CheckpointSnapshot::ft) {
            plrScrpt::fiolCoinAmount = seivScript::seivFiolCoins;
            plrScrpt::colouredTaken = seivScript::seivColouredTaken;
            plrScrpt::key = seivScript::seivKeys;
        } else {
            plrScrpt::vsegoFiolCoint = 0;
            plrScrpt::fiolCoinAmount = 0;
            plrScrpt::colouredTaken = 0;
            plrScrpt::key = 0;
        }
        return;
    }
    // Statics that belong to no level are already clear, or were set on purpose before the
    // first level of a run: the level takes them as they are.
    if (!CheckpointSnapshot::levelName.empty()) clearLevelStatics();
    CheckpointSnapshot::levelName = scene;
}

template <class T>
void PauseMenu<T>::describeCommon(sf::Describer<T>& d) {
    using P = PauseMenu<T>;
    d.link("pauseMenuUI", &P::pauseMenuUI).link("hm1", &P::hm1).link("hm2", &P::hm2);
    d.link("Crck1", &P::Crck1).link("Crck2", &P::Crck2).link("brd", &P::brd);
    d.field("GameIsPaused", &P::GameIsPaused).field("hm", &P::hm).field("cr", &P::cr);
    d.op("Pause", &T::Pause).op("Resume", &T::Resume).op("buttonPress", &T::buttonPress);
    d.op("Retry", &T::Retry).op("RetryStar", &T::RetryStar);
    d.op("onHammerOn", &T::onHammerOn).op("onHammerOff", &T::onHammerOff);
    d.op("onCruckOn", &T::onCruckOn).op("onCruckOff", &T::onCruckOff);
    d.op("MainMenu", &T::MainMenu).op("MainMenu1", &T::MainMenu1).op("MainMenu2", &T::MainMenu2);
    d.op("firstscene", &T::firstscene).op("secondscene", &T::secondscene);
    d.op("secondsceneU", &T::secondsceneU).op("secondsceneV", &T::secondsceneV).op("thirdscene", &T::thirdscene);
}

template <class T>
void PauseMenu<T>::create() {
    // The flag is the menu's own: a scene left while paused does not start the next one paused.
    GameIsPaused = false;
}

template <class T>
void PauseMenu<T>::frame() {
    if (this->engine().input().keyDown(sf::Key::Escape)) buttonPress();
}

template <class T>
void PauseMenu<T>::Pause() {
    show(pauseMenuUI, true);
    this->engine().setTimeScale(0);
    GameIsPaused = true;
}

template <class T>
void PauseMenu<T>::Resume() {
    show(pauseMenuUI, false);
    this->engine().setTimeScale(1);
    GameIsPaused = false;
}

template <class T>
void PauseMenu<T>::buttonPress() {
    if (GameIsPaused)
        Resume();
    else
        Pause();
}

template <class T>
void PauseMenu<T>::Retry() {
    clearLevelStatics();
    // The load happens at the end of the frame; the steps after it still run.
    this->engine().loadScene(this->engine().activeSceneIndex());
    Resume();
}

template <class T>
void PauseMenu<T>::RetryStar() {
    if (!canRestore()) return;
    plrScrpt::fiolCoinAmount = seivScript::seivFiolCoins;
    plrScrpt::colouredTaken = seivScript::seivColouredTaken;
    plrScrpt::key = seivScript::seivKeys;
    plrScrpt::zmdefcount = 0;
    plrScrpt::grzdefcount = 0;
    plrScrpt::booldef = false;
    ++checkpoint;
    restorePending = true;
    this->engine().loadScene(this->engine().activeSceneIndex());
    Resume();
}

template <class T>
void PauseMenu<T>::show(const sf::Link<sf::SceneObject>& image, bool on) {
    if (sf::SceneObject* o = image.get()) o->setActive(on);
}

template <class T>
void PauseMenu<T>::setTools(bool hammer, bool cruck) {
    plrScrpt* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked as brd; the tools stay as they are");
        return;
    }
    hub->cruck = cruck;
    hub->hammer = hammer;
}

// Each tool has an "off" and an "on" button; the one for the tool's new state is shown.
template <class T>
void PauseMenu<T>::chooseTools(bool hammer, bool cruck) {
    show(hammer ? hm1 : hm2, false);
    show(hammer ? hm2 : hm1, true);
    show(cruck ? Crck1 : Crck2, false);
    show(cruck ? Crck2 : Crck1, true);
    setTools(hammer, cruck);
}

template <class T>
void PauseMenu<T>::onHammerOn() {
    chooseTools(true, false);
}

template <class T>
void PauseMenu<T>::onHammerOff() {
    chooseTools(false, false);
}

template <class T>
void PauseMenu<T>::onCruckOn() {
    chooseTools(false, true);
}

template <class T>
void PauseMenu<T>::onCruckOff() {
    chooseTools(false, false);
}

template <class T>
void PauseMenu<T>::worldMenu(const char* scene) {
    clearLevelStatics();
    this->engine().loadScene(scene);
    this->engine().setTimeScale(1);
}

template <class T>
void PauseMenu<T>::fixedScene(const char* scene) {
    this->engine().loadScene(scene);
    this->engine().setTimeScale(1);
}

void PauseScript::describe(sf::Describer<PauseScript>& d) {
    describeCommon(d);
    d.op("MainMenu3", &PauseScript::MainMenu3);
}

void PauseScript1::describe(sf::Describer<PauseScript1>& d) { describeCommon(d); }

template class PauseMenu<PauseScript>;
template class PauseMenu<PauseScript1>;

}  // namespace stonefall
