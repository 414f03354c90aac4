#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/beam_segments.hpp"

namespace stonefall {

class Act1LevManager;

// Passes a rightward beam on. Dark it blocks like any block; while a rightward beam touches its
// left side it is lit, shows a right-facing source on the board and, on lighting, starts one
// rightward frost beam from the cell on its right; when the feeding beam goes it turns dark.
class WdLazMakPropyck : public sf::BehaviourOf<WdLazMakPropyck> {
public:
    SegmentTemplate prflBPR;
    std::string spr1;   // shown lit
    std::string spr2;   // shown dark
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<WdLazMakPropyck>& d);
    void start() override;
    void frame() override;

private:
    void show(const std::string& sprite);

    sf::Vec3 pos;
};

}  // namespace stonefall
