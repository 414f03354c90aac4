#pragma once
#include "checkpoint/cells.hpp"
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What tells one kind of sliding spike from the other: each is the other's mirror image.
struct SpikeRules {
    int ahead;          // -1: slides left, +1: slides right
    PlrCell own;        // the code it writes into every cell it moves into
    PlrCell pullMark;   // the hook mark that moves it one cell back, toward the player
    CodeSet fallsInto;  // what it falls into besides the open cells, writing its code over it
};

// A sliding spike: keeps moving one way, falls whenever it can, stops at obstacles and waits
// half a second before it sets off again, and strikes the player it moves into or who steps
// onto it. `T` gives its rules through `T::rules()`.
template <class T>
class SlidingSpike : public sf::BehaviourOf<T> {
public:
    sf::Link<plrScrpt> brd;               // the hub; its speed is the spike's glide speed too
    sf::Link<sf::SceneObject> loseMenuUI; // shown when the spike kills the player

    static void describe(sf::Describer<T>& d);
    void start() override;
    void frame() override;
    // The wait is over: the spike may move again.
    void jdat();

    // For reports and tests.
    sf::Vec3 target() const { return pos; }
    int moves() const { return k; }
    bool waiting() const { return this->isInvoking(&SlidingSpike::jdat); }

private:
    int cx() const { return int(pos.x); }
    int cy() const { return int(pos.y); }
    static bool open(PlrCell c) { return c == PlrCell::Empty || c == PlrCell::Player; }
    void moveBy(plrScrpt& hub, int dx, int dy);
    // The enemy form of the hit protocol, on a player who is not blinking.
    void strikeIfThere(plrScrpt& hub, PlrCell cell);
    // Falls or slides from the cell `pos` names, or asks for the wait while stopped.
    void moveOn(plrScrpt& hub);
    void requestWait();

    sf::Vec3 pos;
    int k = 0;   // 0 while stopped; jdat sets 1, each move adds one
};

// Slides left; falls into open cells, mines and still water (11) and `PlrCell::Reserved17`;
// pulled one cell right by `PlrCell::HookRightMark`.
class ShipLeft : public SlidingSpike<ShipLeft> {
public:
    static const SpikeRules& rules();
};

// Slides right; falls into open cells only; pulled one cell left by `PlrCell::HookLeftMark`.
class ShipRight : public SlidingSpike<ShipRight> {
public:
    static const SpikeRules& rules();
};

}  // namespace stonefall
