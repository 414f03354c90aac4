/*
 * A machine block keeps a column of wind standing above it, and the column grows and collapses one
 * cell at a time through codes on the hub's shared board. The machine creates the wind cell
 * directly above itself, and each wind cell then copies itself upward while the next cell is
 * empty. A wind cell lasts only while the cell below holds a machine or more wind, so the column
 * goes from the bottom up once its support leaves. The machine itself falls, rolls and is pushed,
 * with the board updated first and the object gliding after.
 */
#include "scenetext/wind.hpp"

#include <string>

#include "platform/registry.hpp"
#include "scenetext/falling.hpp"
#include "scenetext/hub.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// Hollows count as air only for falling; rolling and pushing use `kAir`, so the machine never goes
// sideways into one.
constexpr ActCodeSet kMachineFall{ActCell::Empty, ActCell::Hollow};
constexpr ActCodeSet kAir{ActCell::Empty};
constexpr ActCodeSet kMachineRollOff{ActCell::Diamond, ActCell::Stone};
constexpr ActCodeSet kMachineOwn{ActCell::WindMachine};
// A down-firing gun holds a column up as well as a machine does: one code, both readings.
constexpr ActCodeSet kWindSupport{ActCell::WindMachine, ActCell::Wind};
constexpr ActCodeSet kWindIntruders{ActCell::Diamond, ActCell::Box, ActCell::Stone, ActCell::ShutGate,
                                    ActCell::Player};

}  // namespace

// --- Wind machine ---------------------------------------------------------------------------------

void WdweterScript::describe(sf::Describer<WdweterScript>& d) {
    using T = WdweterScript;
    d.state("pos", &T::pos).field("stonealmove", &T::stonealmove).link("prefwetr", &T::prefwetr);
    d.state("nap", &T::nap).link("player", &T::player).link("sw", &T::sw).state("fk", &T::fk).link("brd", &T::brd);
}

void WdweterScript::create() {
    // Checked as the scene loads: a column that can never grow is a level that cannot be
    // played as it was drawn.
    const sf::SceneObject* t = prefwetr.get();
    // The hub link matters because a wind cell without one writes no code to the board and leaves
    // `frame` at once, so it could neither hold up nor extend a column.
    const WeterokScript* cell = t ? t->get<WeterokScript>() : nullptr;
    const char* fault = !t      ? "has no wind cell template (prefwetr)"
                        : !cell ? "has a wind cell template without a WeterokScript"
                        : !cell->brd ? "has a wind cell template with no hub linked (brd)"
                                     : nullptr;
    if (fault)
        throw sf::SceneDataError("scene \"" + engine().activeSceneName() + "\": WdweterScript on \"" + object().name +
                                 "\" " + fault + "; it would blow no wind");
}

void WdweterScript::start() {
    pos = object().position();
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(cellX(), cellY(), ActCell::WindMachine);
    else
        warnOnce("hub", "no hub linked; the machine stays still");
}

void WdweterScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; the machine stays still");
        return;
    }
    if (atRest()) restRules(*hub);
    // Rest is tested again because `restRules` may just have moved `pos`; a machine that has begun
    // to fall or roll cannot also be pushed in the same frame.
    if (hub->almove && atRest()) push(*hub);
    sf::SceneObject& self = object();
    self.setPosition(sf::moveTowards(self.position(), pos, engine().deltaTime() * hub->speed));
}

void WdweterScript::restRules(Act1LevManager& hub) {
    ActBoard& b = hub.array2D;
    const int x = cellX(), y = cellY();
    // Wind is tried before any move, so `y` is still the cell the machine stands in: at y = 3 the
    // new wind cell goes to y = 4.
    if (b.get(x, y + 1) == ActCell::Empty) engine().instantiate(prefwetr.get(), {float(x), float(y + 1), -1});
    if (fallOneCell(b, x, y, kMachineFall, ActCell::WindMachine, kMachineOwn)) {
        pos.y -= 1;
        return;
    }
    // On any other support the machine stays put, even with free cells beside it.
    if (!kMachineRollOff.has(b.get(x, y - 1))) return;
    const KeypadDir d = rollDirection(b, x, y, kAir);
    if (d == KeypadDir::None) return;
    rollOnBoard(b, x, y, d, ActCell::WindMachine, kMachineOwn);
    nap = d;
    fk = false;
    pos.x += d == KeypadDir::Right ? 1.0f : -1.0f;
}

void WdweterScript::push(Act1LevManager& hub) {
    PushRule rule;
    rule.right = rule.left = true;
    rule.code = ActCell::WindMachine;
    rule.freeSet = &kAir;
    rule.kick = true;
    const KeypadDir d = pushStep(hub, sw.get(), cellX(), cellY(), rule);
    if (d == KeypadDir::None) return;
    nap = d;
    fk = false;
    pos.x += d == KeypadDir::Right ? 1.0f : -1.0f;
}

// --- Wind cell -------------------------------------------------------------------------------------

void WeterokScript::describe(sf::Describer<WeterokScript>& d) {
    using T = WeterokScript;
    d.state("pos", &T::pos).link("brd", &T::brd).field("jiv", &T::jiv);
}

void WeterokScript::start() {
    pos = object().position();
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(cellX(), cellY(), ActCell::Wind);
    else
        warnOnce("hub", "no hub linked; the wind cell is on no board");
}

void WeterokScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    ActBoard& b = hub->array2D;
    const int x = cellX(), y = cellY();
    // Support is checked before intruders, so a cell that has lost its base goes whatever now
    // stands in it.
    if (!kWindSupport.has(b.get(x, y - 1))) {
        jiv = false;
        // Only its own code goes: whatever came in this frame keeps its cell.
        leaveCell(b, x, y, ActCell::Wind);
        engine().destroy(&object());
        return;
    }
    // The board is left untouched here, since the code in the cell now belongs to the newcomer.
    if (kWindIntruders.has(b.get(x, y))) {
        jiv = false;
        engine().destroy(&object());
        return;
    }
    // Growth stops at the first cell that is not empty and resumes when that cell clears.
    if (b.get(x, y + 1) == ActCell::Empty) engine().instantiate(&object(), {float(x), float(y + 1), -1});
}

}  // namespace stonefall
