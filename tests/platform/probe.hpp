#pragma once
// Test-only behaviours and a fixture shared by the engine suites: a Probe writes every step it
// takes into one trace, so a test can read back the exact order the engine ran things in.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "support/game_fixture.hpp"

namespace platform_test {

inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// Called on every step of every Probe, after the step is traced; a test sets it to make a
// probe act (instantiate, remove, load a scene) at a chosen moment.
using Hook = std::function<void(class Probe&, std::string_view step)>;
inline Hook& hook() {
    static Hook h;
    return h;
}

class Probe : public sf::BehaviourOf<Probe> {
public:
    int value = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    sf::Vec3 spot;
    sf::Link<sf::SceneObject> other;
    sf::Link<Probe> peer;
    std::vector<sf::Link<sf::SceneObject>> many;
    int frames = 0;   // per-frame steps taken; not in the table, still carried by copies

    static void describe(sf::Describer<Probe>& d) {
        d.field("value", &Probe::value)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("spot", &Probe::spot)
            .link("other", &Probe::other)
            .link("peer", &Probe::peer)
            .link("many", &Probe::many);
        d.op("Ping", &Probe::Ping).op("Add", &Probe::Add).op("Say", &Probe::Say);
    }

    void create() override { note("create"); }
    void start() override { note("start"); }
    void frame() override {
        ++frames;
        note("frame");
    }
    void lateFrame() override { note("late"); }

    void Ping() { note("Ping"); }
    void Add(int n) {
        value += n;
        note("Add");
    }
    void Say(const std::string& s) {
        label = s;
        note("Say");
    }

    // Public doors to the protected timing calls, for tests that drive them from outside.
    void later(float delay) { invoke(&Probe::Ping, delay); }
    bool pinging() const { return isInvoking(&Probe::Ping); }
    void stopPinging() { cancelInvoke(&Probe::Ping); }

private:
    void note(std::string_view step) {
        trace().push_back(std::string(step) + " " + object().name);
        if (hook()) hook()(*this, step);
    }
};

// A second type, so links to a behaviour type can name the wrong one.
class Other : public sf::BehaviourOf<Other> {
public:
    int n = 0;
    unsigned char small = 0;
    sf::TextAsset level;
    static void describe(sf::Describer<Other>& d) {
        d.field("n", &Other::n).field("small", &Other::small).field("level", &Other::level);
    }
};

inline sf::Json json(std::string_view text) { return sf::Json::parse(text); }

// A scene of bare Probe objects with the given names, in that order.
inline sf::Json probes(const std::vector<std::string>& names) {
    sf::Json objs = sf::Json::array();
    for (const auto& n : names) objs.push_back({{"name", n}, {"behaviours", {{{"type", "Probe"}}}}});
    return {{"objects", objs}};
}

// The trace lines of one step kind, in order ("frame" -> {"A", "B"}).
inline std::vector<std::string> steps(std::string_view kind) {
    std::vector<std::string> out;
    const std::string prefix = std::string(kind) + " ";
    for (const auto& t : trace())
        if (t.rfind(prefix, 0) == 0) out.push_back(t.substr(prefix.size()));
    return out;
}

inline std::ptrdiff_t at(const std::string& line) {
    const auto& t = trace();
    auto it = std::find(t.begin(), t.end(), line);
    return it == t.end() ? -1 : it - t.begin();
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        trace().clear();
        hook() = nullptr;
        g.registry.add<Probe>("Probe");
        g.registry.add<Other>("Other");
    }
    ~EngineTest() override { hook() = nullptr; }

    sf::Engine& e() { return g.e(); }
    Probe& probe(const std::string& name) { return *g.obj(name).get<Probe>(); }
    // One frame; the trace of earlier frames is cleared first.
    void frame(float dt = 0.25f) {
        trace().clear();
        e().step(dt);
    }

    stonefall::testing::TestGame g;
};

}  // namespace platform_test
