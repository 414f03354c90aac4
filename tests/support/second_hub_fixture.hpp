#pragma once
// The second hub's board tests: its legend, its 50 x 50 numeric resource, a block pushed by the
// shared push step, and a level with the hub, the player, the camera and the swipe detector.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checkpoint/level_statics.hpp"
#include "scenetext/push.hpp"
#include "scenetext/second_hub.hpp"
#include "shell/swipe.hpp"
#include "support/board_kit.hpp"
#include "support/game_fixture.hpp"

namespace stonefall::testing::second_hub {

inline constexpr int kSide = 50;

// Board numbers of the second hub's pictures; anything else is written as a number.
const std::map<char, int>& legend();

// A 50 x 50 resource of "0" with a picture (top row first) whose bottom-left cell is (x0, y0).
std::string resourceOf(const std::vector<std::string>& picture, int x0, int y0);

// A pocket around the start cell (6, 30): the picture's bottom-left cell is (3, 29), so its
// last row is the floor under the player's row.
std::string pocketAroundStart(const std::vector<std::string>& picture);

// A block pushed by the shared push step on the second hub's board, one whole cell a push.
class TestLevel2Pusher : public sf::BehaviourOf<TestLevel2Pusher> {
public:
    sf::Link<Level2Manager> brd;
    sf::Link<Sw> sw;
    int pushes = 0;
    static void describe(sf::Describer<TestLevel2Pusher>& d) {
        d.link("brd", &TestLevel2Pusher::brd).link("sw", &TestLevel2Pusher::sw);
    }
    void start() override {
        pos = object().position();
        if (Level2Manager* h = brd.get()) h->array2D.set(int(pos.x), int(pos.y), ActCell::Stone);
    }
    void frame() override {
        Level2Manager* h = brd.get();
        if (!h) return;
        if (sf::sameSpot(object().position(), pos)) {
            static constexpr ActCodeSet kFree{ActCell::Empty, ActCell::Hollow};
            PushRule rule;
            rule.right = rule.left = true;
            rule.code = ActCell::Stone;
            rule.freeSet = &kFree;
            rule.kick = true;
            const KeypadDir d = pushStep(*h, sw.get(), int(pos.x), int(pos.y), rule);
            if (d == KeypadDir::Right) pos.x += 1, ++pushes;
            if (d == KeypadDir::Left) pos.x -= 1, ++pushes;
        }
        object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * h->speed));
    }

private:
    sf::Vec3 pos;
};

inline void registerPusher(sf::Registry& r) { r.add<TestLevel2Pusher>("TestLevel2Pusher"); }

struct Level2Scene {
    std::optional<std::string> resource;   // nullopt: the scene has no resource
    sf::Json hubFields = sf::Json::object();
    sf::Json objects = sf::Json::array();
    std::string sceneName = "l2test";
    bool withTemplates = true;
    bool shuffled = false;
};

// A second-hub level: the hub on "Hub", the player "Player" and the camera "Main Camera" placed
// away from their fixed starts, a swipe detector "Sw", the three tile templates.
class Level2Game {
public:
    explicit Level2Game(const Level2Scene& s) : game_(std::make_unique<TestGame>()) {
        resetCheckpointStatics();
        registerPusher(game_->registry);
        sf::AnimatorGraph g;
        g.name = "l2player";
        g.start = "idle";
        g.states.push_back({"idle", 0, "", {}});
        game_->content.addGraph(g);
        if (s.resource) game_->content.addText(s.sceneName, *s.resource);
        sf::Json fields = {{"player", "Player"}, {"sw", "Sw"},         {"mcamera", "Main Camera"},
                           {"edgewall", "edgewall"}, {"wall", "wall"}, {"backgr", "backgr"},
                           {"pscrpt", "PauseMenu"}};
        for (auto& [k, v] : s.hubFields.items()) fields[k] = v;
        sf::Json templates = sf::Json::array();
        if (s.withTemplates)
            templates = {{{"name", "backgr"}, {"sprite", "backgr"}},
                         {{"name", "edgewall"}, {"sprite", "edgewall"}},
                         {{"name", "wall"}, {"sprite", "wall"}}};
        sf::Json objects = sf::Json::array({
            {{"name", "Main Camera"}, {"position", {1, 2, -3}}, {"camera", true}},
            {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
            {{"name", "PauseMenu"}, {"behaviours", {{{"type", "PauseScript"}}}}},
            {{"name", "Player"}, {"position", {1, 1, -2}}, {"sprite", "player"}, {"animator", "l2player"}},
            {{"name", "Hub"}, {"behaviours", {{{"type", "Level2Manager"}, {"fields", fields}}}}},
        });
        for (const auto& o : s.objects) objects.push_back(o);
        sf::Json scene = {{"name", s.sceneName}, {"buildIndex", 997}, {"templates", templates}, {"objects", objects}};
        if (s.shuffled) game_->e().setFrameOrder(sf::FrameOrder::Shuffle, 7);
        game_->load(scene, s.sceneName, 997);
    }
    sf::Engine& e() { return game_->e(); }
    TestGame& game() { return *game_; }
    Level2Manager& hub() { return *game_->obj("Hub").get<Level2Manager>(); }
    sf::SceneObject& player() { return game_->obj("Player"); }
    void run(int frames, float dt = 1.0f / 60.0f) { game_->run(frames, dt); }
    void hold(const std::string& key) { testing::hold(e(), key); }
    void release(const std::string& key) { testing::release(e(), key); }
    int at(int x, int y) { return static_cast<int>(hub().array2D.get(x, y)); }
    void settle(int limit = 600) {
        testing::settle([&] { return hub().playerAtRest() && hub().fg && hub().fgf && hub().fgm; }, [&] { run(1); },
                        limit);
    }
    // The one true move parameter, "" when none, "many" when several.
    std::string trueParam() { return oneTrueParam(hub().playerAnimator(), kMoveParams); }
    int tiles(const std::string& name) {
        int n = 0;
        for (const auto& o : e().objects())
            if (o->name == name) ++n;
        return n;
    }
    int warnings() { return int(e().log().warnings().size()); }
    std::string allWarnings() { return testing::allWarnings(e()); }

private:
    std::unique_ptr<TestGame> game_;
};

}  // namespace stonefall::testing::second_hub
