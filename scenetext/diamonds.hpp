#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class Level2Manager;

using PickupClip = sf::SoundClip;

// The progress key under which the count of red diamonds taken is kept.
inline constexpr const char* kRedDiamondsKey = "Diamcsd1";

// The few sets of codes and rules in which the diamonds differ.
struct DiamondRules {
    const ActCodeSet* fallInto;   // what the cell below must hold for a fall
    const ActCodeSet* rollOff;    // what it rolls off
    const ActCodeSet* rollSide;   // what the side cell and the one below it must hold
    bool landsOnPlayer;           // collected when it comes to rest on the player after a fall
    bool storesProgress;          // writes the hub's coin count under kRedDiamondsKey
    const char* pickupState;      // the animator state of the pickup
};

// The diamonds of a scene-text board. A diamond falls a whole cell at a time, rolls sideways
// off round things, and is collected when the player steps into it; it then counts on its hub,
// plays its pickup sound and animation and goes once half the sound has played. `Derived`
// holds its rules as `kRules`, the hub counter it adds itself to at start as `kCounted` and
// the one a pickup raises as `kPickupCount`.
template <class Derived, class Hub>
class DiamondCore : public sf::BehaviourOf<Derived> {
public:
    sf::Link<Hub> brd;
    PickupClip aud;

    void start() override;
    void frame() override;

    bool atRest() const { return sf::sameSpot(this->object().position(), pos); }
    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    sf::Vec3 target() const { return pos; }
    bool collected() const { return !ff; }
    bool justFell() const { return jey; }

protected:
    static void describeDiamond(sf::Describer<Derived>& d);

    sf::Vec3 pos;
    bool ff = true;
    bool jey = false;

private:
    void restRules(Hub& hub);
    void collect(Hub& hub);
    std::string who() const;

    sf::Animator* animator = nullptr;
    sf::SoundSource* maudio = nullptr;
};

// The red diamond of the main hub's board.
class DiamondScript : public DiamondCore<DiamondScript, Act1LevManager> {
public:
    static const DiamondRules kRules;
    static int Act1LevManager::* const kCounted;
    static int Act1LevManager::* const kPickupCount;
    static void describe(sf::Describer<DiamondScript>& d) { describeDiamond(d); }
};

// The violet diamond of the main hub's board: counted apart and stored nowhere.
class FiolDiamScript : public DiamondCore<FiolDiamScript, Act1LevManager> {
public:
    static const DiamondRules kRules;
    static int Act1LevManager::* const kCounted;
    static int Act1LevManager::* const kPickupCount;
    static void describe(sf::Describer<FiolDiamScript>& d) { describeDiamond(d); }
};

// The red diamond of the second hub's board: falls only into air, rolls off diamonds and
// stones only, and is never collected by landing on the player.
class Diamond2csd1 : public DiamondCore<Diamond2csd1, Level2Manager> {
public:
    static const DiamondRules kRules;
    static int Level2Manager::* const kCounted;
    static int Level2Manager::* const kPickupCount;
    static void describe(sf::Describer<Diamond2csd1>& d) { describeDiamond(d); }
};

extern template class DiamondCore<DiamondScript, Act1LevManager>;
extern template class DiamondCore<FiolDiamScript, Act1LevManager>;
extern template class DiamondCore<Diamond2csd1, Level2Manager>;

}  // namespace stonefall

