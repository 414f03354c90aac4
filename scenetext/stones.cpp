/*
 * Runs the stones on both hubs' boards: one template holds the behaviour, and a constant rule
 * table per kind selects what a stone may fall into, roll off, enter, crush or blast. A frame
 * first lets a resting stone read the board, then lets the player push it, then glides the picture
 * towards `pos`. Sideways moves go in two parts, with `fk` false during the first to hold the
 * rules back. A stone whose whole frame changed nothing rests until the board near it changes.
 */
#include "scenetext/stones.hpp"

#include <type_traits>

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/push.hpp"
#include "scenetext/second_hub.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// Air, the snakes and falling icicles the deadly stones crush, and beams they break through.
constexpr ActCodeSet kDeadlyFall{ActCell::Empty, ActCell::Enemy, ActCell::BeamDown, ActCell::BeamLeft,
                                 ActCell::BeamRight};
constexpr ActCodeSet kHarmlessFall{ActCell::Empty, ActCell::Enemy};
constexpr ActCodeSet kHollowFall{ActCell::Empty, ActCell::Hollow};
// What a deadly stone rolls or is kicked into: air or a beam segment.
constexpr ActCodeSet kOpenOrBeam{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight};
constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};
constexpr ActCodeSet kEmptyOrWind{ActCell::Empty, ActCell::Wind};
constexpr ActCodeSet kRound{ActCell::Diamond, ActCell::Stone};
constexpr ActCodeSet kRoundOrMine{ActCell::Diamond, ActCell::Stone, ActCell::Mine};
constexpr ActCodeSet kMineOnly{ActCell::Mine};
// Matches no code. A rule that a kind does without points here, so the tables' pointers can be
// followed without a null test.
constexpr ActCodeSet kNone{};
constexpr ActCodeSet kStone{ActCell::Stone};
constexpr ActCodeSet kStoneOrPushed{ActCell::Stone, ActCell::PushedStone};

}  // namespace

// On a mine this kind tries to roll after a fall of fewer than two cells and blasts it after a
// longer one: `k` 1 takes the roll, `k` 2 skips it and reaches the landing rule.
const StoneRules StoneDlyaMin::kRules{.fallInto = &kDeadlyFall,
                                      .rollOff = &kRound,
                                      .rollOffShortFall = &kMineOnly,
                                      .rollSide = &kOpenOrBeam,
                                      .pushRightBeyond = &kOpenOrBeam,
                                      .pushLeftBeyond = &kOpenOrBeam,
                                      .pushLeftCode = ActCell::Stone,
                                      .own = &kStone,
                                      .deadly = true,
                                      .rises = false,
                                      .floats = false,
                                      .takenByTeleport = true,
                                      .pushNeedsJiv = true,
                                      .pushNeedsFgm = false,
                                      .stopAtRest = false,
                                      .landing = StoneLanding::BlastThenReset};
const StoneRules Stone15::kRules{.fallInto = &kDeadlyFall,
                                 .rollOff = &kRoundOrMine,
                                 .rollOffShortFall = &kNone,
                                 .rollSide = &kOpenOrBeam,
                                 .pushRightBeyond = &kOpenOrBeam,
                                 .pushLeftBeyond = &kOpenOrBeam,
                                 .pushLeftCode = ActCell::Stone,
                                 .own = &kStone,
                                 .deadly = true,
                                 .rises = false,
                                 .floats = false,
                                 .takenByTeleport = true,
                                 .pushNeedsJiv = true,
                                 .pushNeedsFgm = false,
                                 .stopAtRest = false,
                                 .landing = StoneLanding::ResetAfterShortFall};
const StoneRules StoneDlyaMinuXoloda::kRules{.fallInto = &kDeadlyFall,
                                             .rollOff = &kNone,
                                             .rollOffShortFall = &kRoundOrMine,
                                             .rollSide = &kOpenOrBeam,
                                             .pushRightBeyond = &kEmptyOrWind,
                                             .pushLeftBeyond = &kEmptyOrWind,
                                             .pushLeftCode = ActCell::Stone,
                                             .own = &kStone,
                                             .deadly = true,
                                             .rises = true,
                                             .floats = false,
                                             .takenByTeleport = true,
                                             .pushNeedsJiv = true,
                                             .pushNeedsFgm = false,
                                             .stopAtRest = false,
                                             .landing = StoneLanding::ResetOrBlast};
const StoneRules Stone1::kRules{.fallInto = &kHarmlessFall,
                                .rollOff = &kRound,
                                .rollOffShortFall = &kNone,
                                .rollSide = &kOnlyEmpty,
                                .pushRightBeyond = &kOnlyEmpty,
                                .pushLeftBeyond = &kOnlyEmpty,
                                .pushLeftCode = ActCell::Stone,
                                .own = &kStone,
                                .deadly = false,
                                .rises = false,
                                .floats = false,
                                .takenByTeleport = true,
                                .pushNeedsJiv = true,
                                .pushNeedsFgm = false,
                                .stopAtRest = true,
                                .landing = StoneLanding::None};
const StoneRules Stone2csd1::kRules{.fallInto = &kHollowFall,
                                    .rollOff = &kRound,
                                    .rollOffShortFall = &kNone,
                                    .rollSide = &kOnlyEmpty,
                                    .pushRightBeyond = &kOnlyEmpty,
                                    .pushLeftBeyond = &kOnlyEmpty,
                                    .pushLeftCode = ActCell::Stone,
                                    .own = &kStone,
                                    .deadly = false,
                                    .rises = false,
                                    .floats = false,
                                    .takenByTeleport = true,
                                    .pushNeedsJiv = true,
                                    .pushNeedsFgm = false,
                                    .stopAtRest = true,
                                    .landing = StoneLanding::None};
// A push to the left hands over `PushedStone` as the code instead of `Stone`. That mark is what
// lets the stone float when wind is above it, and `own` lists both codes so that either still
// counts as its own.
const StoneRules StoneObj::kRules{.fallInto = &kHollowFall,
                                  .rollOff = &kRound,
                                  .rollOffShortFall = &kNone,
                                  .rollSide = &kOnlyEmpty,
                                  .pushRightBeyond = &kOnlyEmpty,
                                  .pushLeftBeyond = &kEmptyOrWind,
                                  .pushLeftCode = ActCell::PushedStone,
                                  .own = &kStoneOrPushed,
                                  .deadly = false,
                                  .rises = false,
                                  .floats = true,
                                  .takenByTeleport = false,
                                  .pushNeedsJiv = false,
                                  .pushNeedsFgm = true,
                                  .stopAtRest = true,
                                  .landing = StoneLanding::None};

template <class D, class Hub>
void StoneCore<D, Hub>::describeStone(sf::Describer<D>& d) {
    const StoneRules& r = D::kRules;
    d.link("brd", &StoneCore::brd).link("player", &StoneCore::player).link("sw", &StoneCore::sw);
    if (r.deadly) d.link("loseMenuUI", &StoneCore::loseMenuUI).link("StoneUI", &StoneCore::StoneUI);
    // The pushed-mark stone lets scene data set its target and its free flag; it has no life.
    if constexpr (std::is_same_v<D, StoneObj>)
        d.field("pos", &StoneCore::pos).field("fk", &StoneCore::fk);
    else
        d.state("pos", &StoneCore::pos).state("fk", &StoneCore::fk).field("jiv", &StoneCore::jiv);
    if (r.deadly) d.state("k", &StoneCore::k);
    d.state("nap", &RollingAngle::nap).state("ka", &RollingAngle::ka).state("xa", &RollingAngle::xa);
}


template <class D, class Hub>
void StoneCore<D, Hub>::playSound() {
    // The sound is the look of the scene data: a stone without a sound source rolls in silence.
    if (maudio) maudio->play();
}

template <class D, class Hub>
void StoneCore<D, Hub>::stopSound() {
    // Only a sound that plays is stopped, so a stone lying still adds nothing frame after frame.
    if (maudio && maudio->playing) maudio->stop();
}

template <class D, class Hub>
void StoneCore<D, Hub>::start() {
    pos = this->object().position();
    maudio = this->object().sound ? &*this->object().sound : nullptr;
    Hub* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the stone lies still and is on no board");
        return;
    }
    if (!player) this->warnOnce("player", "no player linked; the stone cannot be pushed");
    hub->array2D.set(cellX(), cellY(), ActCell::Stone);
}

template <class D, class Hub>
void StoneCore<D, Hub>::frame() {
    Hub* hub = brd.get();
    if (!hub) return;
    const StoneRules& r = D::kRules;
    // The stamp is taken before a rule can write to the board and compared at the end of the
    // frame; read later, it would hide the stone's own changes.
    const sf::CellStamp* stamp = hub->array2D.stamp(cellX(), cellY());
    const sf::CellStamp seen = stamp ? *stamp : 0;
    const Calm before = calm();
    const bool ran = atRest() && fk;   // the rules look at the board this frame
    // Kinds with this rule fall silent and drop their roll direction as soon as they are at rest;
    // the others leave that to their landing rule.
    if (r.stopAtRest && atRest() && fk) {
        stopSound();
        nap = KeypadDir::None;
    }
    // True means the stone has been handed to `destroy`, so the rest of the frame must not run for
    // it.
    if (atRest() && fk && restRules(*hub)) return;
    push(*hub);
    // The first part of a sideways move has arrived: the second part is added to the target and
    // `fk` is set again. The rules still wait, as the stone is not at rest until that part is
    // covered too.
    if (!fk && atRest() && nap != KeypadDir::None) {
        pos.x += secondHalf();
        fk = true;
    }
    sf::SceneObject& o = this->object();
    o.setPosition(sf::moveTowards(o.position(), pos, this->engine().deltaTime() * hub->speed));
    o.transform.rotation = xa;
    if (ran) restIfCalm(*hub, stamp, seen, before);
}

// Holds the stone's own state as it stands now. New state that affects its behaviour must be added
// here too, or a stone could go to rest while that state is still changing.
template <class D, class Hub>
typename StoneCore<D, Hub>::Calm StoneCore<D, Hub>::calm() const {
    return {.pos = pos, .k = k, .ka = ka, .xa = xa, .nap = nap, .fk = fk, .jiv = jiv,
            .sounding = maudio && maudio->playing};
}

template <class D, class Hub>
void StoneCore<D, Hub>::restIfCalm(Hub& hub, const sf::CellStamp* stamp, sf::CellStamp seen, const Calm& before) {
    // A frame that wrote nothing near the stone and changed none of its own state, with the
    // stone lying still in its cell, is the frame every following one would be, until a cell
    // near it changes; but a player beside or under it acts on input and on his own state.
    if (!stamp || *stamp != seen || !fk || !(calm() == before) || before.sounding) return;
    // An exact match is asked for, bit for bit, so that no remainder of a glide is left over when
    // the frames stop.
    if (!sf::sameBits(this->object().position(), pos)) return;
    const int x = cellX(), y = cellY();
    if (hub.array2D.get(x - 1, y) == ActCell::Player || hub.array2D.get(x + 1, y) == ActCell::Player ||
        hub.array2D.get(x, y - 1) == ActCell::Player)
        return;
    this->restUntilChanged(stamp);
}

// The rules are tried from top to bottom and the first that applies ends the attempt, so their
// order decides between them: a stone falls before it can crush, and rolls before it can land. The
// result is true only when a teleport took the stone away.
template <class D, class Hub>
bool StoneCore<D, Hub>::restRules(Hub& hub) {
    const StoneRules& r = D::kRules;
    auto& board = hub.array2D;
    const int x = cellX(), y = cellY();

    if (r.floats && board.get(x, y) == ActCell::PushedStone && board.get(x, y + 1) == ActCell::Wind) {
        // It rises through the column and gives the wind its cell back.
        board.set(x, y + 1, ActCell::PushedStone);
        board.set(x, y, ActCell::Wind);
        pos.y += 1;
        return false;
    }
    if (fallOneCell(board, x, y, *r.fallInto, ActCell::Stone, *r.own)) {
        pos.y -= 1;
        // Counts the cells fallen since the last reset: a drop of three cells from 0 leaves 3.
        // Later rules use it to tell a short fall from a long one.
        if (r.deadly) ++k;
        return false;
    }
    const ActCell below = board.get(x, y - 1);
    if constexpr (std::is_same_v<Hub, Act1LevManager>) {
        // With `k` at 0 a stone right above the player does him no harm; a fall of one cell makes
        // it 1, and the stone kills.
        if (r.deadly && below == ActCell::Player && k > 0) {
            // Repeats each frame while the player stays below; the kill itself is final.
            killPlayer(&hub, this->object(), loseMenuUI, StoneUI);
            return false;
        }
    }
    if (r.rises && riseOnWind(board, x, y, ActCell::Stone, *r.own)) {
        pos.y += 1;
        k = 0;
        return false;
    }
    // With a mine below and `k` 1 the second test can hold; with `k` 2 it cannot, and the code
    // goes on towards the landing rule. `k` is cleared even when neither side is free to roll to.
    if (r.rollOff->has(below) || (k < 2 && r.rollOffShortFall->has(below))) {
        k = 0;
        const KeypadDir d = rollDirection(board, x, y, *r.rollSide);
        if (d != KeypadDir::None) {
            rollOnBoard(board, x, y, d, ActCell::Stone, *r.own);
            playSound();
            fk = false;
            pos.x += firstHalf(d);
        }
        return false;
    }
    if (below == ActCell::TeleportIn) {
        if (!r.takenByTeleport) return false;
        // The cell is given up before the stone is destroyed, or its code would stay on the board
        // with no stone behind it.
        leaveCell(board, x, y, *r.own);
        jiv = false;
        this->engine().destroy(&this->object());
        return true;
    }
    land(hub, below);
    return false;
}

// Reached when no earlier rule applied. The landing rules differ in what a long fall leaves
// behind: `BlastThenReset` clears `k` after each landing, while the other two clear it only below
// 2. There a fall of three cells keeps `k` at 3, and a player who comes to be right below is still
// killed.
template <class D, class Hub>
void StoneCore<D, Hub>::land(Hub& hub, ActCell below) {
    const int x = cellX(), y = cellY();
    switch (D::kRules.landing) {
    case StoneLanding::None: break;
    case StoneLanding::BlastThenReset:
        if (k > 1 && below == ActCell::Mine) {
            stopSound();
            hub.array2D.set(x, y - 1, ActCell::BlastMark);
        }
        stopSound();
        nap = KeypadDir::None;
        k = 0;
        break;
    case StoneLanding::ResetAfterShortFall:
        if (k < 2) {
            stopSound();
            nap = KeypadDir::None;
            k = 0;
        }
        break;
    case StoneLanding::ResetOrBlast:
        if (k < 2) {
            stopSound();
            nap = KeypadDir::None;
            k = 0;
        } else if (below == ActCell::Mine) {
            stopSound();
            hub.array2D.set(x, y - 1, ActCell::BlastMark);
        }
        break;
    }
}

// Needs input on, a resting and free stone, and a player who has arrived at the hub's `pospl`. A
// stone that began to fall or roll earlier in this frame fails these tests, so it cannot be pushed
// from a cell it has already left.
template <class D, class Hub>
void StoneCore<D, Hub>::push(Hub& hub) {
    const StoneRules& r = D::kRules;
    if (!hub.almove || (r.pushNeedsJiv && !jiv)) return;
    if (!atRest() || !fk) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        this->warnOnce("player", "no player linked; the stone cannot be pushed");
        return;
    }
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    // Only a stone its cell still shows can be kicked out of it.
    if (!r.own->has(hub.cellAt(cellX(), cellY()))) return;
    PushRule rule;
    rule.kick = true;
    rule.needsFgm = r.pushNeedsFgm;
    rule.right = true;
    rule.code = ActCell::Stone;
    rule.freeSet = r.pushRightBeyond;
    KeypadDir d = pushStep(hub, sw.get(), cellX(), cellY(), rule);
    if (d == KeypadDir::None) {
        // Left is tried only when the right push did nothing, with its own code and its own set of
        // cells beyond: for `StoneObj` that is `PushedStone` into air or wind, against `Stone`
        // into air alone on the right.
        rule.right = false;
        rule.left = true;
        rule.code = r.pushLeftCode;
        rule.freeSet = r.pushLeftBeyond;
        d = pushStep(hub, sw.get(), cellX(), cellY(), rule);
    }
    if (d == KeypadDir::None) return;
    playSound();
    // From here the move runs as a roll does: `fk` keeps rules and pushes away until `frame` adds
    // the second part.
    fk = false;
    pos.x += firstHalf(d);
}

// Each kind is built with one hub type, and only `Stone2csd1` uses the second hub's. Without its
// line here a kind's bodies would be missing at link time.
template class StoneCore<StoneDlyaMin, Act1LevManager>;
template class StoneCore<Stone15, Act1LevManager>;
template class StoneCore<StoneDlyaMinuXoloda, Act1LevManager>;
template class StoneCore<Stone1, Act1LevManager>;
template class StoneCore<StoneObj, Act1LevManager>;
template class StoneCore<Stone2csd1, Level2Manager>;

}  // namespace stonefall
