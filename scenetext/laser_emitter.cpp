#include "scenetext/laser_emitter.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};

}  // namespace

void SamLazEngine::describe(sf::Describer<SamLazEngine>& d) {
    d.state("pos", &SamLazEngine::pos).field("prefly4", &SamLazEngine::prefly4);
    d.link("player", &SamLazEngine::player).link("sw", &SamLazEngine::sw).link("brd", &SamLazEngine::brd);
    d.field("ko", &SamLazEngine::ko).field("po", &SamLazEngine::po);
}


void SamLazEngine::start() {
    pos = object().position();
    if (sf::SceneObject* p = player.get()) anim = p->animator ? &*p->animator : nullptr;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked; the emitter stands still and is on no board");
        return;
    }
    hub->array2D.set(cellX(), cellY(), ActCell::LaserEmitter);
}

void SamLazEngine::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    if (atRest()) walks(*hub);
    if (hub->almove) push(*hub);
    object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * hub->speed));
}

void SamLazEngine::walks(Act1LevManager& hub) {
    if (!prefly4.object) {
        warnOnce("prefly4", "no beam template (prefly4); the emitter fires nothing");
        return;
    }
    const ActBoard& board = hub.array2D;
    const int x = cellX(), y = cellY();
    // The new pieces write their code only at their start, so the column still reads free for
    // the rest of this frame and the walk fills it all; the edge of the board ends it.
    for (ko = -1; board.get(x, y + ko) == ActCell::Empty; --ko) makeSegment(engine(), prefly4, x, y + ko);
    // Down the unbroken beam, one new piece under it where the cell below has come free.
    for (po = -1; board.get(x, y + po) == ActCell::BeamDown; --po)
        if (board.get(x, y + po - 1) == ActCell::Empty) makeSegment(engine(), prefly4, x, y + po - 1);
}

void SamLazEngine::push(Act1LevManager& hub) {
    if (!atRest()) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        warnOnce("player", "no player linked; the emitter cannot be pushed");
        return;
    }
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    const PushRule rule{.right = true, .left = true, .code = ActCell::LaserEmitter, .freeSet = &kOnlyEmpty,
                        .kick = true};
    switch (pushStep(hub, sw.get(), cellX(), cellY(), rule)) {
    case KeypadDir::Right: pos.x += 1; break;
    case KeypadDir::Left: pos.x -= 1; break;
    default: break;
    }
}

}  // namespace stonefall
