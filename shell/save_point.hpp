#pragma once
#include "platform/engine.hpp"

namespace stonefall {

class plrScrpt;
class Sw;
class PauseScript;

// A save point of a checkpoint level: the first time the player comes to rest on it, it takes
// the snapshot of the board and of the collected counters, then goes away.
class seivScript : public sf::BehaviourOf<seivScript> {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Link<Sw> sw;
    sf::Link<PauseScript> psscrt;
    bool ff = true;   // not fired yet

    // The counters saved with the snapshot.
    static int seivFiolCoins;
    static int seivKeys;
    static int seivColouredTaken;   // of seivFiolCoins, the coloured diamonds
    static int lifes;

    static void describe(sf::Describer<seivScript>& d);
    void start() override;
    void frame() override;

private:
    int x = 0;
    int y = 0;
};

}  // namespace stonefall
