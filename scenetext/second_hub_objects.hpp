#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Level2Manager;
class Sw;

using WebSound = sf::SoundClip;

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
};

// Turns the player's input off as the level starts; a pull of the lever turns it on.
class PlayerBegin2csd1 : public sf::BehaviourOf<PlayerBegin2csd1> {
public:
    sf::Link<Level2Manager> brd;

    static void describe(sf::Describer<PlayerBegin2csd1>& d);
    void start() override;
};

// A web on the second hub's board: the player walks into it, it plays its sound and its tearing
// clip once, and is gone after half the sound's length. The player's code stays in the cell.
class WebDestroy : public sf::BehaviourOf<WebDestroy> {
public:
    sf::Link<Level2Manager> brd;
    WebSound aud;

    static void describe(sf::Describer<WebDestroy>& d);
    void start() override;
    void frame() override;

    bool present() const { return ff; }

private:

    sf::SoundSource* maudio = nullptr;
    sf::Animator* animator = nullptr;
    sf::Vec3 pos;
    int x = 0, y = 0;
    bool ff = true;
};

// Scene data of the second hub's levels carries this object with a map table that nothing
// reads; it does nothing.
class ArayScript2csd1 : public sf::BehaviourOf<ArayScript2csd1> {
public:
    static void describe(sf::Describer<ArayScript2csd1>&) {}
};

}  // namespace stonefall

