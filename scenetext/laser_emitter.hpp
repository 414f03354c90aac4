#pragma once
#include <string_view>

#include "platform/engine.hpp"
#include "scenetext/beam_segments.hpp"

namespace stonefall {

class Act1LevManager;
class Sw;

// A pushable block that keeps the column below it full of downward beam: at rest it fills every
// free cell below it down to the first obstacle in one frame, and extends the beam under its
// lowest cell as soon as the cell beneath is free again. The player kicks it a whole cell left
// or right. The beam's pieces do the killing, giving way and collapsing.
class SamLazEngine : public sf::BehaviourOf<SamLazEngine> {
public:
    SegmentTemplate prefly4;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    int ko = 1;   // offset of the fill walk, kept between frames
    int po = 1;   // offset of the extension walk
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<SamLazEngine>& d);
    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }

private:
    void walks(Act1LevManager& hub);
    void push(Act1LevManager& hub);

    sf::Vec3 pos;
    sf::Animator* anim = nullptr;   // the player's
};

}  // namespace stonefall
