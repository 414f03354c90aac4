#pragma once
#include "checkpoint/falling.hpp"

namespace stonefall {

// The explosive box: falls, is carried, hooked and pushed like the other falling objects but
// never rolls. A destroy mark in its cell or a landing lights its fuse; 0.2 s later it blows a
// plus of three cells each way that only walls stop.
class BoxTNTscript : public FallingObject<BoxTNTscript> {
public:
    sf::Animator* stnanim = nullptr;   // the box's own animator: "minexplose", then "outexplose"

    static void describe(sf::Describer<BoxTNTscript>& d);
    void start() override;
    void frame() override;

private:
    void lightFuse();
    // The blast, centred on the box's cell.
    void drugie();
    // The blast's hit on a player in one of its rays.
    void diePlayer();
    // The landing fuse: the box has come down on something that stays under it.
    bool landed() const;

};

}  // namespace stonefall
