/*
 * Keeps a diamond's board code and its object in step while it falls, rolls and is taken. While it
 * is uncollected and at rest, each frame runs restRules, which tries pickup, then a fall, then a
 * roll, and stops at the first that applies; `pos` changes at once and the object glides after it.
 * collect ends the rules by clearing `ff`, but the glide goes on. The derived type supplies the
 * rules and, as member pointers, the hub counters to raise, so one template serves two hubs.
 */
#include "scenetext/diamonds.hpp"

#include "scenetext/falling.hpp"
#include "scenetext/hub.hpp"
#include "scenetext/second_hub.hpp"

namespace stonefall {

namespace {

// Air and the beam segments, which a diamond falls and rolls through as through air.
constexpr ActCodeSet kOpenOrBeam{ActCell::Empty, ActCell::BeamDown, ActCell::BeamLeft, ActCell::BeamRight};
constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};
constexpr ActCodeSet kRoundOrMine{ActCell::Diamond, ActCell::Stone, ActCell::Mine};
constexpr ActCodeSet kRound{ActCell::Diamond, ActCell::Stone};
constexpr ActCodeSet kOwn{ActCell::Diamond};

}  // namespace

const DiamondRules DiamondScript::kRules{.fallInto = &kOpenOrBeam,
                                         .rollOff = &kRoundOrMine,
                                         .rollSide = &kOpenOrBeam,
                                         .landsOnPlayer = true,
                                         .storesProgress = true,
                                         .pickupState = "ddestroy"};
int Act1LevManager::* const DiamondScript::kCounted = &Act1LevManager::vsegoCoint;
int Act1LevManager::* const DiamondScript::kPickupCount = &Act1LevManager::coinAmount;

const DiamondRules FiolDiamScript::kRules{.fallInto = &kOpenOrBeam,
                                          .rollOff = &kRoundOrMine,
                                          .rollSide = &kOpenOrBeam,
                                          .landsOnPlayer = true,
                                          .storesProgress = false,
                                          .pickupState = "FiolDDestroy"};
int Act1LevManager::* const FiolDiamScript::kCounted = &Act1LevManager::vsegoFiolCoint;
int Act1LevManager::* const FiolDiamScript::kPickupCount = &Act1LevManager::fiolCoinAmount;

// Here beams are not open to a fall or a roll, a mine below does not start a roll, and falling
// onto the player's head does not collect the diamond.
const DiamondRules Diamond2csd1::kRules{.fallInto = &kOnlyEmpty,
                                        .rollOff = &kRound,
                                        .rollSide = &kOnlyEmpty,
                                        .landsOnPlayer = false,
                                        .storesProgress = true,
                                        .pickupState = "ddestroy"};
int Level2Manager::* const Diamond2csd1::kCounted = &Level2Manager::vsegoCoint;
int Level2Manager::* const Diamond2csd1::kPickupCount = &Level2Manager::coinAmount;

template <class D, class Hub>
void DiamondCore<D, Hub>::describeDiamond(sf::Describer<D>& d) {
    d.link("brd", &DiamondCore::brd).field("aud", &DiamondCore::aud);
    d.state("pos", &DiamondCore::pos).state("ff", &DiamondCore::ff);
    if (D::kRules.landsOnPlayer) d.state("jey", &DiamondCore::jey);
}


template <class D, class Hub>
std::string DiamondCore<D, Hub>::who() const {
    return std::string(this->typeInfo() ? this->typeInfo()->name : "diamond") + " on \"" + this->object().name + "\"";
}

template <class D, class Hub>
void DiamondCore<D, Hub>::start() {
    sf::SceneObject& o = this->object();
    pos = o.position();
    animator = o.animator ? &*o.animator : nullptr;
    maudio = o.sound ? &*o.sound : nullptr;
    Hub* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the diamond lies still, on no board, and cannot be taken");
        return;
    }
    hub->array2D.set(cellX(), cellY(), ActCell::Diamond);
    ++(hub->*D::kCounted);
}

template <class D, class Hub>
void DiamondCore<D, Hub>::frame() {
    Hub* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the diamond lies still, on no board, and cannot be taken");
        return;
    }
    // Read before the rules run, so a write they make to this cell shows as a change below.
    const sf::CellStamp* stamp = hub->array2D.stamp(cellX(), cellY());
    const sf::CellStamp seen = stamp ? *stamp : 0;
    const sf::Vec3 was = pos;
    // The flag as it was before the rules. On the landing frame `fell` is true while `jey` turns
    // false, which puts off resting by one frame, since the rules read `jey`.
    const bool fell = jey;
    const bool ran = ff && atRest();
    if (ran) restRules(*hub);
    // A collected diamond still finishes its glide while its pickup plays.
    sf::SceneObject& o = this->object();
    o.setPosition(sf::moveTowards(o.position(), pos, this->engine().deltaTime() * hub->speed));
    // Lying still with nothing near it changed, it would find the same next frame.
    if (ran && ff && stamp && *stamp == seen && pos == was && !fell && !jey && sf::sameBits(o.position(), pos))
        this->restUntilChanged(stamp);
}

template <class D, class Hub>
void DiamondCore<D, Hub>::restRules(Hub& hub) {
    const DiamondRules& r = D::kRules;
    auto& board = hub.array2D;
    const int x = cellX(), y = cellY();

    // The player has stepped in: the cell is his now.
    if (board.get(x, y) == ActCell::Player) {
        collect(hub);
        return;
    }
    // A diamond that has just fallen onto the player's head is his too. One that came to rest
    // there otherwise (placed there, or rolled there) stays until he steps away.
    if (r.landsOnPlayer && jey && board.get(x, y - 1) == ActCell::Player) {
        // A diamond fallen from (3, 5) to (3, 4) over a player at (3, 3) gets here once its glide
        // ends, with `jey` still set by the fall. He has not entered this cell, so it is emptied
        // here, and only if the code is still the diamond's own.
        if (kOwn.has(board.get(x, y))) board.set(x, y, ActCell::Empty);
        collect(hub);
        return;
    }
    // Falling is tried before rolling, and success ends the rules for this frame.
    if (fallOneCell(board, x, y, *r.fallInto, ActCell::Diamond, kOwn)) {
        pos.y -= 1;
        jey = true;
        return;
    }
    jey = false;
    if (!r.rollOff->has(board.get(x, y - 1))) return;
    const KeypadDir d = rollDirection(board, x, y, *r.rollSide);
    if (d == KeypadDir::None) return;
    // `x` and `y` still name the old cell. Rolling right from (7, 2) sets `pos` to (8, 2), and a
    // fall from there waits until the glide across has ended.
    rollOnBoard(board, x, y, d, ActCell::Diamond, kOwn);
    pos.x += d == KeypadDir::Right ? 1.0f : -1.0f;
}

template <class D, class Hub>
void DiamondCore<D, Hub>::collect(Hub& hub) {
    const DiamondRules& r = D::kRules;
    ff = false;
    if (!maudio)
        this->engine().warn(who() + ": no sound source; the pickup is silent");
    else if (!aud.present())
        this->engine().warn(who() + ": no pickup sound set; the pickup is silent");
    else
        maudio->playOneShot(aud.clip);
    if (animator)
        animator->play(r.pickupState);
    else
        this->engine().warn(who() + ": no animator; it vanishes without its pickup animation");
    ++(hub.*D::kPickupCount);
    // Written after the count is raised, so the stored value includes this diamond.
    // `DiamondScript` and `Diamond2csd1` share the one key.
    if (r.storesProgress) this->engine().prefs().setInt(kRedDiamondsKey, hub.*D::kPickupCount);
    // Half the clip's length: 1.2 gives a delay of 0.6, even when a missing sound source made the
    // pickup silent.
    this->engine().destroy(&this->object(), 0.5f * aud.length);
}

// Each line pairs a diamond with the hub whose members its counters point into; swapping the hubs
// would not compile.
template class DiamondCore<DiamondScript, Act1LevManager>;
template class DiamondCore<FiolDiamScript, Act1LevManager>;
template class DiamondCore<Diamond2csd1, Level2Manager>;

}  // namespace stonefall

