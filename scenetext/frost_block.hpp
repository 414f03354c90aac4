#pragma once
#include <string_view>

#include "platform/engine.hpp"
#include "scenetext/beam_segments.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// A heavy block with a frost laser on top. Its body is a stone to every other rule and the cell
// above holds the head, facing right or left. It falls, rolls off round things, is kicked a
// whole cell sideways (the kick turns the head toward the one who kicked), and while it lies
// still it fires a frost beam from the head and kills a player standing in front of it.
class WDLaz : public sf::BehaviourOf<WDLaz> {
public:
    SegmentTemplate prflBLb;   // leftward frost segment
    SegmentTemplate prflBPR;   // rightward frost segment
    bool r = true;             // the head faces right
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> LazXolUI;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<WDLaz>& d);
    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

private:
    void fallAndRoll(ActBoard& board);
    bool roll(ActBoard& board, int dx);
    void push(Act1LevManager& hub);
    bool kick(Act1LevManager& hub, int dx);
    void fire(Act1LevManager& hub);
    void playSound();

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;        // the player's
    sf::SoundSource* maudio = nullptr;   // its own
};

}  // namespace stonefall
