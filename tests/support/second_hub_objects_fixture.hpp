#pragma once
// The second hub's objects under test: the lever, its gates, the start object and the web, each
// as scene data, and a level holding them with the hub, the player and the swipe detector.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scenetext/second_hub_gate.hpp"
#include "scenetext/second_hub_lever.hpp"
#include "scenetext/second_hub_start.hpp"
#include "scenetext/second_hub_web.hpp"
#include "shell/pause_menu.hpp"
#include "support/second_hub_fixture.hpp"

namespace stonefall::testing::second_hub_objects {

inline constexpr int kSide = second_hub::kSide;
inline constexpr float kDt = 1.0f / 60.0f;

// The pocket around the player's fixed start (6, 30); the picture's bottom-left cell is (3, 29).
inline std::string pocket(const std::vector<std::string>& picture) { return second_hub::pocketAroundStart(picture); }

// The player at (6, 30) with the lever at (7, 30) to his right.
inline const std::vector<std::string> kBesideLever = {
    "x.....x",
    "x..@..x",
    "xxxxxxx",
};

inline sf::Json lever(sf::Vec3 at, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}, {"swdef", "lever"}, {"swpol", "leverPulled"}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    return {{"name", "Lever"}, {"position", {at.x, at.y, at.z}}, {"sprite", "lever"},
            {"behaviours", {{{"type", "SWScript2csd1"}, {"fields", f}}}}};
}

inline sf::Json gate(const std::string& name, int x, int y, sf::Json fields = sf::Json::object()) {
    sf::Json f = {{"brd", "Hub"}, {"SWitch", "Lever"}, {"swup", "gateClosed"}, {"swdown", "gateOpen"},
                  {"swser", "gateMoving"}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    return {{"name", name}, {"position", {x, y, -1}}, {"sprite", "gate"},
            {"behaviours", {{{"type", "SWDaugh2csd1"}, {"fields", f}}}}};
}

inline sf::Json web(int x, int y, float length = 1.0f) {
    return {{"name", "Web"}, {"position", {x, y, -1}}, {"sprite", "web"}, {"animator", "webcover"}, {"sound", sf::Json::object()},
            {"behaviours", {{{"type", "WebDestroy"}, {"fields", {{"brd", "Hub"}, {"aud", {{"clip", "webtear"}, {"length", length}}}}}}}}};
}

inline const sf::Json kStartObject = {{"name", "Begin"},
                               {"behaviours", {{{"type", "PlayerBegin2csd1"}, {"fields", {{"brd", "Hub"}}}}}}};

struct Scene {
    std::vector<std::string> picture = kBesideLever;
    sf::Json objects = sf::Json::array();
    bool shuffled = false;
    std::uint32_t seed = 7;
};

// A second-hub level with its hub on "Hub", the player "Player" at his fixed start, a swipe
// detector "Sw" and a pause menu "PauseMenu", plus the scene's own objects.
class Game {
public:
    explicit Game(const Scene& s) : game_(std::make_unique<TestGame>()) {
        resetCheckpointStatics();
        sf::AnimatorGraph g;
        g.name = "l2player";
        g.start = "idle";
        g.states.push_back({"idle", 0, "", {}});
        game_->content.addGraph(g);
        sf::AnimatorGraph w;
        w.name = "webcover";
        w.start = "New State";
        w.states.push_back({"New State", 0, "", {}});
        w.states.push_back({"webdestroy", 0.5f, "outdestroy", {}});
        w.states.push_back({"outdestroy", 0, "", {}});
        game_->content.addGraph(w);
        game_->content.addText("l2objects", pocket(s.picture));
        sf::Json objects = sf::Json::array({
            {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
            {{"name", "PauseMenu"}, {"behaviours", {{{"type", "PauseScript"}}}}},
            {{"name", "Player"}, {"position", {1, 1, -2}}, {"sprite", "player"}, {"animator", "l2player"}},
            {{"name", "Hub"},
             {"behaviours", {{{"type", "Level2Manager"}, {"fields", {{"player", "Player"}, {"sw", "Sw"}, {"speed", 4}, {"edgewall", "edgewall"}, {"wall", "wall"}, {"backgr", "backgr"}, {"pscrpt", "PauseMenu"}}}}}}},
        });
        for (const auto& o : s.objects) objects.push_back(o);
        const sf::Json templates = {{{"name", "backgr"}, {"sprite", "backgr"}},
                                    {{"name", "edgewall"}, {"sprite", "edgewall"}},
                                    {{"name", "wall"}, {"sprite", "wall"}}};
        sf::Json scene = {{"name", "l2objects"}, {"buildIndex", 996}, {"templates", templates}, {"objects", objects}};
        if (s.shuffled) game_->e().setFrameOrder(sf::FrameOrder::Shuffle, s.seed);
        game_->load(scene, "l2objects", 996);
    }
    sf::Engine& e() { return game_->e(); }
    Level2Manager& hub() { return *game_->obj("Hub").get<Level2Manager>(); }
    SWScript2csd1& lever() { return *game_->obj("Lever").get<SWScript2csd1>(); }
    sf::SceneObject& obj(const std::string& n) { return game_->obj(n); }
    std::string sprite(const std::string& n) { return game_->obj(n).sprite->sprite; }
    void run(int frames) { game_->run(frames, kDt); }
    void runFor(float seconds) { run(int(seconds / kDt + 0.5f)); }
    void hold(const std::string& key) { testing::hold(e(), key); }
    void release(const std::string& key) { testing::release(e(), key); }
    // One frame with the key held, then released.
    void tap(const std::string& key) {
        hold(key);
        run(1);
        release(key);
    }
    int at(int x, int y) { return static_cast<int>(hub().array2D.get(x, y)); }
    bool param(const char* name) { return obj("Player").animator->getBool(name); }
    std::string trueParams() {
        static constexpr const char* kPull[] = {"pmr1", "pmr2"};
        const sf::Animator* a = obj("Player").animator ? &*obj("Player").animator : nullptr;
        const std::string walk = testing::trueParams(a, kMoveParams), pull = testing::trueParams(a, kPull);
        return walk.empty() || pull.empty() ? walk + pull : walk + " " + pull;
    }
    int warnings() { return int(e().log().warnings().size()); }
    std::string allWarnings() { return testing::allWarnings(e()); }
    // Frames until the lever's pull has ended (at most `limit`); the player's last pose holds
    // until the hub's next idle step.
    void untilPullEnds(int limit = 60) {
        for (int i = 0; i < limit && !lever().swf; ++i) run(1);
    }

private:
    std::unique_ptr<TestGame> game_;
};

}  // namespace stonefall::testing::second_hub_objects
