#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "checkpoint/hub.hpp"
#include "support/game_fixture.hpp"

namespace stonefall::testing {

// Characters of board pictures: one cell each, top row first. Unknown codes print as '?'.
const std::map<char, std::string>& defaultLegend();

// A checkpoint level built from an ASCII picture: the picture's bottom-left cell is (0, 0),
// cells it does not cover are "0". The scene holds the hub on "Player", a camera
// "Main Camera", a swipe detector "Sw", a panel "LosePanel" (inactive), the templates in
// `templates` (JSON objects, as in scene data) and the extra `objects`.
struct CheckpointLevel {
    std::vector<std::string> picture{};
    sf::Json templates = sf::Json::array();
    sf::Json objects = sf::Json::array();
    sf::Json hubFields = sf::Json::object();   // extra fields of plrScrpt (template links, speed)
    std::map<char, std::string> legend = defaultLegend();
    std::string levelText{};                   // if set, used instead of the picture
    std::vector<std::string> include{};        // template files of content/templates to use
};

class CheckpointGame {
public:
    explicit CheckpointGame(const CheckpointLevel& level, bool resetStatics = true);
    TestGame& game() { return *game_; }
    sf::Engine& e() { return game_->e(); }
    plrScrpt& hub();
    void run(int frames, float dt = 1.0f / 60.0f) { game_->run(frames, dt); }
    // Frames until the player is at rest (at most `limit`).
    void settle(int limit = 600);
    void hold(const std::string& key) { e().input().keyPress(key); }
    void release(const std::string& key) { e().input().keyRelease(key); }
    // The board region (x0, y0) .. (x0 + w - 1, y0 + h - 1) as a picture, top row first.
    std::vector<std::string> picture(int x0, int y0, int w, int h) const;
    PlrCell at(int x, int y) { return hub().array2D.get(x, y); }
    std::string levelText() const { return levelText_; }

private:
    std::unique_ptr<TestGame> game_;
    std::map<PlrCell, char> reverse_;
    std::string levelText_;
};

// The level text of a picture (the same rules as CheckpointLevel).
std::string levelTextOf(const std::vector<std::string>& picture, const std::map<char, std::string>& legend);

// Held keys stay down across frames in tests: an input source that does nothing keeps them.
}  // namespace stonefall::testing
