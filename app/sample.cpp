/*
 * Moves an object one unit at a time: a held key picks the next target only once the last is
 * reached, and every frame glides towards it.
 */
#include "app/sample.hpp"

#include "platform/engine.hpp"

namespace stonefall {

namespace {

class SampleWalker : public sf::BehaviourOf<SampleWalker> {
public:
    float speed = 4;
    int steps = 0;
    sf::Vec3 target;

    static void describe(sf::Describer<SampleWalker>& d) {
        d.field("speed", &SampleWalker::speed).field("steps", &SampleWalker::steps).field("target", &SampleWalker::target);
        d.op("Reset", &SampleWalker::Reset);
    }
    // Starting on its own target, the walker counts as arrived and reads keys from the first
    // frame.
    void start() override { target = object().position(); }
    void frame() override {
        auto& in = engine().input();
        if (sf::sameSpot(object().position(), target)) {
            // One axis per step, so no diagonals; with several keys held, d wins, then a, w, s.
            sf::Vec3 d;
            if (in.key("d")) d.x = 1;
            else if (in.key("a")) d.x = -1;
            else if (in.key("w")) d.y = 1;
            else if (in.key("s")) d.y = -1;
            if (d.x != 0 || d.y != 0) {
                target = target + d;
                ++steps;
                if (object().animator) object().animator->play("walk");
            } else if (object().animator) {
                object().animator->play("idle");
            }
        }
        // At speed 4, a 0.05 s frame covers 0.2 units.
        object().setPosition(sf::moveTowards(object().position(), target, engine().deltaTime() * speed));
    }
    void Reset() { steps = 0; }
};

}  // namespace

void registerSample(sf::Registry& registry) { registry.add<SampleWalker>("SampleWalker"); }

}  // namespace stonefall
