/*
 * Moves `pos` one cell whenever the object has reached it, up while `ff` is true and down
 * otherwise, and glides the object after it. Each frame looks for a resting player to kill before
 * it chooses a move, so that test uses the cell held before the move. The board is only read here.
 */
#include "scenetext/crusher.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"

namespace stonefall {

void LepeshkaScript::describe(sf::Describer<LepeshkaScript>& d) {
    using T = LepeshkaScript;
    d.state("pos", &T::pos).link("loseMenuUI", &T::loseMenuUI).link("LepeshkaUI", &T::LepeshkaUI);
    d.link("player", &T::player).state("x", &T::x).state("y", &T::y).field("speed", &T::speed);
    d.field("ff", &T::ff).link("brd", &T::brd);
}

void LepeshkaScript::start() {
    sf::SceneObject& self = object();
    animator = self.animator ? &*self.animator : nullptr;
    pos = self.position();
    x = cellX();
    y = cellY();
}

bool LepeshkaScript::playerAtRest(const Act1LevManager& hub) const {
    // The scene links the player; without that link the hub's own player is looked at.
    if (const sf::SceneObject* p = player.get()) return sf::sameSpot(p->position(), hub.pospl);
    return hub.playerAtRest();
}

void LepeshkaScript::kill(Act1LevManager& hub) { killPlayer(&hub, object(), loseMenuUI, LepeshkaUI, "Tbl YMEP"); }

void LepeshkaScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; the crusher stays still");
        return;
    }
    const ActBoard& b = hub->array2D;
    const int cx = cellX(), cy = cellY();
    // With the crusher at (4, 6) this looks at rows 6, 7 and 8; a player still moving there is
    // passed over this frame.
    if ((b.get(cx, cy) == ActCell::Player || b.get(cx, cy + 1) == ActCell::Player ||
         b.get(cx, cy + 2) == ActCell::Player) &&
        playerAtRest(*hub))
        kill(*hub);
    sf::SceneObject& self = object();
    if (sf::sameSpot(self.position(), pos)) {
        // It writes nothing as it goes: what has come into a cell it leaves (a stone, the
        // player) keeps its code.
        if (ff) {
            // Turning takes a frame of its own: only `ff` changes, and the cell the other way is
            // tested next frame.
            if (b.get(cx, cy + 1) != ActCell::Empty)
                ff = false;
            else
                pos.y += 1;
        } else {
            const ActCell below = b.get(cx, cy - 1);
            if (below == ActCell::Empty || below == ActCell::Player) {
                // No rest test here, unlike above: the player's code in the cell below is enough.
                if (below == ActCell::Player) kill(*hub);
                pos.y -= 1;
            } else {
                ff = true;
            }
        }
    }
    self.setPosition(sf::moveTowards(self.position(), pos, engine().deltaTime() * speed));
}

}  // namespace stonefall
