/*
 * Builds a playable scene-text level out of an ASCII picture and lets a test step and read it. The
 * picture becomes resource text stored under the scene's name, and the scene is loaded with a hub,
 * a player and the objects they link to. Codes the text can't carry are written straight into the
 * hub's board once the load is done. Later calls work on that live board, not on the text.
 */
#include "support/scenetext_fixture.hpp"

#include <stdexcept>

#include "shell/pause_menu.hpp"
#include "support/board_kit.hpp"

namespace stonefall::testing {

// Serves both for reading pictures and for printing the board, so a new code needs a character of
// its own.
const std::map<char, ActCell>& scenetextLegend() {
    static const std::map<char, ActCell> legend = {
        {'.', ActCell::Empty},    {'#', ActCell::EdgeWall},  {'x', ActCell::Rock},      {'@', ActCell::Player},
        {'>', ActCell::LaserRight}, {'v', ActCell::LaserDown}, {'<', ActCell::LaserLeft}, {'B', ActCell::Box},
        {'S', ActCell::Stone},    {'M', ActCell::Mine},      {'d', ActCell::Diamond},   {'c', ActCell::Chest},
        {'e', ActCell::Enemy},    {'g', ActCell::Soil},      {'w', ActCell::Wind},      {'|', ActCell::BeamDown},
        {'-', ActCell::BeamLeft}, {'=', ActCell::BeamRight}, {'p', ActCell::Passage},   {'E', ActCell::EntranceDoor},
        {'T', ActCell::TeleportIn}, {'*', ActCell::BlastMark}, {'U', ActCell::TeleportOut}, {'G', ActCell::ShutGate},
        {'R', ActCell::Relay},    {'L', ActCell::LaserEmitter}, {'+', ActCell::BeamCross}};
    return legend;
}

namespace {

// "0" stands for Empty and also for each code without an item; the constructor relies on this to
// find the cells it must write itself.
const char* itemOf(ActCell c) {
    switch (c) {
    case ActCell::EdgeWall: return "1";
    case ActCell::Rock: return "9";
    case ActCell::Player: return "3";
    case ActCell::LaserRight: return "6";
    case ActCell::LaserDown: return "7";
    case ActCell::LaserLeft: return "8";
    default: return "0";
    }
}

template <class F>
void forPicture(const std::vector<std::string>& picture, int x0, int y0, F f) {
    // The qualified name is needed: a plain call would find this wrapper first, which takes no
    // legend.
    testing::forPicture(scenetextLegend(), picture, x0, y0, f, " ");
}

}  // namespace

std::string resourceOf(const std::vector<std::string>& picture, int x0, int y0) {
    // Cells the picture doesn't paint keep an empty string, which is not the same as the item "0".
    std::vector<std::vector<std::string>> items(51, std::vector<std::string>(51));
    forPicture(picture, x0, y0, [&](int x, int y, ActCell c) {
        if (x < 0 || y < 0 || x >= 51 || y >= 51) throw std::invalid_argument("picture leaves the board");
        items[std::size_t(x)][std::size_t(y)] = itemOf(c);
    });
    std::string text;
    for (int x = 0; x < 51; ++x) {
        for (int y = 0; y < 51; ++y) {
            if (y) text += ',';
            text += items[std::size_t(x)][std::size_t(y)];
        }
        text += '\n';
    }
    return text;
}

ScenetextGame::ScenetextGame(const ScenetextLevel& level) : game_(std::make_unique<TestGame>()) {
    resetCheckpointStatics();
    // Must come before the load, since the level's objects may name these types.
    if (level.registerExtra) level.registerExtra(game_->registry);
    sf::AnimatorGraph g;
    g.name = "actplayer";
    g.start = "idle";
    g.states.push_back({"idle", 0, "", {}});
    game_->content.addGraph(g);
    // Kept even with noResource set, so resourceText() can return text the scene was never given.
    resource_ = level.resource ? *level.resource : resourceOf(level.picture, level.x0, level.y0);
    if (!level.noResource) game_->content.addText(level.sceneName, resource_);
    sf::Json hubFields = {{"player", "Player"}, {"sw", "Sw"},         {"mcamera", "Main Camera"},
                          {"edgewall", "edgewall"}, {"wall", "wall"}, {"backgr", "backgr"},
                          {"almove", true},         {"pscrpt", "PauseMenu"},
                          {"wallar", {"wall0", "wall1", "wall2", "wall3", "wall4", "wall5"}}};
    // An override replaces the whole value: a "wallar" of two names leaves two, not six.
    for (auto& [k, v] : level.hubFields.items()) hubFields[k] = v;
    sf::Json templates = {
        {{"name", "backgr"}, {"sprite", "backgr"}},
        {{"name", "edgewall"}, {"sprite", "edgewall"}},
        {{"name", "wall"}, {"sprite", "wall"}},
    };
    for (const auto& t : level.templates) templates.push_back(t);
    sf::Json objects = sf::Json::array({
        {{"name", "Main Camera"}, {"position", {0, 0, -12}}, {"camera", true}},
        {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
        {{"name", "PauseMenu"}, {"behaviours", {{{"type", "PauseScript"}}}}},
        {{"name", "LosePanel"}, {"active", false}, {"ui", true}},
        {{"name", "CauseUI"}, {"active", false}, {"ui", true}},
        {{"name", "Player"}, {"position", {1, 1, -1}}, {"sprite", "player"}, {"animator", "actplayer"}},
        {{"name", "Hub"}, {"behaviours", {{{"type", "Act1LevManager"}, {"fields", hubFields}}}}},
    });
    for (const auto& o : level.objects) objects.push_back(o);
    sf::Json scene = {{"name", level.sceneName}, {"buildIndex", 998}, {"templates", templates}, {"objects", objects}};
    game_->load(scene, level.sceneName, 998);
    // What the objects of a level would write at their start.
    if (!level.resource && !level.noResource)
        forPicture(level.picture, level.x0, level.y0, [&](int x, int y, ActCell c) {
            // 'S' has item "0" but is Stone, so it is written here; '#' went in as "1" and '.' is
            // already Empty.
            if (std::string(itemOf(c)) == "0" && c != ActCell::Empty) hub().array2D.set(x, y, c);
        });
}

Act1LevManager& ScenetextGame::hub() {
    Act1LevManager* h = game_->obj("Hub").get<Act1LevManager>();
    if (!h) throw std::runtime_error("no hub");
    return *h;
}

void ScenetextGame::settle(int limit) {
    // Checks before stepping, so a settled level runs no frame. Reaching the limit returns
    // silently; 600 frames are 10 seconds of game time.
    for (int i = 0; i < limit; ++i) {
        const Act1LevManager& h = hub();
        if (h.playerAtRest() && h.fg && h.fgf && h.fgm) return;
        run(1);
    }
}

std::vector<std::string> ScenetextGame::picture(int x0, int y0, int w, int h) {
    return boardPicture(scenetextLegend(), [&](int x, int y) { return at(x, y); }, x0, y0, w, h);
}

std::string ScenetextGame::trueParam() { return oneTrueParam(hub().playerAnimator(), kMoveParams); }

}  // namespace stonefall::testing
