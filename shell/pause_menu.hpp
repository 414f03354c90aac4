#pragma once
#include <string>

#include "checkpoint/cells.hpp"
#include "checkpoint/level_statics.hpp"
#include "platform/engine.hpp"

namespace stonefall {

class plrScrpt;

// The statics both pause menus share: the save-point snapshot and the count of restores.
struct CheckpointSnapshot {
    // While `ft` is set every checkpoint level builds its board from `arraysec2D`.
    static bool ft;
    static PlrBoard arraysec2D;
    // Restores from the save point since the last retry or world-menu exit.
    static int checkpoint;
    // The checkpoint level the snapshot and the level statics belong to; empty when they belong
    // to none (a new game, or just after a world-menu exit).
    static std::string levelName;
    // Set by a restore for the load it asks for, so that load keeps the counters it set.
    static bool restorePending;
    // A restore goes back to a save point: before one is taken it does nothing.
    static bool canRestore() { return ft; }
};

// The pause menu of checkpoint and scene-text levels: pause and resume, retry, restore from the
// save point, the hammer and hook buttons and the ways out of the level. Each menu keeps its own
// pause flag; a new scene's menu starts running.
template <class T>
class PauseMenu : public sf::BehaviourOf<T>, public CheckpointSnapshot {
public:
    sf::Link<sf::SceneObject> pauseMenuUI;
    sf::Link<sf::SceneObject> hm1, hm2;      // hammer images: off, on
    sf::Link<sf::SceneObject> Crck1, Crck2;  // hook images: off, on
    sf::Link<plrScrpt> brd;
    bool GameIsPaused = false;   // the pause panel is shown; the scene-text hubs read it
    bool hm = false;
    bool cr = false;

    void create() override;
    void frame() override;

    void Pause();
    void Resume();
    void buttonPress();
    void Retry();
    void RetryStar();
    void onHammerOn();
    void onHammerOff();
    void onCruckOn();
    void onCruckOff();
    void MainMenu() { worldMenu("preang"); }
    void MainMenu1() { worldMenu("preang1"); }
    void MainMenu2() { worldMenu("preang2"); }
    void firstscene() { fixedScene("azt1"); }
    void secondscene() { fixedScene("azt2"); }
    void secondsceneU() { fixedScene("2u"); }
    void secondsceneV() { fixedScene("2v"); }
    void thirdscene() { fixedScene("3"); }

protected:
    // The table both menus share; the caller adds what only its kind has.
    static void describeCommon(sf::Describer<T>& d);
    void worldMenu(const char* scene);

private:
    void fixedScene(const char* scene);
    void show(const sf::Link<sf::SceneObject>& image, bool on);
    void setTools(bool hammer, bool cruck);
    void chooseTools(bool hammer, bool cruck);
};

class PauseScript final : public PauseMenu<PauseScript> {
public:
    void MainMenu3() { worldMenu("preang3"); }
    static void describe(sf::Describer<PauseScript>& d);
};

// The second pause menu: the same, without the fourth world-menu button.
class PauseScript1 final : public PauseMenu<PauseScript1> {
public:
    static void describe(sf::Describer<PauseScript1>& d);
};

// Called by the checkpoint hub first thing at its creation. Statics that belong to another
// checkpoint level are cleared as a world-menu exit would, so a level never starts from a
// snapshot or counters taken elsewhere. Entering the same level again by any load but a retry
// or a restore counts nothing twice: with a snapshot it starts from the counters saved with
// it, as a restore would (without counting one); without, it counts afresh.
void enterCheckpointLevel(sf::Engine& engine);

}  // namespace stonefall
