/*
 * Lets a snake patrol its column. Whenever it is at rest, the code in its own cell is looked at
 * first: a Stone there starts its removal, and otherwise ff picks the way of one crawl. A crawl
 * writes the board at once and shifts pos, and the glide brings the object after it over the
 * following frames.
 */
#include "builtinmap/vertical_snake.hpp"

#include "builtinmap/board_object.hpp"

namespace stonefall {

void SnakeVer5::describe(sf::Describer<SnakeVer5>& d) {
    d.field("ff", &SnakeVer5::ff).link("brd", &SnakeVer5::brd).link("sw", &SnakeVer5::sw);
    d.state("pos", &SnakeVer5::pos).state("x", &SnakeVer5::x).state("y", &SnakeVer5::y);
    d.state("speed", &SnakeVer5::speed).state("t", &SnakeVer5::t);
}

void SnakeVer5::start() {
    pos = object().position();
    x = int(pos.x);
    y = int(pos.y);
    if (Level15Manager* m = brd.get())
        m->array2D.set(x, y, MapCell::Snake);
    else
        warnOnce("brd", "no manager is linked; the snake stays where it is");
}

void SnakeVer5::frame() {
    Level15Manager* m = brd.get();
    if (m && atRest()) {
        if (m->cellAt(cellX(), cellY()) == MapCell::Stone) {
            // Once: a later request would not put the removal off anyway.
            if (!dying_) engine().destroy(&object(), 0.5f);
            dying_ = true;
        } else if (ff) {
            up(*m);
        } else {
            down(*m);
        }
    }
    glide(object(), pos, speed);
}

void SnakeVer5::up(Level15Manager& m) {
    if (atRest()) crawl(m, 1);
}

void SnakeVer5::down(Level15Manager& m) {
    if (atRest()) crawl(m, -1);
}

// A turn costs a frame: the step the new way is tried in the next one.
void SnakeVer5::crawl(Level15Manager& m, int dy) {
    const int sx = cellX(), sy = cellY();
    if (m.cellAt(sx, sy + dy) != MapCell::Empty) {
        // Set from the way that was blocked: up (dy 1) gives false, down (dy -1) gives true. A
        // snake shut in at both ends keeps flipping and stays put.
        ff = dy < 0;
        return;
    }
    leaveCell(m.array2D, sx, sy, MapCell::Snake);
    m.array2D.set(sx, sy + dy, MapCell::Snake);
    pos.y += float(dy);
}

}  // namespace stonefall
