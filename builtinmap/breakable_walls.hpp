#pragma once
#include "builtinmap/animated_walker.hpp"
#include "builtinmap/board_object.hpp"
#include "platform/engine.hpp"

namespace stonefall {

// A wall the player breaks by pushing against it from its left or from below. Breaking takes
// 0.6 s, during which the player takes no move input and his figure works the wall; the broken
// wall passes a chain mark to a wall touching it on its right (a push to the right) or above it
// (a push upward), and a wall that finds the mark in its cell breaks 0.07 s later and passes it
// on to its right and upper neighbours. Pushing left or down against it only shows the push
// picture. `Host` is its level's manager.
template <class Derived, class Host>
class MapBreakWall : public sf::BehaviourOf<Derived> {
public:
    sf::Link<sf::SceneObject> player;
    sf::Link<Host> brd;
    sf::Link<Sw> sw;

    static void describe(sf::Describer<Derived>& d);
    void start() override;
    void frame() override;

    int cellX() const { return x; }
    int cellY() const { return y; }
    bool breaking() const { return pushed_ || chained_; }

private:
    sf::Routine tst() { return pushBreak(1, 0); }
    sf::Routine tstw() { return pushBreak(0, 1); }
    sf::Routine pushBreak(int nx, int ny);
    sf::Routine tst2();
    bool asked(KeypadDir d) const { return directionInput(this->engine(), sw.get(), d); }
    bool playerAtRest(const Host& m) const {
        const sf::SceneObject* p = player.get();
        return p && sf::sameSpot(p->position(), m.pospl);
    }
    void show(const std::string& sprite);
    void setParam(const char* name, bool v) {
        if (sf::Animator* a = anim()) a->setBool(name, v);
    }
    sf::Animator* anim() const {
        sf::SceneObject* p = player.get();
        return p && p->animator ? &*p->animator : nullptr;
    }
    void play(const char* state) {
        if (anim2) anim2->play(state);
    }

    sf::Vec3 pos;
    sf::Animator* anim2 = nullptr;
    int x = 0, y = 0;
    bool pushed_ = false;    // tst or tstw started
    bool chained_ = false;   // tst2 started
};

class BreakWall2csd2 final : public MapBreakWall<BreakWall2csd2, Level2csd2Manager> {};
class BreakWallcsd2mines1 final : public MapBreakWall<BreakWallcsd2mines1, Level2csdm1Manager> {};

}  // namespace stonefall
