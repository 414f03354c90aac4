#pragma once
#include "platform/engine.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class plrScrpt;

// Turns a one-finger drag into a direction that stays in force while the finger is down.
class Sw : public sf::BehaviourOf<Sw> {
public:
    sf::Vec3 fp;     // swipe origin, screen pixels, y up
    sf::Vec3 lp;     // last position of the current touch
    bool t = false;  // a swipe was seen during this touch
    KeypadDir dir = KeypadDir::None;
    sf::Link<plrScrpt> plr;

    static void describe(sf::Describer<Sw>& d);
    void start() override;
    void frame() override;
    float threshold() const { return dragDistance; }

private:
    void swipeTest(sf::Vec3 current);
    float dragDistance = 0;
};

// Whether a direction is asked for: its key held or the swipe pointing that way.
// Every pushable and walker asks it every frame, so it is inline.
inline bool directionInput(const sf::Engine& engine, const Sw* sw, KeypadDir d) {
    // "None" is no direction: a detector at rest must not read as asking for it.
    if (d == KeypadDir::None) return false;
    sf::Key key = sf::Key::W;
    switch (d) {
    case KeypadDir::Up: key = sf::Key::W; break;
    case KeypadDir::Down: key = sf::Key::S; break;
    case KeypadDir::Right: key = sf::Key::D; break;
    case KeypadDir::Left: key = sf::Key::A; break;
    case KeypadDir::None: return false;
    }
    return engine.input().key(key) || (sw && sw->dir == d);
}

const char* keyOf(KeypadDir d);

}  // namespace stonefall
