#pragma once
#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "builtinmap/half_step_walker.hpp"
#include "builtinmap/push.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What sets the stones of the built-in-map levels apart.
struct MapStoneRules {
    PushGate gate;                // the manager's flags a push needs
    const MapCodeSet* fallInto;   // what the cell below must hold for a fall
    bool pushFirst;               // tries its pushes before it falls or rolls
    bool countsFall;              // counts its fall and sets off a mine it lands on after two cells
};

namespace stone_rows {
inline constexpr MapCodeSet kEmptyOrHollow{MapCell::Empty, MapCell::Hollow};
inline constexpr MapCodeSet kOnlyEmpty{MapCell::Empty};

// The mine level's stones, and the same code on the breakable-wall level next to it.
inline constexpr MapStoneRules kCounting{
    .gate = PushGate::FgAndFgf, .fallInto = &kEmptyOrHollow, .pushFirst = false, .countsFall = true};
inline constexpr MapStoneRules kFallFirst{
    .gate = PushGate::FgAndFgf, .fallInto = &kEmptyOrHollow, .pushFirst = false, .countsFall = false};
inline constexpr MapStoneRules kPushFirst{
    .gate = PushGate::Fg, .fallInto = &kEmptyOrHollow, .pushFirst = true, .countsFall = false};
// The half-step sprite walker's stone, which stops above a hollow.
inline constexpr MapStoneRules kHalfStepWalker{
    .gate = PushGate::Fg, .fallInto = &kOnlyEmpty, .pushFirst = true, .countsFall = false};
}  // namespace stone_rows

// A stone of a built-in-map level: registers its code at its start, falls into what its rules
// let it, rolls sideways off stones and diamonds, turns a quarter turn per cell moved sideways,
// and is pushed a cell left or right by the player. The counting ones set off a mine they land
// on after a fall of two cells or more. Stones never harm the player. `Derived` holds its rules
// as `kRules`; `Host` is its level's manager.
template <class Derived, class Host>
class MapStone : public MapPushable<Derived, Host>, public QuarterTurn {
    using Core = MapPushable<Derived, Host>;

public:
    using Core::brd, Core::player, Core::sw, Core::atRest, Core::cellX, Core::cellY, Core::target;

    void start() override;
    void frame() override;

    int fallCount() const { return km; }

protected:
    static void describeStone(sf::Describer<Derived>& d);

private:
    void fallOrRoll(Host& m);
    void landing(Host& m);
    void push(Host& m);
    void move(int dx, int dy);

    using Core::pos, Core::speed;
    int km = 0;
};

class Stone2csdmines final : public MapStone<Stone2csdmines, Level2cdsmManager> {
public:
    static constexpr const MapStoneRules& kRules = stone_rows::kCounting;
    static void describe(sf::Describer<Stone2csdmines>& d) { describeStone(d); }
};

// The same code on a level where nothing writes a mine, so its landing finds none.
class Stone2csdmines1 final : public MapStone<Stone2csdmines1, Level2csdm1Manager> {
public:
    static constexpr const MapStoneRules& kRules = stone_rows::kCounting;
    static void describe(sf::Describer<Stone2csdmines1>& d) { describeStone(d); }
};

class Stone2csd2 final : public MapStone<Stone2csd2, Level2csd2Manager> {
public:
    static constexpr const MapStoneRules& kRules = stone_rows::kFallFirst;
    static void describe(sf::Describer<Stone2csd2>& d) { describeStone(d); }
};

class Stone14 final : public MapStone<Stone14, Level14Manager> {
public:
    static constexpr const MapStoneRules& kRules = stone_rows::kPushFirst;
    static void describe(sf::Describer<Stone14>& d) { describeStone(d); }
};

class Stone final : public MapStone<Stone, Level12Manager> {
public:
    static constexpr const MapStoneRules& kRules = stone_rows::kHalfStepWalker;
    static void describe(sf::Describer<Stone>& d) { describeStone(d); }
};

}  // namespace stonefall
