#include "builtinmap/prototype.hpp"

#include <string>

#include "builtinmap/maps/tables.hpp"

namespace stonefall {

namespace {
constexpr std::string_view kTable = "mapproto";
}

NewBehaviourScript1::NewBehaviourScript1() {
    const MapTable* t = findMapTable(kTable);
    fromTable_ = t && t->width == W && t->height == H;
    if (!fromTable_) {
        array2D.fill(MapCell::Rock);
        return;
    }
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) array2D.set(x, y, static_cast<MapCell>(t->at(x, y)));
}

void NewBehaviourScript1::describe(sf::Describer<NewBehaviourScript1>& d) {
    using T = NewBehaviourScript1;
    d.link("prefab1", &T::prefab1).link("prefab2", &T::prefab2).link("prefab3", &T::prefab3);
    d.link("bos", &T::bos);
    d.field("klag", &T::klag).field("i1", &T::i1).field("j1", &T::j1);
    d.field("array2D", &T::array2D);
}

// Every cell gets a tile, by what it holds now: the outline, open cave, or anything else (rock
// and the player's cell alike). The tiles never change afterwards.
void NewBehaviourScript1::start() {
    if (!fromTable_)
        warnOnce("table", "no map table \"" + std::string(kTable) + "\" of 40 x 25; the board is solid rock");
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const MapCell c = array2D.get(x, y);
            const auto& [tmpl, name] = c == MapCell::EdgeWall ? std::pair{&prefab1, "prefab1"}
                                       : c == MapCell::Empty  ? std::pair{&prefab2, "prefab2"}
                                                              : std::pair{&prefab3, "prefab3"};
            instantiateOrWarn(*tmpl, name, {float(x), float(y), 0}, "its cells get no tile");
        }
    }
}

void Actor::describe(sf::Describer<Actor>& d) {
    d.field("pos", &Actor::pos).link("sw", &Actor::sw).link("brd", &Actor::brd);
    d.field("almove", &Actor::almove).field("actf", &Actor::actf);
    d.field("ax", &Actor::ax).field("ay", &Actor::ay).field("peredvflag", &Actor::peredvflag);
    d.state("x", &Actor::x).state("y", &Actor::y).state("t", &Actor::t).state("speed", &Actor::speed);
}

// He looks for his start in the second column, bottom up, and glides there from wherever the
// scene put him; he takes no step before he has arrived.
void Actor::start() {
    if (!anim()) warnOnce("anim", "the actor has no animator; his steps are not animated");
    if (!sw.get()) warnOnce("sw", "no swipe detector is linked; only the keys move the actor");
    if (const NewBehaviourScript1* b = brd.get()) {
        for (int row = 0; row < NewBehaviourScript1::H; ++row) {
            if (b->cellAt(1, row) == MapCell::Player) {
                x = 1;
                y = row;
                break;
            }
        }
    } else {
        warnOnce("brd", "no board is linked; the actor cannot step");
    }
    pos = {float(x), float(y), object().position().z};
}

void Actor::frame() {
    if (NewBehaviourScript1* b = brd.get()) {
        // Left first; a step moves pos a whole cell, so the later directions find him on his way.
        step(*b, kWholeLeft) || step(*b, kWholeRight) || step(*b, kWholeUp) || step(*b, kWholeDown);
    }
    glide(object(), pos, speed);
}

bool Actor::step(NewBehaviourScript1& b, const WholeStepDir& d) {
    // Only the right step may enter a right passage. A box is pushed in all four directions,
    // the right one too.
    static constexpr MapCodeSet kEnterRight{MapCell::Empty, MapCell::RightPassage};
    static constexpr MapCodeSet kEnterOther{MapCell::Empty};
    static constexpr MapCodeSet kBox{MapCell::Box};
    if (!directionInput(engine(), sw.get(), d.dir) || !atRest()) return false;
    const WholeStepResult r =
        wholeStep(b.array2D, cellX(), cellY(), d, d.dir == KeypadDir::Right ? kEnterRight : kEnterOther, kBox);
    if (r.kind == WholeStepKind::None) return false;
    if (r.kind == WholeStepKind::Push && d.dir == KeypadDir::Right) peredvflag = true;
    pos.x += float(d.dx);
    pos.y += float(d.dy);
    // The parameters stay as set until the next step: they show the last step's direction.
    params_.show(anim(), d.param);
    return true;
}

}  // namespace stonefall
