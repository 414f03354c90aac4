/*
 * Builds a playable checkpoint level from an ASCII picture and reads the running board back as a
 * picture. The picture becomes comma-separated text, stored in the content as levels/test, the
 * default for the hub's textFile field. The constructor does all the set-up and loads the scene;
 * after that, tests step frames and look the hub up on Player. The legend serves both ways:
 * character to code for the text, and code to character, through a reversed map, for reading back.
 */
#include "support/checkpoint_fixture.hpp"

#include <stdexcept>

namespace stonefall::testing {

const std::map<char, std::string>& defaultLegend() {
    static const std::map<char, std::string> legend = {
        {'.', "0"},  {'#', "1"},  {'*', "2"},  {'@', "3"},  {'S', "4"},  {'O', "5"},  {':', "6"},
        {'h', "7"},  {'v', "8"},  {'x', "9"},  {'M', "11"}, {'<', "14"}, {'C', "15"}, {'>', "16"},
        {'H', "27"}, {'V', "28"}, {'K', "30"}, {'G', "37"}, {'L', "44"}, {'D', "45"}, {'A', "46"},
        {'R', "62"}, {'r', "64"}, {'w', "65"}, {'W', "66"}, {'^', "69"}, {'T', "75"}, {'B', "91"},
        {'X', "93"}};
    return legend;
}

std::string levelTextOf(const std::vector<std::string>& picture, const std::map<char, std::string>& legend) {
    // The grid is fixed at 32 by 32, which is why a larger picture is refused before its cells are
    // written.
    std::vector<std::vector<std::string>> cells(32, std::vector<std::string>(32, "0"));
    const int h = int(picture.size());
    if (h > 32) throw std::invalid_argument("board picture taller than 32");
    for (int row = 0; row < h; ++row) {
        const std::string& line = picture[std::size_t(row)];
        if (line.size() > 32) throw std::invalid_argument("board picture wider than 32");
        // The bottom row is y 0: in a picture of 3 rows, row 0 lands on y 2 and row 2 on y 0.
        int y = h - 1 - row;
        for (int x = 0; x < int(line.size()); ++x) {
            auto it = legend.find(line[std::size_t(x)]);
            if (it == legend.end()) throw std::invalid_argument(std::string("no legend for '") + line[std::size_t(x)] + "'");
            cells[std::size_t(x)][std::size_t(y)] = it->second;
        }
    }
    std::string text;
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) {
            if (y) text += ',';
            text += cells[std::size_t(x)][std::size_t(y)];
        }
        text += '\n';
    }
    return text;
}

CheckpointGame::CheckpointGame(const CheckpointLevel& level, bool resetStatics) : game_(std::make_unique<TestGame>()) {
    if (resetStatics) resetCheckpointStatics();
    for (const auto& [ch, token] : level.legend) {
        try {
            // A token that does not start with a number makes stoi throw and gets no character,
            // while the rest of the legend still goes in. Where two characters share a code, the
            // later one in map order wins.
            reverse_[PlrCell(std::stoi(token))] = ch;
        } catch (const std::exception&) {
        }
    }
    levelText_ = level.levelText.empty() ? levelTextOf(level.picture, level.legend) : level.levelText;
    game_->content.addText("levels/test", levelText_);
    sf::Json hubFields = {{"textFile", "levels/test"}, {"mcamera", "Main Camera"}, {"sw", "Sw"}};
    // Level fields go in last, so they override a default of the same key.
    for (auto& [k, v] : level.hubFields.items()) hubFields[k] = v;
    sf::Json objects = sf::Json::array({
        {{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
        {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}, {"fields", {{"plr", "Player"}}}}}}},
        {{"name", "LosePanel"}, {"active", false}, {"ui", true}},
        {{"name", "Player"},
         {"position", {1, 1, -1}},
         {"sprite", "player"},
         {"animator", "player"},
         {"behaviours", {{{"type", "plrScrpt"}, {"fields", hubFields}}}}},
    });
    for (const auto& o : level.objects) objects.push_back(o);
    // The game's own animator graphs and templates, so hit and burn states behave as in play.
    game_->content = sf::Content::load(STONEFALL_CONTENT_DIR);
    // Assigning content replaced what it held, so the level text has to be added after it.
    game_->content.addText("levels/test", levelText_);
    // A build index no content scene uses, so a retry reloads this level.
    sf::Json scene = {{"name", "Level"}, {"buildIndex", 999}, {"templates", level.templates}, {"objects", objects}};
    if (!level.include.empty()) scene["include"] = level.include;
    // The checkpoint rules ask for their poses on every frame, and the tests read each request.
    game_->e().events().everyRequest = true;
    game_->load(scene, "Level", 999);
}

plrScrpt& CheckpointGame::hub() {
    plrScrpt* h = game_->obj("Player").get<plrScrpt>();
    if (!h) throw std::runtime_error("no hub");
    return *h;
}

void CheckpointGame::settle(int limit) {
    // Rest is tested before each frame, so a player already at rest runs none; reaching the limit
    // ends the loop without an error.
    for (int i = 0; i < limit && !hub().atRest(); ++i) run(1);
}

std::vector<std::string> CheckpointGame::picture(int x0, int y0, int w, int h) const {
    std::vector<std::string> out;
    const plrScrpt* hb = game_->engine->find("Player")->get<plrScrpt>();
    for (int y = y0 + h - 1; y >= y0; --y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) {
            auto it = reverse_.find(hb->array2D.get(x, y));
            row += it == reverse_.end() ? '?' : it->second;
        }
        out.push_back(row);
    }
    return out;
}

}  // namespace stonefall::testing
