/*
 * Runs a pushable box whose target cell moves at once while its picture glides after it. start()
 * puts the box on its manager's board, and frame() then tries pushes and glides. Where the rules
 * allow blasts, frame() also starts test1(), which shares the target and both flags with it.
 */
#include "builtinmap/boxes.hpp"

namespace stonefall {

template <class D, class Host>
void MapBox<D, Host>::describeBox(sf::Describer<D>& d) {
    d.link("player", &Core::player).link("sw", &Core::sw).link("brd", &Core::brd);
    d.state("pos", Core::posField()).state("speed", Core::speedField());
}

template <class D, class Host>
void MapBox<D, Host>::start() {
    // Set first, because cellX() and cellY() below read the target to choose the board cell.
    pos = this->object().position();
    if (D::kRules.destroyedByBlast) {
        animator = this->object().animator ? &*this->object().animator : nullptr;
        if (!animator) this->warnOnce("animator", "no animator; its destruction is not shown");
    }
    if (!player) this->warnOnce("player", "no player linked; the box is never pushed");
    Host* m = brd.get();
    if (!m) {
        this->warnOnce("brd", "no manager linked; the box stands still and is on no board");
        return;
    }
    m->array2D.set(cellX(), cellY(), MapCell::Box);
}

template <class D, class Host>
void MapBox<D, Host>::frame() {
    Host* m = brd.get();
    if (!m) return;
    if (D::kRules.destroyedByBlast && !doomed_ && atRest() && m->cellAt(cellX(), cellY()) == MapCell::BlastMark) {
        doomed_ = true;
        this->startRoutine(test1());
    }
    if (!cleared_) {
        constexpr MapPushRule rule{.code = MapCell::Box, .gate = PushGate::Fg};
        for (const MapPushDir& d : {kPushRight, kPushLeft, kPushUp, kPushDown}) {
            // One push a frame: pushed right from x = 5, pos.x is 6 while the picture is still at
            // 5, so the later directions are skipped.
            if (!atRest()) break;
            // Only the push to the right shows the right-hand sprite.
            if (tryPush(*m, player.get(), sw.get(), cellX(), cellY(), rule, d, d.dx > 0 ? m->r2 : m->l2)) {
                pos.x += float(d.dx);
                pos.y += float(d.dy);
            }
        }
    }
    glide(this->object(), pos, speed);
}

template <class D, class Host>
sf::Routine MapBox<D, Host>::test1() {
    co_await this->wait(0.5f);
    if (animator) animator->play("boxdestroy");
    this->engine().destroy(&this->object(), 0.5f);
    // A box pushed while doomed clears the cell it went to; what moved into a cell it left stays.
    if (Host* m = brd.get()) {
        const MapCell c = m->cellAt(cellX(), cellY());
        if (c == MapCell::Box || c == MapCell::BlastMark) m->array2D.set(cellX(), cellY(), MapCell::Empty);
    }
    // The object outlasts its board cell by the destroy delay; this bars pushes meanwhile.
    cleared_ = true;
}

// The member bodies are in this source file, so each box type must be instantiated here to link.
template class MapBox<Boxcdsm, Level2cdsmManager>;
template class MapBox<BoxLaz, Level3lazManager>;

}  // namespace stonefall
