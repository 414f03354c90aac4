#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A key lock set in the wall, with its door. The player standing still beside it with a key
// spends the key: he waits, hidden, while the lock turns, then the door rises one cell, its
// old cell is the passage and the lock walls itself and the risen door up. A lock whose cell
// something else takes (a blast) walls its still-shut door up for good and goes.
class DoorKey : public sf::BehaviourOf<DoorKey> {
public:
    sf::Link<sf::SceneObject> dver;   // the door
    bool fd = true;                   // shut and ready
    bool fbf = true;                  // the door has not opened yet
    sf::Link<plrScrpt> brd;
    sf::Animator* anim = nullptr;     // its own, looked up at start

    static void describe(sf::Describer<DoorKey>& d);
    void create() override;
    void start() override;
    void frame() override;

private:
    int x() const { return int(pos.x); }
    int y() const { return int(pos.y); }
    int doorX() const { return int(posdver.x); }
    int doorY() const { return int(posdver.y); }
    // The player at rest in (x + dx, y) with a key to spend.
    bool canOpenFrom(const plrScrpt& hub, int dx) const;
    void beginOpening(plrScrpt& hub, bool mirrored);
    void openDoor(plrScrpt& hub);
    void showPlayer(plrScrpt& hub, bool shown);
    void go();

    sf::Vec3 pos;       // the lock's position and cell
    sf::Vec3 posdver;   // where the door glides; its cell is the door cell
    bool hasDoor_ = false;
    bool holdsPlayer_ = false;   // the player is hidden and stopped by this lock's turning
    bool going_ = false;
};

}  // namespace stonefall
