/*
 * Breaks walls that talk to each other only through the board. A wall writes its code into its
 * cell at the start, and frame() then polls that cell and the player. A push empties the cell and
 * marks the next wall in its direction; a marked wall runs tst2, which marks its own neighbours in
 * turn.
 */
#include "builtinmap/breakable_walls.hpp"

#include <string_view>

#include "builtinmap/push.hpp"

namespace stonefall {

template <class D, class Host>
void MapBreakWall<D, Host>::describe(sf::Describer<D>& d) {
    d.link("player", &MapBreakWall::player).link("brd", &MapBreakWall::brd).link("sw", &MapBreakWall::sw);
    d.state("pos", &MapBreakWall::pos).state("x", &MapBreakWall::x).state("y", &MapBreakWall::y);
}

template <class D, class Host>
void MapBreakWall<D, Host>::start() {
    pos = this->object().position();
    x = int(pos.x);
    y = int(pos.y);
    anim2 = this->object().animator ? &*this->object().animator : nullptr;
    if (!anim2) this->warnOnce("anim2", "no animator; it breaks without its animation");
    if (!player) this->warnOnce("player", "no player linked; the wall is never broken by a push");
    Host* m = brd.get();
    if (!m) {
        this->warnOnce("brd", "no manager linked; the wall is on no board");
        return;
    }
    m->array2D.set(x, y, MapCell::BreakableWall);
}

// Changes the player's picture, not the wall's; with no player linked or an empty name nothing
// changes.
template <class D, class Host>
void MapBreakWall<D, Host>::show(const std::string& sprite) {
    sf::SceneObject* p = player.get();
    if (!p || sprite.empty()) return;
    if (!p->sprite) p->sprite.emplace();
    p->sprite->sprite = sprite;
}

template <class D, class Host>
void MapBreakWall<D, Host>::frame() {
    Host* m = brd.get();
    if (!m) return;
    // The mark stays in the cell while tst2 waits, so chained_ keeps later frames from starting it
    // again.
    if (m->cellAt(x, y) == MapCell::ChainMark && !chained_) {
        chained_ = true;
        this->startRoutine(tst2());
    }
    const bool rest = playerAtRest(*m);
    // The test of the cell's code fails once pushBreak has emptied it, so a held key starts no
    // second break.
    if (rest && asked(KeypadDir::Right) && playerIn(*m, x - 1, y) && m->cellAt(x, y) == MapCell::BreakableWall) {
        pushed_ = true;
        this->startRoutine(tst());
    }
    if (rest && asked(KeypadDir::Left) && playerIn(*m, x + 1, y)) show(m->l2);
    if (rest && asked(KeypadDir::Up) && playerIn(*m, x, y - 1) && m->cellAt(x, y) == MapCell::BreakableWall) {
        show(m->u2);
        pushed_ = true;
        this->startRoutine(tstw());
    }
    if (rest && asked(KeypadDir::Down) && playerIn(*m, x, y + 1)) show(m->d2);
}

// For a wall at (5, 3), a push to the right passes (1, 0): (5, 3) empties and (6, 3) is marked if
// it holds a breakable wall. Both happen before the first wait, while the wall is still drawn.
template <class D, class Host>
sf::Routine MapBreakWall<D, Host>::pushBreak(int nx, int ny) {
    if (Host* m = brd.get()) {
        m->almove = false;
        m->array2D.set(x, y, MapCell::Empty);
        if (m->cellAt(x + nx, y + ny) == MapCell::BreakableWall) m->array2D.set(x + nx, y + ny, MapCell::ChainMark);
    }
    for (const char* name : kWalkerMoveParams) setParam(name, false);
    setParam("pmr1", true);
    setParam("pmr2", false);
    setParam("right2", false);
    co_await this->wait(0.2f);
    setParam("pmr1", false);
    setParam("right2", false);
    setParam("pmr2", true);
    play("brkw1");
    co_await this->wait(0.2f);
    setParam("pmr2", false);
    play("brkw2");
    co_await this->wait(0.2f);
    play("brkw3");
    if (Host* m = brd.get()) m->almove = true;
    // Removed only once input is back, however long the frames were.
    this->engine().destroy(&this->object(), 0.1f);
}

// A marked wall at (6, 3) marks (7, 3) and (6, 4) after its wait, so a row breaks one wall after
// another, at least 0.07 s apart.
template <class D, class Host>
sf::Routine MapBreakWall<D, Host>::tst2() {
    co_await this->wait(0.07f);
    if (Host* m = brd.get()) {
        if (m->cellAt(x + 1, y) == MapCell::BreakableWall) m->array2D.set(x + 1, y, MapCell::ChainMark);
        if (m->cellAt(x, y + 1) == MapCell::BreakableWall) m->array2D.set(x, y + 1, MapCell::ChainMark);
        leaveCell(m->array2D, x, y, MapCell::ChainMark);
    }
    play("breakwalldest");
    this->engine().destroy(&this->object(), 0.3f);
}

// The template's bodies are in this .cpp, so a wall class for another level needs its own line
// here to link.
template class MapBreakWall<BreakWall2csd2, Level2csd2Manager>;
template class MapBreakWall<BreakWallcsd2mines1, Level2csdm1Manager>;

}  // namespace stonefall
