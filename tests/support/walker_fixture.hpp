#pragma once
// The built-in-map walker's board tests: the legend of map pictures, a pusher as the board
// objects push, and a level scene with the shipped tile templates and player animator graph.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "builtinmap/animated_walker.hpp"
#include "shell/swipe.hpp"
#include "support/board_kit.hpp"
#include "support/game_fixture.hpp"
#include "support/map_legend.hpp"

namespace stonefall::testing::walker {

inline constexpr float kDt = 1.0f / 60.0f;

// Board picture characters, one cell each.
const std::map<char, MapCell>& legend();

// A pusher of the level, as the stones, mines and boxes push: when `armed`, with `fg` set and the
// player at rest behind it and Empty beyond, it writes the three cells, clears `fg`, sets `n`,
// moves the player's target half a cell and itself one cell. It never looks at `fgf`.
class TestPusher : public sf::BehaviourOf<TestPusher> {
public:
    sf::Link<Level1Manager> brd;
    bool armed = false;
    int dx = 1, dy = 0;
    int pushes = 0;
    static void describe(sf::Describer<TestPusher>& d) {
        d.link("brd", &TestPusher::brd).field("armed", &TestPusher::armed).field("dx", &TestPusher::dx);
        d.field("dy", &TestPusher::dy);
    }
    void frame() override {
        Level1Manager* m = brd.get();
        if (!m || !armed || !m->fg || !m->playerAtRest()) return;
        const int x = int(object().position().x), y = int(object().position().y);
        if (m->cellAt(x - dx, y - dy) != MapCell::Player || m->cellAt(x + dx, y + dy) != MapCell::Empty) return;
        m->array2D.set(x - dx, y - dy, MapCell::Empty);
        m->array2D.set(x, y, MapCell::Player);
        m->array2D.set(x + dx, y + dy, MapCell::Box);
        m->fg = false;
        m->showOnPlayer(dx > 0 ? m->r2 : m->l2, dx > 0 ? "r2" : "l2");
        m->n = dx > 0 ? KeypadDir::Right : dx < 0 ? KeypadDir::Left : dy > 0 ? KeypadDir::Up : KeypadDir::Down;
        m->pospl.x += 0.5f * float(dx);
        m->pospl.y += 0.5f * float(dy);
        object().setPosition(object().position() + sf::Vec3{float(dx), float(dy), 0});
        armed = false;
        ++pushes;
    }
};

inline sf::Json managerFields() {
    return {{"edgewall", "edgewall"}, {"backgr", "backgr"}, {"wall", "wall"}, {"player", "Player"},
            {"mcamera", "Main Camera"}, {"sw", "Sw"}, {"r1", "walkR"}, {"r2", "pushR"}, {"l2", "pushL"},
            {"u2", "up"}, {"d2", "down"}};
}

struct SceneOptions {
    std::string manager = "Level1Manager";
    sf::Json fields = managerFields();
    bool playerAnimator = true;
    sf::Json before = sf::Json::array();   // objects ahead of the manager (their steps run first)
};

// A level scene with the shipped tile templates and player animator graph.
class WalkerGame {
public:
    explicit WalkerGame(const SceneOptions& o = {}) : g_(std::make_unique<TestGame>()) {
        g_->registry.add<TestPusher>("TestPusher");
        const std::string dir = STONEFALL_CONTENT_DIR;
        g_->content.addTemplates("builtinmap_tiles", sf::readJsonFile(dir + "/templates/builtinmap_tiles.json"));
        g_->content.addGraph(sf::parseGraph(sf::readJsonFile(dir + "/animators/mapwalker.json"), "mapwalker.json"));
        sf::Json player = {{"name", "Player"}, {"position", {0, 0, 0}}, {"sprite", "player"}};
        if (o.playerAnimator) player["animator"] = "mapwalker";
        sf::Json all = sf::Json::array({{{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
                                        player,
                                        {{"name", "Sw"}, {"behaviours", sf::Json::array({{{"type", "Sw"}}})}}});
        for (const auto& b : o.before) all.push_back(b);
        all.push_back({{"name", "Manager"},
                       {"behaviours", sf::Json::array({{{"type", o.manager}, {"fields", o.fields}}})}});
        g_->load({{"include", {"builtinmap_tiles"}}, {"objects", all}}, "WalkerTest");
    }

    TestGame& game() { return *g_; }
    sf::Engine& e() { return g_->e(); }
    template <class M = Level1Manager>
    M& mgr() {
        M* m = g_->obj("Manager").get<M>();
        if (!m) throw std::runtime_error("no manager of that type");
        return *m;
    }
    sf::SceneObject& player() { return g_->obj("Player"); }
    sf::SceneObject& camera() { return g_->obj("Main Camera"); }
    Sw& sw() { return *g_->obj("Sw").get<Sw>(); }
    void run(int frames) { g_->run(frames, kDt); }
    void hold(const std::string& key) { testing::hold(e(), key); }
    void release(const std::string& key) { testing::release(e(), key); }

    // Writes a picture (top row first) whose bottom-left cell is (x0, y0) into the Level1
    // board after the start; an '@' also puts the player there, at rest.
    void paint(const std::vector<std::string>& picture, int x0, int y0) {
        Level1Manager& m = mgr();
        forPicture(legend(), picture, x0, y0, [&](int x, int y, MapCell c) { m.array2D.set(x, y, c); });
        // An '@' also puts the player there, at rest.
        const int h = int(picture.size());
        for (int row = 0; row < h; ++row) {
            const std::size_t col = picture[std::size_t(row)].rfind('@');
            if (col == std::string::npos) continue;
            m.pospl = {float(x0 + int(col)), float(y0 + h - 1 - row), -1};
            player().setPosition(m.pospl);
        }
    }
    std::vector<std::string> picture(int x0, int y0, int w, int h) {
        return boardPicture(legend(), [&](int x, int y) { return mgr().cellAt(x, y); }, x0, y0, w, h);
    }

    // The one true move parameter, "" when none, "many" when several.
    std::string trueParam() {
        return oneTrueParam(player().animator ? &*player().animator : nullptr, kWalkerMoveParams);
    }
    // Frames until the player is at rest with both flags set (at most `limit`).
    int settle(int limit = 200) {
        return testing::settle([&] { return mgr().playerAtRest() && mgr().fg && mgr().fgf; }, [&] { run(1); }, limit);
    }
    // Runs until the next frame that starts a move (a flag cleared), at most `limit` frames.
    int untilMoving(int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            run(1);
            if (!mgr().fg || !mgr().fgf) return i;
        }
        return -1;
    }
    int warnings(const std::string& part) { return warningsWith(e(), part); }

private:
    std::unique_ptr<TestGame> g_;
};

inline bool at(sf::SceneObject& o, float x, float y) { return sf::sameSpot(o.position(), {x, y, o.position().z}); }

// A pocket in the big cave of map1: the player at (12, 5) with rock below and around.
inline std::vector<std::string> pocket(char left, char right, char up, char down, char belowLeft, char belowRight) {
    return {
        "%%%%%",
        std::string("%%") + up + "%%",
        std::string("%") + left + "@" + right + "%",
        std::string("%") + belowLeft + down + belowRight + "%",
        "%%%%%",
    };
}
inline constexpr int kPx = 12, kPy = 5;   // the player's cell in the pocket, painted at (10, 3)

}  // namespace stonefall::testing::walker
