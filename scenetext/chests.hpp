#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;
class NevidChestObj;
class Sw;

// A chest in its own cell of a scene-text board. The player steps into it; the chest hides
// him and takes his input, plays its opening, gives the reward chosen by `tip` (0 red diamond,
// 1 violet diamond, 2 silver key, 3 gold key, anything else nothing) and shows its picture
// under the star effect; when the star has played out the player is shown again, input goes
// back (never to a dead player) and the chest stays open. `Derived` says whether the chest
// plays a sound (`kHasSound`) and whether it waits for its trigger's count (`kCounted`).
template <class Derived>
class ChestCore : public sf::BehaviourOf<Derived> {
public:
    bool stonealmove = true;
    sf::Link<sf::SceneObject> RedDiam, FiolDiam, SerebKey, GoldKey;
    sf::Link<sf::SceneObject> AnimStar;
    sf::Link<Sw> sw;
    std::string spr;
    int tip = 1;
    sf::Link<Act1LevManager> brd;

    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    bool closed() const { return ff; }
    bool rewardGiven() const { return !fsf; }
    bool finished() const { return !fsd; }

protected:
    static void describeChest(sf::Describer<Derived>& d);

    sf::Vec3 pos;
    sf::Vec3 posob;
    float ka = 0;
    float xa = 1;
    int nap = 0;
    bool ff = true;
    bool fsf = true;
    bool fsd = true;
    bool fk = true;

private:
    void open(Act1LevManager& hub);
    void reward(Act1LevManager& hub);
    void finish(Act1LevManager& hub);
    sf::SceneObject* picture() const;
    bool countReached();

    sf::Animator* anim = nullptr;
    sf::Animator* animatorstar = nullptr;
    sf::SoundSource* maudio = nullptr;
    sf::Link<sf::SceneObject> shown_;   // the picture the reward showed
};

class ChestScript : public ChestCore<ChestScript> {
public:
    static constexpr bool kHasSound = true;
    static constexpr bool kCounted = false;
    std::string aud;   // the opening sound
    static void describe(sf::Describer<ChestScript>& d);
};

// The silent chest that opens only once its trigger has counted enough snake deaths.
class ChestIFScript : public ChestCore<ChestIFScript> {
public:
    static constexpr bool kHasSound = false;
    static constexpr bool kCounted = true;
    sf::Link<NevidChestObj> nvChObj;
    static void describe(sf::Describer<ChestIFScript>& d);
};

extern template class ChestCore<ChestScript>;
extern template class ChestCore<ChestIFScript>;

}  // namespace stonefall
