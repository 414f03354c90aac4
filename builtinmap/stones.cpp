/*
 * Runs the stones of five levels from one template, with each stone's kRules choosing the order
 * and the conditions of its steps. A fall, roll or push changes the board at once and shifts pos;
 * the object then glides after it, and no other step starts until it is at rest again.
 */
#include "builtinmap/stones.hpp"

namespace stonefall {

template <class D, class Host>
void MapStone<D, Host>::describeStone(sf::Describer<D>& d) {
    d.link("player", &Core::player).link("sw", &Core::sw).link("brd", &Core::brd);
    d.state("pos", Core::posField()).state("speed", Core::speedField());
    d.state("ka", &QuarterTurn::ka).state("xa", &QuarterTurn::xa);
    if (D::kRules.countsFall) d.state("km", &MapStone::km);
}

template <class D, class Host>
void MapStone<D, Host>::start() {
    pos = this->object().position();
    if (!player) this->warnOnce("player", "no player linked; the stone is never pushed");
    Host* m = brd.get();
    if (!m) {
        this->warnOnce("brd", "no manager linked; the stone lies still and is on no board");
        return;
    }
    m->array2D.set(cellX(), cellY(), MapCell::Stone);
}

// Without a manager nothing below runs, the glide included. The first step that succeeds puts the
// stone under way, so the order here decides whether a push or a fall wins when both are possible.
template <class D, class Host>
void MapStone<D, Host>::frame() {
    Host* m = brd.get();
    if (!m) return;
    if (D::kRules.pushFirst) {
        push(*m);
        fallOrRoll(*m);
    } else {
        fallOrRoll(*m);
        if (D::kRules.countsFall) landing(*m);
        push(*m);
    }
    glide(this->object(), pos, speed);
    this->object().transform.rotation = xa;
}

// Shifts only the target and the turn; the caller must have written the board itself.
template <class D, class Host>
void MapStone<D, Host>::move(int dx, int dy) {
    if (dx) turn(dx);
    pos.x += float(dx);
    pos.y += float(dy);
}

template <class D, class Host>
void MapStone<D, Host>::fallOrRoll(Host& m) {
    if (!atRest()) return;
    const int x = cellX(), y = cellY();
    const MapCell below = m.cellAt(x, y - 1);
    if (D::kRules.fallInto->has(below)) {
        m.array2D.set(x, y - 1, MapCell::Stone);
        // Clears the old cell only while it still shows the stone, so another code written there
        // meanwhile stays.
        leaveCell(m.array2D, x, y, MapCell::Stone);
        move(0, -1);
        if (D::kRules.countsFall) ++km;
        return;
    }
    if (below != MapCell::Stone && below != MapCell::Diamond) return;
    // Only plain air beside it and below that lets it roll; right goes first.
    for (const int dx : {1, -1}) {
        // A stone at (5, 3) rolls right only if (6, 2) and (6, 3) are both Empty; it goes to (6,
        // 3), and the drop to (6, 2) is a later step.
        if (m.cellAt(x + dx, y - 1) != MapCell::Empty || m.cellAt(x + dx, y) != MapCell::Empty) continue;
        leaveCell(m.array2D, x, y, MapCell::Stone);
        m.array2D.set(x + dx, y, MapCell::Stone);
        move(dx, 0);
        return;
    }
}

// Must run after fallOrRoll: a stone that rolls off is no longer at rest here and keeps its count.
// One cell down, a roll and one more cell down thus give km 2, enough for a mine.
template <class D, class Host>
void MapStone<D, Host>::landing(Host& m) {
    if (!atRest()) return;
    const int x = cellX(), y = cellY();
    const MapCell below = m.cellAt(x, y - 1);
    if (below == MapCell::Empty) return;
    if (below == MapCell::Mine && km >= 2) m.array2D.set(x, y - 1, MapCell::BlastMark);
    km = 0;
}

template <class D, class Host>
void MapStone<D, Host>::push(Host& m) {
    const MapPushRule rule{.code = MapCell::Stone, .gate = D::kRules.gate};
    for (const MapPushDir& d : {kPushRight, kPushLeft}) {
        // A push moves the stone, so the one after it finds it under way.
        if (!atRest()) return;
        if (tryPush(m, player.get(), sw.get(), cellX(), cellY(), rule, d, d.dx > 0 ? m.r2 : m.l2)) move(d.dx, 0);
    }
}

// The member bodies live in this file, so each stone and manager pair needs its line here to link.
template class MapStone<Stone2csdmines, Level2cdsmManager>;
template class MapStone<Stone2csdmines1, Level2csdm1Manager>;
template class MapStone<Stone2csd2, Level2csd2Manager>;
template class MapStone<Stone14, Level14Manager>;
template class MapStone<Stone, Level12Manager>;

}  // namespace stonefall
