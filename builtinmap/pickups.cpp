/*
 * Runs diamonds and soft fill from the level board: start writes the pickup's code there, and each
 * frame reads the board at the pickup's own cell to see whether the player or a blast has reached
 * it. The board is the shared state, so pickups and the player never call each other. The rules of
 * the derived class choose between a falling pickup, which also moves its code from cell to cell,
 * and one that stays put.
 */
#include "builtinmap/pickups.hpp"

namespace stonefall {

template <class D, class Host>
void MapPickup<D, Host>::describePickup(sf::Describer<D>& d) {
    d.link("brd", &Core::brd);
    // Only falling pickups expose ff and speed; the other branch of frame uses neither.
    if (D::kRules.falls) {
        d.field("pos", Core::posField()).field("ff", &MapPickup::ff).state("speed", Core::speedField());
    } else {
        d.state("pos", Core::posField());
    }
}

template <class D, class Host>
void MapPickup<D, Host>::start() {
    animator = this->object().animator ? &*this->object().animator : nullptr;
    if (!animator) this->warnOnce("animator", "no animator; it vanishes without its animation");
    pos = this->object().position();
    Host* m = brd.get();
    if (!m) {
        this->warnOnce("brd", "no manager linked; it is on no board and never taken");
        return;
    }
    m->array2D.set(cellX(), cellY(), D::kRules.code);
}

template <class D, class Host>
void MapPickup<D, Host>::take(Host& m) {
    // Asked again every frame the player's code stands there: the state goes on and the
    // earliest removal stands.
    if (!taken_ && D::kRules.code == MapCell::Diamond) ++m.diamondsTaken;
    // Set after the count above, so a diamond counts once however many frames call take.
    taken_ = true;
    if (animator) animator->play(D::kRules.destroyState);
    this->engine().destroy(&this->object(), D::kRules.removalDelay);
}

template <class D, class Host>
void MapPickup<D, Host>::frame() {
    Host* m = brd.get();
    if (!m) return;
    // The falling branch never looks for a blast mark, so blastable has no effect together with
    // falls.
    if constexpr (D::kRules.falls) {
        if (atRest()) {
            if (m->cellAt(cellX(), cellY()) == MapCell::Player) {
                take(*m);
                // Keeps a taken diamond from falling or rolling once the player steps away during
                // the removal delay.
                ff = false;
            } else if (ff) {
                fallOrRoll(*m);
            }
        }
        // Runs after the decision, so a move chosen in this frame starts gliding in this frame.
        glide(this->object(), pos, speed);
    } else {
        const MapCell c = m->cellAt(cellX(), cellY());
        // Tested first and without regard to blasted_, so a blasted web can still be taken while
        // it waits.
        if (c == MapCell::Player) {
            take(*m);
        } else if (D::kRules.blastable && c == MapCell::BlastMark && !blasted_) {
            // Set before the routine starts, so a mark seen in a later frame cannot start a second
            // one.
            blasted_ = true;
            this->startRoutine(test1());
        }
    }
}

// Makes at most one move a call, a fall before a roll. From (5, 7) with air at (5, 6), the code
// goes to (5, 6) and pos.y drops from 7 to 6.
template <class D, class Host>
void MapPickup<D, Host>::fallOrRoll(Host& m) {
    const int x = cellX(), y = cellY();
    const MapCell below = m.cellAt(x, y - 1);
    if (below == MapCell::Empty) {
        // The new cell is claimed before the object glides there, so whatever reads the board next
        // finds it occupied.
        m.array2D.set(x, y - 1, MapCell::Diamond);
        leaveCell(m.array2D, x, y, MapCell::Diamond);
        pos.y -= 1;
        return;
    }
    if (below != MapCell::Diamond && below != MapCell::Stone) return;
    for (const int dx : {1, -1}) {
        // Right is tried before left, and both the side cell and the one under it must be empty.
        // On a stone at (5, 6), a free (6, 7) above rock at (6, 6) is refused, and (4, 7) with (4,
        // 6) is tried next.
        if (m.cellAt(x + dx, y) != MapCell::Empty || m.cellAt(x + dx, y - 1) != MapCell::Empty) continue;
        leaveCell(m.array2D, x, y, MapCell::Diamond);
        m.array2D.set(x + dx, y, MapCell::Diamond);
        // The roll is sideways only; the drop follows from a later call, once the diamond is at
        // rest over air.
        pos.x += float(dx);
        return;
    }
}

template <class D, class Host>
sf::Routine MapPickup<D, Host>::test1() {
    // The blast has replaced the pickup's own code, so the mark is the code to leave by. This
    // comes before the wait, about 0.9 seconds ahead of the object's removal.
    if (Host* m = brd.get()) leaveCell(m->array2D, cellX(), cellY(), MapCell::BlastMark);
    co_await this->wait(0.4f);
    if (animator) animator->play(D::kRules.destroyState);
    this->engine().destroy(&this->object(), 0.5f);
}

// The member bodies are defined only in this source file, so a pickup class without its line here
// would fail to link.
template class MapPickup<Diamond2sds2, Level2csd2Manager>;
template class MapPickup<Diamond2csdmines1, Level2csdm1Manager>;
template class MapPickup<DiamondcsdmScript, Level2cdsmManager>;
template class MapPickup<DiamondScript4, Level14Manager>;
template class MapPickup<WebDestr2csd2, Level2csd2Manager>;
template class MapPickup<WebDestcsdmines1, Level2csdm1Manager>;
template class MapPickup<Webdestroycdsm, Level2cdsmManager>;
template class MapPickup<GrassScript4, Level14Manager>;
template class MapPickup<Ice4perv, Level4Pervuy>;
template class MapPickup<DiamondScript3, Level13Manager>;
template class MapPickup<DiamondScript6, Level16Manager>;
template class MapPickup<DiamondScript7, Level17Manager>;
template class MapPickup<GrassScript3, Level13Manager>;
template class MapPickup<GrassScript6, Level16Manager>;
template class MapPickup<GrassScript7, Level17Manager>;
template class MapPickup<DiamondScript2, Level12Manager>;
template class MapPickup<GrasScript2, Level12Manager>;
template class MapPickup<DiamondScript5, Level15Manager>;
template class MapPickup<GrassScript5, Level15Manager>;

// A new pickup needs a line here too; without it the class still builds but is not added to the
// registry.
void registerPickups(sf::Registry& registry) {
    registry.add<Diamond2sds2>("Diamond2sds2");
    registry.add<Diamond2csdmines1>("Diamond2csdmines1");
    registry.add<DiamondcsdmScript>("DiamondcsdmScript");
    registry.add<DiamondScript4>("DiamondScript4");
    registry.add<WebDestr2csd2>("WebDestr2csd2");
    registry.add<WebDestcsdmines1>("WebDestcsdmines1");
    registry.add<Webdestroycdsm>("Webdestroycdsm");
    registry.add<GrassScript4>("GrassScript4");
    registry.add<Ice4perv>("Ice4perv");
    registry.add<DiamondScript3>("DiamondScript3");
    registry.add<DiamondScript6>("DiamondScript6");
    registry.add<DiamondScript7>("DiamondScript7");
    registry.add<GrassScript3>("GrassScript3");
    registry.add<GrassScript6>("GrassScript6");
    registry.add<GrassScript7>("GrassScript7");
    registry.add<DiamondScript2>("DiamondScript2");
    registry.add<GrasScript2>("GrasScript2");
    registry.add<DiamondScript5>("DiamondScript5");
    registry.add<GrassScript5>("GrassScript5");
}

}  // namespace stonefall
