#include "builtinmap/mine.hpp"

namespace stonefall {

namespace {
constexpr MapCodeSet kBlastable{MapCell::Box, MapCell::Soil, MapCell::Mine};
constexpr MapCodeSet kMineFallsInto{MapCell::Empty, MapCell::Snake};
// What test1 may clear: the mark that set it off or its own code (pushed in the landing frame).
constexpr MapCodeSet kMineOrMark{MapCell::Mine, MapCell::BlastMark};
}  // namespace

void MinecsdmScript::describe(sf::Describer<MinecsdmScript>& d) {
    d.link("player", &MinecsdmScript::player).link("sw", &MinecsdmScript::sw).link("brd", &MinecsdmScript::brd);
    d.field("km", &MinecsdmScript::km).field("almove", &MinecsdmScript::almove);
    d.state("pos", &MinecsdmScript::pos).state("speed", &MinecsdmScript::speed);
    d.state("ka", &QuarterTurn::ka).state("xa", &QuarterTurn::xa);
}

void MinecsdmScript::start() {
    pos = object().position();
    animator = object().animator ? &*object().animator : nullptr;
    if (!animator) this->warnOnce("animator", "no animator; the explosion is not shown");
    if (!player) this->warnOnce("player", "no player linked; the mine is never pushed");
    Level2cdsmManager* m = brd.get();
    if (!m) {
        this->warnOnce("brd", "no manager linked; the mine lies still and is on no board");
        return;
    }
    m->array2D.set(cellX(), cellY(), MapCell::Mine);
}

void MinecsdmScript::frame() {
    Level2cdsmManager* m = brd.get();
    if (!m) return;
    const int x = cellX(), y = cellY();
    // 1. A mark in its own cell: the blast repeats while the mark stands, so whatever comes
    //    beside it meanwhile is marked too.
    if (m->cellAt(x, y) == MapCell::BlastMark) {
        blast(*m);
        if (!exploding_) {
            km = 0;
            explode();
        }
    }
    // 2. Resting above a mark, it freezes.
    if (atRest() && m->cellAt(x, y - 1) == MapCell::BlastMark) almove = false;
    // 3. Frozen after a long fall: it marks itself and goes off next frame.
    if (atRest() && km >= 2 && !almove) m->array2D.set(x, y, MapCell::BlastMark);
    // 4. The switch is read here only, so a landing explosion below still lets it be pushed.
    if (!almove) return;
    fall(*m);
    if (atRest()) {
        const MapCell below = m->cellAt(cellX(), cellY() - 1);
        // 6. A short landing starts the count again.
        if (below != MapCell::Empty && km == 1) km = 0;
        // 7. A long one sets it off.
        if (!kMineFallsInto.has(below) && km >= 2) {
            blast(*m);
            km = 0;
            explode();
        }
    }
    roll(*m);
    push(*m);
    glide(object(), pos, speed);
    object().transform.rotation = xa;
}

void MinecsdmScript::blast(Level2cdsmManager& m) {
    const int x = cellX(), y = cellY();
    for (const auto& c : kBlastCells)
        if (kBlastable.has(m.cellAt(x + c[0], y + c[1]))) m.array2D.set(x + c[0], y + c[1], MapCell::BlastMark);
}

void MinecsdmScript::explode() {
    exploding_ = true;
    startRoutine(test1());
}

sf::Routine MinecsdmScript::test1() {
    almove = false;
    co_await wait(0.5f);
    if (animator) animator->play("minexplose");
    if (Level2cdsmManager* m = brd.get()) {
        if (kMineOrMark.has(m->cellAt(cellX(), cellY()))) m->array2D.set(cellX(), cellY(), MapCell::Empty);
    }
    engine().destroy(&object(), 0.5f);
}

void MinecsdmScript::move(int dx, int dy) {
    if (dx) turn(dx);
    pos.x += float(dx);
    pos.y += float(dy);
}

void MinecsdmScript::fall(Level2cdsmManager& m) {
    if (!atRest()) return;
    const int x = cellX(), y = cellY();
    if (!kMineFallsInto.has(m.cellAt(x, y - 1))) return;
    leaveCell(m.array2D, x, y, MapCell::Mine);
    m.array2D.set(x, y - 1, MapCell::Mine);
    ++km;
    move(0, -1);
}

void MinecsdmScript::roll(Level2cdsmManager& m) {
    if (!atRest()) return;
    const int x = cellX(), y = cellY();
    if (m.cellAt(x, y - 1) != MapCell::Mine) return;
    for (const int dx : {1, -1}) {
        if (m.cellAt(x + dx, y - 1) != MapCell::Empty || m.cellAt(x + dx, y) != MapCell::Empty) continue;
        leaveCell(m.array2D, x, y, MapCell::Mine);
        m.array2D.set(x + dx, y, MapCell::Mine);
        move(dx, 0);
        return;
    }
}

void MinecsdmScript::push(Level2cdsmManager& m) {
    constexpr MapPushRule rule{.code = MapCell::Mine, .gate = PushGate::Fg};
    for (const MapPushDir& d : {kPushRight, kPushLeft}) {
        if (!atRest()) return;
        if (tryPush(m, player.get(), sw.get(), cellX(), cellY(), rule, d, d.dx > 0 ? m.r2 : m.l2)) move(d.dx, 0);
    }
}

}  // namespace stonefall
