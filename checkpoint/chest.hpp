#pragma once
#include "checkpoint/hub.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// What tells the two chests apart: the code they sit on, what opening them gives, the state
// they open with and whether they say so when something else takes their cell.
struct PlrChestRules {
    PlrCell code;
    int* counter;              // the level static raised by one when the chest is opened
    const char* openingState;  // expected to lead to "New State 0"
    bool logsDestr;            // writes "destr" to the debug log when its cell is taken
    const char* what;          // for warnings
};

// A chest on the checkpoint board. The player opens it by stepping in: he stops, is drawn
// behind the chest while it opens, and what it holds is counted at once.
class PlrChestCore {
public:
    sf::Vec3 pos;
    sf::Link<plrScrpt> brd;
    sf::Animator* animator = nullptr;   // its own, looked up at start
    bool fff = true;                    // still closed

protected:
    void chestStart(sf::Behaviour& self, const PlrChestRules& kind);
    void chestFrame(sf::Behaviour& self, const PlrChestRules& kind);

private:
    // Draws the player in front again and gives him input back; the chest then goes.
    void closeOut(sf::Behaviour& self, plrScrpt& hub);
    bool holdsPlayer_ = false;   // opened and the player not yet given back
};

template <class T>
class Chest : public sf::BehaviourOf<T>, public PlrChestCore {
public:
    static void describe(sf::Describer<T>& d) {
        d.field("pos", &PlrChestCore::pos).link("brd", &PlrChestCore::brd).field("fff", &PlrChestCore::fff);
    }
    void start() override { chestStart(*this, T::kRules); }
    void frame() override { chestFrame(*this, T::kRules); }
};

// A chest holding one diamond; it counts among the diamonds of the level.
class SundScript15 final : public Chest<SundScript15> {
public:
    static const PlrChestRules kRules;
};

// A chest holding one key.
class SundScriptKey final : public Chest<SundScriptKey> {
public:
    static const PlrChestRules kRules;
};

}  // namespace stonefall
