#pragma once
#include <vector>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;
class SWDaugter;

// What a lever needs of a board that has no scene-text hub, so that it can be pulled there:
// whether the player stands at rest just left of the lever's cell with no move under way, his
// figure, and his input. A built-in-map manager whose level holds a lever offers it.
class LeverStand {
public:
    virtual bool leverReachable(int x, int y) const = 0;
    virtual sf::SceneObject* leverPlayer() const = 0;
    virtual void leverInput(bool on) = 0;

protected:
    LeverStand() = default;
    LeverStand(const LeverStand&) = default;
    LeverStand& operator=(const LeverStand&) = default;
    ~LeverStand() = default;
};

// A lever of the main scene-text board. The player, at rest just left of it, pulls it by
// asking to move right: a figure of him working the lever takes his place, his input is off,
// and the lever orders its gate cells open on one pull and shut on the next. Its idle flag
// `swf` and the flag `fff` are read every frame by gates elsewhere. In a level with no
// scene-text hub it stands by the level's board (`board`) instead: it is pulled the same way
// and its flags drive the gates that read them, while it writes no cell of that board.
class SWScript : public sf::BehaviourOf<SWScript> {
public:
    sf::Vec3 posk;   // the lever's position
    sf::Vec3 pos1;   // the figure's position, as the scene gives it
    sf::Vec3 pos2;   // the same; its depth shows or hides the figure
    sf::Link<Act1LevManager> brd;
    sf::Link<LeverStand> board;   // the board of a level with no scene-text hub
    sf::Link<sf::SceneObject> playerSw;
    std::vector<sf::Link<SWDaugter>> swdw;
    sf::Link<Sw> sw;
    bool swf = true;      // idle: false from the start of a pull to the end of its animation
    bool fff = true;      // kept as the scene gives it; gates of other boards follow it
    bool fru = true;      // the end of a pull is awaited
    bool iswerh = true;   // the next pull opens (false: shuts)
    sf::SoundClip aud;

    // Depths of the figure: in front of the tiles while shown, behind them while hidden.
    static constexpr float kFigureShown = -2, kFigureHidden = 1;

    static void describe(sf::Describer<SWScript>& d);
    void start() override;
    void frame() override;

    // No gate cell holds something a gate must not close or open over.
    bool vsen() const;
    int cellX() const { return int(posk.x); }
    int cellY() const { return int(posk.y); }

private:
    bool reachable(const Act1LevManager* hub, const LeverStand* stand) const;
    void pull(Act1LevManager* hub, LeverStand* stand);
    void endPull(Act1LevManager* hub, LeverStand* stand, bool opened);

    sf::Animator* anim = nullptr;
    sf::Animator* animp = nullptr;
    sf::SoundSource* maudio = nullptr;
    int pullFrame_ = -1;   // the frame the latest pull began
};

// One gate cell of a lever: carries out the order the lever writes into its cell, an open
// order becoming air and a close order a shut gate, each through its animation. It starts
// closed.
class SWDaugter : public sf::BehaviourOf<SWDaugter> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<SWScript> SWitch;
    std::string swup;     // the closed picture
    std::string swdown;   // the open picture
    bool df = true;       // ready to carry out an order
    bool wdf = true;      // an order is being carried out
    sf::Vec3 pos;

    static void describe(sf::Describer<SWDaugter>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    void show(const std::string& picture);

    sf::Animator* anim = nullptr;
};

}  // namespace stonefall
