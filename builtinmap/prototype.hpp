#pragma once
#include <vector>

#include "builtinmap/board_object.hpp"
#include "builtinmap/cells.hpp"
#include "builtinmap/whole_step.hpp"
#include "platform/engine.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

// The prototype board: a 40 x 25 cave copied from its table at construction and covered with
// tiles at the start. It does nothing afterwards; its actor walks on it.
class NewBehaviourScript1 final : public sf::BehaviourOf<NewBehaviourScript1> {
public:
    static constexpr int W = 40;
    static constexpr int H = 25;
    using Board = MapBoard<W, H>;

    sf::Link<sf::SceneObject> prefab1, prefab2, prefab3;   // outline, open cave, everything else
    std::vector<sf::Link<sf::SceneObject>> bos = std::vector<sf::Link<sf::SceneObject>>(2);   // nothing uses them
    bool klag = false;                                      // nothing uses it
    int i1 = 0, j1 = 0;                                     // nothing uses them
    Board array2D;

    NewBehaviourScript1();
    static void describe(sf::Describer<NewBehaviourScript1>& d);
    void start() override;

    MapCell cellAt(int x, int y) const { return array2D.get(x, y); }
    bool boardFromTable() const { return fromTable_; }

private:
    bool fromTable_ = false;
};

// The prototype board's player: he finds his start in the board's second column, then walks a
// whole cell a step and pushes a box ahead of him in any of the four directions. His animator
// keeps the direction of his last step.
class Actor final : public MapMover<Actor, NewBehaviourScript1> {
public:
    using MapMover::pos;
    sf::Link<Sw> sw;
    bool almove = false, actf = false;   // nothing uses them
    int ax = 0, ay = 0;                  // nothing uses them
    bool peredvflag = false;             // set by every push to the right; nothing reads it

    Actor() { speed = 3; }
    static void describe(sf::Describer<Actor>& d);
    void start() override;
    void frame() override;

    int startX() const { return x; }
    int startY() const { return y; }
    float glideSpeed() const { return speed; }

private:
    bool step(NewBehaviourScript1& b, const WholeStepDir& d);
    sf::Animator* anim() { return object().animator ? &*object().animator : nullptr; }

    int x = 0;
    float t = 0;   // nothing uses it
    int y = 0;
    StepParams params_;
};

}  // namespace stonefall
