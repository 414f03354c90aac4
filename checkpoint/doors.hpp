#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// ---- what every door of the checkpoint board shares -------------------------------------------

// A door shuts only over a cell that holds nothing alive: the open passage, a wall, or its own
// code. Anything else (the player, a stone, a snake standing in the doorway) keeps its cell,
// and a door that would shut waits until the doorway is free.
bool doorMayShut(PlrCell here, PlrCell own);

// Writes `code` into (x, y) only while the cell holds `over` or, when `orShut` is set, anything
// a door may shut over; tells whether it wrote.
bool writeDoorCell(plrScrpt& hub, int x, int y, PlrCell code, PlrCell over, bool orShut = false);

// The door object a lock or a plate works. A lock made from a template for each lock cell of a
// level cannot share one door placed in the scene, so a `dver` that links a template makes a
// door of the lock's own from it, at the lock's position plus the template's position (the
// template's position is the door's offset from its lock). A door made this way is part of
// its lock and goes with it.
void makeOwnDoor(sf::Behaviour& self, sf::Link<sf::SceneObject>& dver);

// Moves an object toward `to` at the player's glide speed.
void glideToward(sf::SceneObject& what, sf::Vec3 to, const plrScrpt& hub, float dt);

// Components with no fields and no steps: scene data names them on door objects and on the
// hub, and no rule reads them.
template <class T>
class NoRules : public sf::BehaviourOf<T> {
public:
    static void describe(sf::Describer<T>&) {}
};

class Dver1 final : public NoRules<Dver1> {};
class Dver2 final : public NoRules<Dver2> {};
class PlrScrptDefEveryone final : public NoRules<PlrScrptDefEveryone> {};

// ---- pressure plate ------------------------------------------------------------------------

// A pressure plate with its door: anything but a box resting in the plate's cell holds the
// door open; the plate sinks one cell and the door rises one. Once the plate's cell is empty
// (or holds only a box) the plate comes up and the door comes down again as soon as nothing
// stands in the doorway.
class DoorSwitch : public sf::BehaviourOf<DoorSwitch> {
public:
    sf::Link<sf::SceneObject> dver;   // the door
    bool fd = true;                   // the plate is up and the door shut
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<DoorSwitch>& d);
    void create() override;
    void start() override;
    void frame() override;

private:
    bool atRest() const { return sf::sameSpot(object().position(), pos); }
    // Its cell while up, one above its lowered target.
    int homeX() const { return int(pos.x); }
    int homeY() const { return int(pos.y) + (fd ? 0 : 1); }

    sf::Vec3 pos;       // where the plate glides
    sf::Vec3 posdver;   // where the door glides; its cell is the door cell
    bool hasDoor_ = false;
};

// ---- the arena -------------------------------------------------------------------------------

// The arena trigger: the player stepping onto it shuts the arena (every arena door closes) and
// shows `defobj`. Nothing undoes either during the level.
class DefEveryoneScript : public sf::BehaviourOf<DefEveryoneScript> {
public:
    sf::Link<sf::SceneObject> defobj;   // shown when the arena is triggered
    sf::Link<plrScrpt> brd;

    static void describe(sf::Describer<DefEveryoneScript>& d);
    void start() override;
    void frame() override;

private:
    sf::Vec3 pos;
};

// An arena door: once the arena is triggered it drops into the cell below, shutting it, and
// rises out of it for good once no counted snake is alive. Its own cell stays a door.
class DefDoorScript : public sf::BehaviourOf<DefDoorScript> {
public:
    sf::Vec3 pos;     // where the door glides
    sf::Link<plrScrpt> brd;
    bool f = true;    // not closed yet
    bool f1 = true;   // not opened yet

    static void describe(sf::Describer<DefDoorScript>& d);
    void start() override;
    void frame() override;

private:
};

// ---- bear door -------------------------------------------------------------------------------

// A door that goes once no more bears (and bats) are alive than its count.
class DoorGrizz : public sf::BehaviourOf<DoorGrizz> {
public:
    int count = 0;   // the number of bears alive at which it opens
    sf::Link<plrScrpt> brd;
    sf::Vec3 pos;

    static void describe(sf::Describer<DoorGrizz>& d);
    void start() override;
    void frame() override;

private:
};

}  // namespace stonefall
