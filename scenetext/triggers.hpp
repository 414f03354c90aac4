#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// An invisible trap in an open cell of a scene-text board. When the player steps in, both
// doors drop one cell, closing him in, and the panel shows; once two of the snakes counted
// for it have died the doors lift again, the sound plays and the panel goes. The snakes add
// to `k` themselves; the trigger only reads it.
class NevidObj : public sf::BehaviourOf<NevidObj> {
public:
    sf::Link<sf::SceneObject> dver1, dver2;
    sf::Link<sf::SceneObject> defUI;
    int k = 0;
    bool fd = true;
    bool fs = true;
    std::string aud;
    sf::Link<Act1LevManager> brd;

    // The count of deaths at which the doors lift.
    static constexpr int kDeathsToOpen = 2;

    static void describe(sf::Describer<NevidObj>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 doorTarget(int i) const { return i == 0 ? posdver1 : posdver2; }

private:
    void glide(const sf::Link<sf::SceneObject>& door, sf::Vec3 target, float speed);

    sf::Vec3 pos;
    sf::Vec3 posdver1, posdver2;
    sf::SoundSource* maudio = nullptr;
    bool dropping_[2] = {false, false};   // let go, waiting for a free cell below
    bool dropped_[2] = {false, false};
};

// The invisible trigger of a chest that opens on a count: it counts the deaths of its snakes
// for a ChestIFScript and shows its panel from the moment the player steps into its cell
// until the count is reached.
class NevidChestObj : public sf::BehaviourOf<NevidChestObj> {
public:
    sf::Link<sf::SceneObject> defUI;
    int k = 0;
    int n = 2;
    bool fd = true;
    bool fs = true;
    std::string aud;
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<NevidChestObj>& d);
    void start() override;
    void frame() override;

    // The chest may open: the count has come to `n`, or past it.
    bool reached() const { return k >= n; }

private:
    sf::Vec3 pos;
    sf::Vec3 posdver1, posdver2;
    sf::SoundSource* maudio = nullptr;
};

}  // namespace stonefall
