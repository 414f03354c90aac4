#include "scenetext/hub.hpp"

#include "scenetext/level_resource.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// The main hub's walk: its enterable codes, its ground (beams and wind are air) and a camera
// that stops at column 40.
const WalkRules kAct1Walk{.moveParams = &kMoveParams,
                          .enterable = &kEnterable,
                          .ground = &isGround,
                          .cameraMinX = 9,
                          .cameraMaxX = 40,
                          .cameraMinY = 5};

}  // namespace

Act1LevManager::Act1LevManager() : SceneTextHub(kAct1Walk) {}

void Act1LevManager::describe(sf::Describer<Act1LevManager>& d) {
    using H = Act1LevManager;
    describeSceneTextHub(d);
    d.field("wallar", &H::wallar);
    d.field("fiolCoinAmount", &H::fiolCoinAmount).field("vsegoFiolCoint", &H::vsegoFiolCoint);
    d.field("serebrKey", &H::serebrKey).field("goldKey", &H::goldKey);
    d.state("symb", &H::symb).state("linin", &H::linin).field("array2D", &H::array2D);
}

void Act1LevManager::create() {
    anim = playerAnimator();
    if (sf::SceneObject* p = player.get())
        pospl = p->position();
    else
        warnOnce("player", "no player is linked; nobody walks");
    if (sf::SceneObject* cam = mcamera.get()) poscamera = cam->position();
    readResource();
}

void Act1LevManager::readResource() {
    const std::string& name = engine().activeSceneName();
    const std::optional<std::string> text = engine().content().text(name);
    if (!text) {
        engine().warn("Act1LevManager: no level resource named \"" + name + "\" (text/" + name +
                      ".txt); the board is left empty");
        return;
    }
    if (const std::string tooBig = describeSizeFault("Act1LevManager", name, text->size()); !tooBig.empty()) {
        engine().warn(tooBig);
        return;
    }
    const ResourceShape shape = readLevelResource(*text, [this](int x, int y, std::string_view item) {
        if (y == 0) linin.clear();
        linin.emplace_back(item);
        symb = std::string(item);
        applyItem(x, y);
    });
    const std::string fault = describeShapeFault(name, shape);
    if (!fault.empty()) engine().warn(fault);
}

void Act1LevManager::applyItem(int x, int y) {
    if (symb == "0") {
        array2D.set(x, y, ActCell::Empty);
        makeTile(backgr, "backgr", x, y, 0);
    } else if (symb == "1") {
        array2D.set(x, y, ActCell::EdgeWall);
        makeTile(edgewall, "edgewall", x, y, -1);
    } else if (symb == "9") {
        array2D.set(x, y, ActCell::Rock);
        wallTile(makeTile(wall, "wall", x, y, -1));
    } else if (symb == "3") {
        array2D.set(x, y, ActCell::Player);
        makeTile(backgr, "backgr", x, y, 0);
        pospl = {float(x), float(y), -2};
        if (sf::SceneObject* p = player.get()) p->setPosition(pospl);
        // The camera starts at the left end of its range whatever the start column; the late
        // step glides it toward the player from there.
        poscamera = {9, float(y), -12};
        if (sf::SceneObject* cam = mcamera.get()) cam->setPosition(poscamera);
    } else if (symb == "6") {
        array2D.set(x, y, ActCell::LaserRight);
    } else if (symb == "7") {
        array2D.set(x, y, ActCell::LaserDown);
    } else if (symb == "8") {
        array2D.set(x, y, ActCell::LaserLeft);
    }
}

sf::SceneObject* SceneTextHub::makeTile(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y,
                                       float z) {
    // Without the template the code stays on the board; only the picture is missing.
    return hubBehaviour().instantiateOrWarn(tmpl, name, {float(x), float(y), z}, "its cells get no tile");
}

void Act1LevManager::wallTile(sf::SceneObject* made) {
    if (!made) return;
    const int r = engine().random().range(0, 6);
    if (std::size_t(r) >= wallar.size() || wallar[std::size_t(r)].empty()) {
        warnOnce("wallar", "wallar has no sprite at " + std::to_string(r) +
                               "; such wall tiles keep the template's sprite");
        return;
    }
    if (!made->sprite) made->sprite.emplace();
    made->sprite->sprite = wallar[std::size_t(r)];
}

void Act1LevManager::start() {
    // Scene-text levels are played silent, and nothing turns the sound back on afterwards.
    engine().sound().paused = true;
    engine().sound().volume = 0;
}

void SceneTextHub::enableInput() {
    if (!dead) almove = true;
}

void SceneTextHub::walkFrame() {
    idlePose();
    // The pause menu linked as `pscrpt` holds the pause flag; with none linked nothing pauses.
    const PauseScript* menu = pscrpt.get();
    if (almove && !(menu && menu->GameIsPaused)) stepInput();
    arrival();
    glide();
}

void SceneTextHub::cameraFrame() { followCamera(poscamera, mcamera); }

}  // namespace stonefall
