#pragma once
#include <string>

#include "platform/engine.hpp"

namespace stonefall {

class Level2Manager;
class Sw;

// The lever of the second hub's board. The player pulls it from its left: for 0.4 s his input
// is off while he shows the two pulling poses, the lever flips its gate flag `fff` and shows
// its pulled picture, and then input comes back. Its gates follow `fff` during that time only.
class SWScript2csd1 : public sf::BehaviourOf<SWScript2csd1> {
public:
    sf::Link<Level2Manager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Vec3 pos;
    bool swf = true;   // idle; false while a pull runs
    bool fff = true;   // the gates' state: true open, false closed
    std::string swdef;   // idle picture
    std::string swpol;   // pulled picture

    static void describe(sf::Describer<SWScript2csd1>& d);
    void start() override;
    void frame() override;

    // How many pulls have begun; a gate tells one pull from the next by it, even when a held
    // key starts the next pull in the very frame the last one is seen to end.
    int pulls() const { return pulls_; }

private:
    sf::Routine tst();
    void show(const std::string& picture);

    int pulls_ = 0;
};

// Shows `picture` on the object of a lever or a gate; without a sprite display it warns once.
void showLeverPicture(sf::Behaviour& b, const std::string& picture);

}  // namespace stonefall
