/*
 * Helpers that test and write a door's cell on the board, make a door object from a template, move
 * it, and name cells in warnings.
 */
#include "checkpoint/doors.hpp"

#include <string>

namespace stonefall {

bool doorMayShut(PlrCell here, PlrCell own) { return here == PlrCell::Empty || here == PlrCell::Wall || here == own; }

// Off the board nothing is written. With `orShut`, a cell that already holds `code` is written
// again and counts as success.
bool writeDoorCell(plrScrpt& hub, int x, int y, PlrCell code, PlrCell over, bool orShut) {
    const PlrCell here = hub.cellAt(x, y);
    if (here == PlrCell::OffBoard) return false;
    if (here != over && !(orShut && doorMayShut(here, code))) return false;
    hub.array2D.set(x, y, code);
    return true;
}

// Relinks `dver` to the copy, so later work through the link moves the copy and not the template.
void makeOwnDoor(sf::Behaviour& self, sf::Link<sf::SceneObject>& dver) {
    sf::SceneObject* door = dver.get();
    if (!door || !door->isTemplate()) return;
    if (sf::SceneObject* made = self.engine().instantiate(door, self.object().position() + door->position())) {
        made->setParent(&self.object());
        dver = sf::Link<sf::SceneObject>(made);
    }
}

void glideToward(sf::SceneObject& what, sf::Vec3 to, const plrScrpt& hub, float dt) {
    what.setPosition(sf::moveTowards(what.position(), to, dt * hub.speed));
}

std::string cellText(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

}  // namespace stonefall
