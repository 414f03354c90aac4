#pragma once
#include <string>

#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What every door of the checkpoint board shares.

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

// "(x, y)", for warnings that name a cell.
std::string cellText(int x, int y);

}  // namespace stonefall
