#include "scenetext/relay.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

void WdLazMakPropyck::describe(sf::Describer<WdLazMakPropyck>& d) {
    d.field("prflBPR", &WdLazMakPropyck::prflBPR).field("spr1", &WdLazMakPropyck::spr1);
    d.field("spr2", &WdLazMakPropyck::spr2).link("brd", &WdLazMakPropyck::brd).state("pos", &WdLazMakPropyck::pos);
}

void WdLazMakPropyck::start() {
    pos = object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked; the relay is on no board");
        return;
    }
    hub->array2D.set(int(pos.x), int(pos.y), ActCell::Relay);
}

void WdLazMakPropyck::show(const std::string& sprite) {
    if (!object().sprite) object().sprite.emplace();
    object().sprite->sprite = sprite;
}

void WdLazMakPropyck::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    ActBoard& board = hub->array2D;
    const int x = int(pos.x), y = int(pos.y);
    const bool fed = board.get(x - 1, y) == ActCell::BeamRight;
    if (fed && board.get(x, y) == ActCell::Relay) {
        board.set(x, y, ActCell::LaserRight);
        // The relayed beam starts only in a free cell of the board: whatever stands on the
        // right keeps its cell, and the beam waits for the next lighting.
        if (board.get(x + 1, y) == ActCell::Empty && !makeSegment(engine(), prflBPR, x + 1, y))
            warnOnce("prflBPR", "no frost template (prflBPR); nothing is relayed");
        show(spr1);
    }
    if (board.get(x, y) == ActCell::LaserRight && !fed) {
        board.set(x, y, ActCell::Relay);
        show(spr2);
    }
}

}  // namespace stonefall
