#pragma once
#include <string>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// A key lock of a scene-text board and its door. When the player, at rest and between steps,
// stands beside the lock holding a key of its kind, one key is used up, the player is hidden
// and his input taken while a figure of him turns the key on his side (mirrored on the left);
// once the figure reaches its end state the door slides one cell up for good, the player is
// shown and gets his input back (never after his death) and the lock shows its open picture.
// `Derived` names the key counter (`kKey`), the state played on the figure (`kTurn`) and the
// state that ends the opening (`kDone`).
template <class Derived>
class KeyLock : public sf::BehaviourOf<Derived> {
public:
    sf::Link<sf::SceneObject> dver;
    bool fd = true;    // no key has been used yet
    bool fbf = true;   // the opening has not been finished yet
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> playerZolR, playerZolL;
    std::string dvGoldZanR;   // the lock's picture once open
    std::string aud;          // the opening sound

    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }
    int doorX() const { return int(posdver.x); }
    int doorY() const { return int(posdver.y); }

protected:
    static void describeLock(sf::Describer<Derived>& d);

    sf::Vec3 pos;
    sf::Vec3 posdver;

private:
    bool take(Act1LevManager& hub, int side);
    void finish(Act1LevManager& hub, int side);
    sf::SceneObject* figure(int side) const { return side > 0 ? playerZolR.get() : playerZolL.get(); }

    sf::Link<sf::SceneObject> plr;
    sf::Animator* anim = nullptr;
    sf::SoundSource* maudio = nullptr;
    int side_ = 0;   // the side whose figure is working: 1 right, -1 left, 0 none yet
};

// Opened with a gold key.
class DverSvitchGold : public KeyLock<DverSvitchGold> {
public:
    static constexpr const char* kTypeName = "DverSvitchGold";
    static constexpr const char* kTurn = "ZolRight";
    static constexpr const char* kDone = "New State 0";
    static int& keyOf(Act1LevManager& hub);
    static void describe(sf::Describer<DverSvitchGold>& d);
};

// Opened with a silver key.
class DverSvitchSerb : public KeyLock<DverSvitchSerb> {
public:
    static constexpr const char* kTypeName = "DverSvitchSerb";
    static constexpr const char* kTurn = "Serb";
    static constexpr const char* kDone = "New State 1";
    static int& keyOf(Act1LevManager& hub);
    static void describe(sf::Describer<DverSvitchSerb>& d);
};

extern template class KeyLock<DverSvitchGold>;
extern template class KeyLock<DverSvitchSerb>;

// A lock without a key: the player standing at rest right of it opens its door for good and
// plays his turning of the lock, keeping his input.
class DverZolScript : public sf::BehaviourOf<DverZolScript> {
public:
    sf::Link<sf::SceneObject> dver;
    bool fd = true;   // not yet opened
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<DverZolScript>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    sf::Vec3 pos;
    sf::Vec3 posdver;
    sf::Link<sf::SceneObject> plr;
    sf::Animator* anim = nullptr;
};

}  // namespace stonefall
