/*
 * Follows a single finger and turns its drag into a direction. Each frame updates the origin `fp`
 * and the last position `lp`, and swipeTest compares the two; a recognised swipe sets `dir`, which
 * stays until another swipe changes it or the touch ends.
 */
#include "shell/swipe.hpp"

#include <cmath>
#include <cstdint>

#include "checkpoint/hub.hpp"

namespace stonefall {

void Sw::describe(sf::Describer<Sw>& d) {
    d.field("fp", &Sw::fp).field("lp", &Sw::lp).field("t", &Sw::t).field("dir", &Sw::dir).link("plr", &Sw::plr);
}

void Sw::start() {
    // Integer arithmetic on purpose: 1080 pixels give 64, 720 give 43.
    dragDistance = float(std::int64_t(engine().input().screenWidth) * 6 / 100);
}

void Sw::frame() {
    const sf::Input& in = engine().input();
    if (in.touchCount() != 1) return;
    const sf::Touch& touch = in.touch(0);
    sf::Vec3 at{touch.x, touch.y, 0};
    switch (touch.phase) {
    case sf::TouchPhase::Began:
        fp = at;
        lp = at;
        break;
    case sf::TouchPhase::Moved:
        // The hub asks for a re-anchor each time it takes a direction at rest; scenes without
        // a checkpoint hub leave the link empty and simply keep swiping.
        if (plrScrpt* hub = plr.get(); hub && hub->fp) {
            // `lp` gets the same point below, so this frame's test measures zero and the next
            // swipe needs a full drag from here.
            fp = at;
            hub->fp = false;
        }
        lp = at;
        swipeTest(at);
        break;
    case sf::TouchPhase::Stationary:
        swipeTest(at);
        break;
    case sf::TouchPhase::Ended:
        t = false;
        fp = at;
        lp = at;
        dir = KeypadDir::None;
        break;
    case sf::TouchPhase::Canceled:
        break;
    }
}

void Sw::swipeTest(sf::Vec3 current) {
    float dx = lp.x - fp.x;
    float dy = lp.y - fp.y;
    // With a threshold of 64, a drag of exactly 64 pixels is not yet a swipe.
    if (!(std::fabs(dx) > dragDistance || std::fabs(dy) > dragDistance)) return;
    t = true;
    // The longer axis wins: 70 across and 30 up is Right. A tie, such as 70 and 70, counts as
    // vertical.
    if (std::fabs(dy) < std::fabs(dx)) {
        if (fp.x < lp.x) {
            engine().log().line("Right Swipe");
            dir = KeypadDir::Right;
        } else {
            engine().log().line("Left Swipe");
            dir = KeypadDir::Left;
        }
    } else {
        if (fp.y < lp.y) {
            engine().log().line("Up Swipe");
            dir = KeypadDir::Up;
        } else {
            engine().log().line("Down Swipe");
            dir = KeypadDir::Down;
        }
    }
    // Restarting from here lets the finger turn without lifting, and keeps a resting finger from
    // repeating the swipe.
    fp = current;
}

// The letters match the keys that directionInput checks for each direction.
const char* keyOf(KeypadDir d) {
    switch (d) {
    case KeypadDir::Up: return "w";
    case KeypadDir::Down: return "s";
    case KeypadDir::Right: return "d";
    case KeypadDir::Left: return "a";
    case KeypadDir::None: break;
    }
    return "";
}

}  // namespace stonefall
