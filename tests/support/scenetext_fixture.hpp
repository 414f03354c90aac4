#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenetext/hub.hpp"
#include "support/game_fixture.hpp"

namespace stonefall::testing {

// Characters of scene-text board pictures, one cell each, top row first. A space is a cell
// the resource leaves out (an empty item). Codes that are no resource item (stones, soil,
// beams...) get the item "0" and are written into the board after creation, as their objects
// would at their start.
const std::map<char, ActCell>& scenetextLegend();

// A scene-text level from an ASCII picture whose bottom-left cell is (x0, y0). The scene, named
// `sceneName`, holds the hub on "Hub" (almove true unless hubFields say otherwise), the player
// "Player" at (1, 1, -1), a camera "Main Camera" at (0, 0, -12), a swipe detector "Sw", two
// inactive panels "LosePanel" and "CauseUI", the tile templates "backgr", "edgewall", "wall"
// and the extra `objects` and `templates`.
struct ScenetextLevel {
    std::vector<std::string> picture;
    int x0 = 0, y0 = 0;
    sf::Json objects = sf::Json::array();
    sf::Json templates = sf::Json::array();
    sf::Json hubFields = sf::Json::object();
    std::optional<std::string> resource;   // used instead of the picture's text; nullopt: the picture
    bool noResource = false;               // the scene has no resource at all
    std::string sceneName = "csdtest";
    // Behaviour types of the test itself.
    void (*registerExtra)(sf::Registry&) = nullptr;
};

class ScenetextGame {
public:
    explicit ScenetextGame(const ScenetextLevel& level);
    TestGame& game() { return *game_; }
    sf::Engine& e() { return game_->e(); }
    Act1LevManager& hub();
    sf::SceneObject& player() { return game_->obj("Player"); }
    void run(int frames, float dt = 1.0f / 60.0f) { game_->run(frames, dt); }
    // Frames until the player is at rest with all three half-step flags set (at most `limit`).
    void settle(int limit = 600);
    void hold(const std::string& key) { e().input().keyPress(key); }
    void release(const std::string& key) { e().input().keyRelease(key); }
    std::vector<std::string> picture(int x0, int y0, int w, int h);
    ActCell at(int x, int y) { return hub().array2D.get(x, y); }
    // The one true move parameter of the player, "" when none, "many" when several.
    std::string trueParam();
    std::string resourceText() const { return resource_; }

private:
    std::unique_ptr<TestGame> game_;
    std::string resource_;
};

// The resource text of a picture: 51 lines of 51 items.
std::string resourceOf(const std::vector<std::string>& picture, int x0, int y0);

}  // namespace stonefall::testing
