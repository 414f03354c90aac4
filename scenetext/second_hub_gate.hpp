#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/second_hub_lever.hpp"

namespace stonefall {

class Level2Manager;

// One gate cell of a lever: open (air) or closed (`ActCell.ClosedGate`) as the lever's `fff`
// stood during its last pull. While it moves it shows its moving picture for half a second.
class SWDaugh2csd1 : public sf::BehaviourOf<SWDaugh2csd1> {
public:
    sf::Link<Level2Manager> brd;
    sf::Link<SWScript2csd1> SWitch;
    sf::Vec3 pos;
    std::string swup;     // closed
    std::string swdown;   // open
    std::string swser;    // moving

    static void describe(sf::Describer<SWDaugh2csd1>& d);
    void start() override;
    void frame() override;

private:
    sf::Routine tst(int run);
    void show(const std::string& picture);

    int x = 0, y = 0;
    int seenPull_ = 0;         // the lever's pull this gate has begun to move for
    int runs_ = 0;             // the routine of the latest pull; older ones end silently
    std::string endPicture_;   // what the running routine shows at its end
    bool isRunning_ = false;   // the latest routine has not shown its end yet
    bool closeHeld_ = false;   // the last pull closed the gate, but an occupant held it open
};

}  // namespace stonefall
