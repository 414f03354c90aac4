/*
 * Runs enemies that live on the hub's cell board: shared code moves them, kills and lets them die,
 * and a constant rule table per kind sets direction, passable cells, extra deaths and the count
 * raised. The board is written as soon as a step begins, while the picture glides after the target
 * `pos`, from which cells are read. A new step waits until the picture has arrived. The shared
 * frame tests deaths first, then a player in the cell, then steps and glides. The freezing kind
 * replaces that frame and lets its cell's code choose its behaviour.
 */
#include "scenetext/snakes.hpp"

#include "scenetext/falling.hpp"
#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/push.hpp"
#include "scenetext/triggers.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

constexpr ActCodeSet kAirOrPlayer{ActCell::Empty, ActCell::Player};
// A counted vertical snake climbs into a rightward beam.
constexpr ActCodeSet kAirPlayerOrBeamRight{ActCell::Empty, ActCell::Player, ActCell::BeamRight};
// The freezing snake moves through sideways beams both ways.
constexpr ActCodeSet kAirPlayerOrSideBeam{ActCell::Empty, ActCell::Player, ActCell::BeamLeft, ActCell::BeamRight};
// What a snake's step may leave behind it as air: its own code, or a blast mark on it that
// does it no harm.
constexpr ActCodeSet kOwnOrMark{ActCell::Enemy, ActCell::BlastMark};

// The frozen block falls through air, snakes and beams, and rolls and is kicked into air and
// beams.
constexpr ActCodeSet kFrozenFall{ActCell::Empty, ActCell::Enemy, ActCell::BeamDown, ActCell::BeamLeft,
                                 ActCell::BeamRight};
constexpr ActCodeSet kFrozenOpen{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight};
constexpr ActCodeSet kFrozenRollOff{ActCell::Diamond, ActCell::Stone, ActCell::Mine};
constexpr ActCodeSet kStoneOnly{ActCell::Stone};

// The keys and swipes of the entry test, in their order.
constexpr KeypadDir kEntryDirections[] = {KeypadDir::Left, KeypadDir::Right, KeypadDir::Up, KeypadDir::Down};

}  // namespace

// `f` starts false, and back in a row means right, so the first step from (4, 2) goes to (5, 2).
const SnakeRules SnakeHor::kRules{.typeName = "SnakeHor",
                                  .entersForward = &kAirOrPlayer,
                                  .entersBack = &kAirOrPlayer,
                                  .flipOnTurn = true};
const SnakeRules SnakeHorCnt::kRules{.typeName = "SnakeHorCnt",
                                     .entersForward = &kAirOrPlayer,
                                     .entersBack = &kAirOrPlayer,
                                     .flipOnTurn = true,
                                     .counts = SnakeCount::Trap};
const SnakeRules EnHorCntChest::kRules{.typeName = "EnHorCntChest",
                                       .entersForward = &kAirOrPlayer,
                                       .entersBack = &kAirOrPlayer,
                                       .flipOnTurn = true,
                                       .counts = SnakeCount::Chest};
// The step sets stay null here: `moves` is false, so the frame returns before they would be read.
const SnakeRules SnakeHorStatic::kRules{.typeName = "SnakeHorStatic", .moves = false, .entryTest = false};
const SnakeRules SnakeVer::kRules{.typeName = "SnakeVer",
                                  .vertical = true,
                                  .fForward = true,
                                  .entersForward = &kAirOrPlayer,
                                  .entersBack = &kAirOrPlayer};
// The beam widens only the climb; on the way down the snake enters nothing but air or the player.
// For a snake at (4, 5) the deaths look at (3, 5) for a rightward beam and at (4, 6) for a
// downward one.
const SnakeRules SnakeVerxCnt::kRules{
    .typeName = "SnakeVerxCnt",
    .vertical = true,
    .fForward = true,
    .speedPublic = true,
    .entersForward = &kAirPlayerOrBeamRight,
    .entersBack = &kAirOrPlayer,
    .deaths = {{.dx = -1, .dy = 0, .code = ActCell::BeamRight}, {.dx = 0, .dy = 1, .code = ActCell::BeamDown}},
    .deathCount = 2,
    .counts = SnakeCount::Trap};
// The first death, with offset (0, 0), looks at the snake's own cell, for when a blast mark has
// replaced its code there. At speed 1 a cell takes one second instead of half a second.
const SnakeRules SnakeVerxCntChest::kRules{.typeName = "SnakeVerxCntChest",
                                           .vertical = true,
                                           .fForward = true,
                                           .speed = 1,
                                           .speedPublic = true,
                                           .entersForward = &kAirOrPlayer,
                                           .entersBack = &kAirOrPlayer,
                                           .flipOnTurn = true,
                                           .deaths = {{.dx = 0, .dy = 0, .code = ActCell::BlastMark},
                                                      {.dx = 1, .dy = 0, .code = ActCell::Chest},
                                                      {.dx = 0, .dy = 1, .code = ActCell::Enemy}},
                                           .deathCount = 3,
                                           .counts = SnakeCount::Chest};
const SnakeRules MoroZiSnake::kRules{.typeName = "MoroZiSnake",
                                     .vertical = true,
                                     .fForward = true,
                                     .entersForward = &kAirPlayerOrSideBeam,
                                     .entersBack = &kAirPlayerOrSideBeam,
                                     .entryTest = false};

// --- Shared rules ------------------------------------------------------------------------------

template <class D>
void SnakeCore<D>::describeSnake(sf::Describer<D>& d) {
    const SnakeRules& r = D::kRules;
    d.state("pos", &SnakeCore::pos).link("loseMenuUI", &SnakeCore::loseMenuUI).link("Flameui", &SnakeCore::Flameui);
    d.state("x", &SnakeCore::x).state("y", &SnakeCore::y);
    if (r.counts == SnakeCount::Trap) d.link("nvbObj", &SnakeCore::nvbObj);
    if (r.counts == SnakeCount::Chest) d.link("nvbChObj", &SnakeCore::nvbChObj);
    if (r.speedPublic)
        d.field("speed", &SnakeCore::speed);
    else
        d.state("speed", &SnakeCore::speed);
    d.field("f", &SnakeCore::f).field("p", &SnakeCore::p).field("jiv", &SnakeCore::jiv);
    d.link("brd", &SnakeCore::brd).link("sw", &SnakeCore::sw).field("facingRight", &SnakeCore::facingRight);
    if (r.moves) d.op("Flip", &D::Flip);
}

void SnakeHor::describe(sf::Describer<SnakeHor>& d) { describeSnake(d); }
void SnakeHorCnt::describe(sf::Describer<SnakeHorCnt>& d) { describeSnake(d); }
void EnHorCntChest::describe(sf::Describer<EnHorCntChest>& d) { describeSnake(d); }
void SnakeHorStatic::describe(sf::Describer<SnakeHorStatic>& d) { describeSnake(d); }
void SnakeVer::describe(sf::Describer<SnakeVer>& d) { describeSnake(d); }
void SnakeVerxCnt::describe(sf::Describer<SnakeVerxCnt>& d) { describeSnake(d); }
void SnakeVerxCntChest::describe(sf::Describer<SnakeVerxCntChest>& d) { describeSnake(d); }

// `pos` takes the object's own place, so the snake begins at rest and may step in its first frame.
// Its cell is overwritten with the Enemy code whatever it held before.
template <class D>
void SnakeCore<D>::start() {
    sf::SceneObject& self = this->object();
    animator = self.animator ? &*self.animator : nullptr;
    pos = self.position();
    x = int(pos.x);
    y = int(pos.y);
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(x, y, ActCell::Enemy);
    else
        this->warnOnce("hub", "no hub linked; the snake stays still and is on no board");
}

template <class D>
void SnakeCore<D>::Flip() {
    facingRight = !facingRight;
    this->object().transform.scale.x = -this->object().transform.scale.x;
}

// `p` blocks further steps, but the snake still finishes its glide. The call can repeat on later
// frames while the player's code stays in the cell.
template <class D>
void SnakeCore<D>::kill(Act1LevManager& hub) {
    killPlayer(&hub, this->object(), loseMenuUI, Flameui, "player ubit");
    p = true;
}

template <class D>
void SnakeCore<D>::glide(float cellsPerSecond) {
    sf::SceneObject& o = this->object();
    o.setPosition(sf::moveTowards(o.position(), pos, this->engine().deltaTime() * cellsPerSecond));
}

// `jiv` goes false first, so the frames left before removal return early and the death is counted
// once. The count goes up at once, not when the object disappears half a second later.
template <class D>
void SnakeCore<D>::die(Act1LevManager& hub, bool clearCell) {
    jiv = false;
    // Only the snake's own code, or the mark that killed it, is cleared: a player who has
    // just stepped in keeps his.
    if (clearCell && kOwnOrMark.has(hub.array2D.get(cellX(), cellY())))
        hub.array2D.set(cellX(), cellY(), ActCell::Empty);
    if (animator) animator->play("die");
    switch (D::kRules.counts) {
    case SnakeCount::None: break;
    case SnakeCount::Trap:
        if (NevidObj* t = nvbObj.get())
            ++t->k;
        else
            this->warnOnce("count", "no trap trigger linked; its death is counted nowhere");
        break;
    case SnakeCount::Chest:
        if (NevidChestObj* t = nvbChObj.get())
            ++t->k;
        else
            this->warnOnce("count", "no chest trigger linked; its death is counted nowhere");
        break;
    }
    this->engine().destroy(&this->object(), 0.5f);
}

// The kind's own deaths come in table order, then the stone; the first match ends the test, so two
// causes in one frame raise the count by one.
template <class D>
bool SnakeCore<D>::deathTests(Act1LevManager& hub) {
    const SnakeRules& r = D::kRules;
    const ActBoard& b = hub.array2D;
    for (int i = 0; i < r.deathCount; ++i) {
        const SnakeDeath& t = r.deaths[i];
        if (b.get(cellX() + t.dx, cellY() + t.dy) == t.code) {
            die(hub, true);
            return true;
        }
    }
    if (b.get(cellX(), cellY()) == ActCell::Stone) {
        die(hub, false);
        return true;
    }
    return false;
}

template <class D>
void SnakeCore<D>::entryTest(Act1LevManager& hub) {
    if (hub.array2D.get(cellX(), cellY()) != ActCell::Player) return;
    // One kill for each key or swipe that brought him in; with none held he still dies, or
    // the snake's next step would erase him from the board.
    int active = 0;
    for (KeypadDir d : kEntryDirections)
        if (directionInput(this->engine(), sw.get(), d)) ++active;
    // With Left and Up active `kill` runs twice; with nothing active it runs once.
    for (int i = 0; i < (active > 0 ? active : 1); ++i) kill(hub);
}

// Looks one cell ahead and either enters it or turns. Going right from (5, 3) with (6, 3) blocked,
// it checks (4, 3): if that holds air or the player, `f` flips and the step to (4, 3) is tried in
// the next frame; if not, the snake stays and tries again. The cell behind must be air or the
// player even for kinds that may enter beams.
template <class D>
void SnakeCore<D>::step(Act1LevManager& hub, const ActCodeSet& forwardSet, const ActCodeSet& backSet, bool flip) {
    const bool vertical = D::kRules.vertical;
    // Forward is left in a row and up in a column.
    const int fx = vertical ? 0 : -1, fy = vertical ? 1 : 0;
    const int dx = f ? fx : -fx, dy = f ? fy : -fy;
    const ActCodeSet& enters = f ? forwardSet : backSet;
    ActBoard& b = hub.array2D;
    const int cx = cellX(), cy = cellY();
    const ActCell ahead = b.get(cx + dx, cy + dy);
    if (!enters.has(ahead)) {
        if (kAirOrPlayer.has(b.get(cx - dx, cy - dy))) {
            f = !f;
            if (flip) Flip();
        }
        return;
    }
    // The kill comes before the Enemy code overwrites the player's. `p` does not stop this step,
    // only the ones after it.
    if (ahead == ActCell::Player) kill(hub);
    if (kOwnOrMark.has(b.get(cx, cy))) b.set(cx, cy, ActCell::Empty);
    b.set(cx + dx, cy + dy, ActCell::Enemy);
    pos.x += float(dx);
    pos.y += float(dy);
}

template <class D>
void SnakeCore<D>::frame() {
    const SnakeRules& r = D::kRules;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the snake stays still and is on no board");
        return;
    }
    if (!jiv) return;
    if (!r.moves) {
        // Always at rest: a player in its cell dies on every frame he stays there.
        if (hub->array2D.get(cellX(), cellY()) == ActCell::Player) kill(*hub);
        deathTests(*hub);
        return;
    }
    // Dying ends the frame here, so a dead snake neither kills nor writes its code back into the
    // cell it has just cleared.
    if (deathTests(*hub)) return;
    if (r.entryTest) entryTest(*hub);
    if (atRest() && !p) step(*hub, *r.entersForward, *r.entersBack, r.flipOnTurn);
    glide(speed);
}

// --- Freezing snake ----------------------------------------------------------------------------

void MoroZiSnake::describe(sf::Describer<MoroZiSnake>& d) {
    describeSnake(d);
    d.link("player", &MoroZiSnake::player).field("YaSnake", &MoroZiSnake::YaSnake);
    d.field("morozSova", &MoroZiSnake::morozSova);
}

// No death tests run here, so a stone's code in the cell does not kill this snake but hands it to
// the frozen rules. The code is looked up afresh each frame, and an Enemy code brings the live
// rules back.
void MoroZiSnake::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the snake stays still and is on no board");
        return;
    }
    switch (hub->array2D.get(cellX(), cellY())) {
    case ActCell::Enemy: liveRules(*hub); break;
    case ActCell::Stone: frozenRules(*hub); break;
    case ActCell::Player:
        // The player has stepped into it: at rest, it kills him before any step, as the
        // other snakes do, instead of letting him pass and going still for good.
        if (jiv && atRest()) kill(*hub);
        liveRules(*hub);
        break;
    default: break;   // a blast mark or air: it does nothing
    }
}

void MoroZiSnake::liveRules(Act1LevManager& hub) {
    if (!jiv) return;
    if (atRest() && !p) step(hub, *kRules.entersForward, *kRules.entersBack, false);
    glide(speed);
}

// Tries a fall, then a roll, then a kick. Each one moves `pos` away from the picture, so
// `atRest()` fails for the tests that follow and a frame starts one move at most. The glide must
// stay last for that reason.
void MoroZiSnake::frozenRules(Act1LevManager& hub) {
    sf::SceneObject& self = object();
    if (animator) animator->enabled = false;
    if (self.sprite && !morozSova.empty()) self.sprite->sprite = morozSova;
    ActBoard& b = hub.array2D;
    const int cx = cellX(), cy = cellY();
    bool moved = false;
    if (atRest() && fallOneCell(b, cx, cy, kFrozenFall, ActCell::Stone, kStoneOnly)) {
        pos.y -= 1;
        moved = true;
    }
    if (!moved && atRest() && kFrozenRollOff.has(b.get(cx, cy - 1))) {
        const KeypadDir d = rollDirection(b, cx, cy, kFrozenOpen);
        if (d != KeypadDir::None) {
            rollOnBoard(b, cx, cy, d, ActCell::Stone, kStoneOnly);
            pos.x += d == KeypadDir::Right ? 1.0f : -1.0f;
        }
    }
    if (atRest()) {
        PushRule rule;
        rule.right = rule.left = true;
        rule.code = ActCell::Stone;
        rule.freeSet = &kFrozenOpen;
        rule.kick = true;
        const KeypadDir d = pushStep(hub, sw.get(), cx, cy, rule);
        if (d == KeypadDir::Right) pos.x += 1;
        if (d == KeypadDir::Left) pos.x -= 1;
    }
    // As a block it moves at the hub's speed, no longer at the snake's own.
    glide(hub.speed);
}

// The template bodies are in a source file, not the header, so each kind needs its line here; a
// new kind without one would fail to link.
template class SnakeCore<SnakeHor>;
template class SnakeCore<SnakeHorCnt>;
template class SnakeCore<EnHorCntChest>;
template class SnakeCore<SnakeHorStatic>;
template class SnakeCore<SnakeVer>;
template class SnakeCore<SnakeVerxCnt>;
template class SnakeCore<SnakeVerxCntChest>;
template class SnakeCore<MoroZiSnake>;

}  // namespace stonefall
