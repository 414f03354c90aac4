#include "scenetext/hub.hpp"

#include "scenetext/level_resource.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// The main hub's walk: its enterable codes, its ground (beams and wind are air) and a camera
// that stops at column 40.
const WalkRules kAct1Walk{.enterable = &kEnterable, .ground = &isGround, .cameraMaxX = 40};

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

sf::Animator* SceneTextHub::playerAnimator() const {
    sf::SceneObject* p = player.get();
    return p && p->animator ? &*p->animator : nullptr;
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
    sf::SceneObject* t = tmpl.get();
    if (!t) {
        // The code stays on the board; only the picture is missing.
        hubBehaviour().warnOnce(std::string("template ") + name,
                                std::string("the template \"") + name + "\" is not set; its cells get no tile");
        return nullptr;
    }
    return hubEngine().instantiate(t, {float(x), float(y), z});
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

bool SceneTextHub::playerAtRest() const {
    sf::SceneObject* p = player.get();
    return p && sf::sameSpot(p->position(), pospl);
}

void SceneTextHub::setMoveParams(const char* only) {
    sf::Animator* a = playerAnimator();
    if (!a) return;
    const std::size_t on = only ? moveIds_.indexOf(only) : kMoveParams.size();
    for (std::size_t i = 0; i < kMoveParams.size(); ++i) moveIds_.set(*a, i, i == on);
}

bool SceneTextHub::input(KeypadDir d) const { return directionInput(hubEngine(), sw.get(), d); }

void SceneTextHub::walkFrame() {
    idlePose();
    // The pause menu linked as `pscrpt` holds the pause flag; with none linked nothing pauses.
    const PauseScript* menu = pscrpt.get();
    if (almove && !(menu && menu->GameIsPaused)) {
        // One step at most: a block that acts moves pospl, so the later ones find the player moving.
        stepBlock(KeypadDir::Right, 1, 0);
        stepBlock(KeypadDir::Left, -1, 0);
        stepBlock(KeypadDir::Up, 0, 1);
        stepBlock(KeypadDir::Down, 0, -1);
    }
    arrival();
    if (sf::SceneObject* p = player.get())
        p->setPosition(sf::moveTowards(p->position(), pospl, hubEngine().deltaTime() * speed));
}

void SceneTextHub::idlePose() {
    const Sw* s = sw.get();
    const KeypadDir dir = s ? s->dir : KeypadDir::None;
    if (dir != KeypadDir::None || !playerAtRest() || !rules_->ground(cellAt(cellX(), cellY() - 1))) return;
    sf::Animator* a = playerAnimator();
    if (!a) return;
    for (std::size_t i = 0; i < kMoveParams.size(); ++i)
        if (i != kPanimRight && i != kPanimLeft) moveIds_.set(*a, i, false);
    if (n == KeypadDir::Right) {
        moveIds_.set(*a, kPanimRight, true);
        moveIds_.set(*a, kPanimLeft, false);
    } else if (n == KeypadDir::Left) {
        moveIds_.set(*a, kPanimRight, false);
        moveIds_.set(*a, kPanimLeft, true);
    }
}

bool SceneTextHub::stepBlock(KeypadDir d, int dx, int dy) {
    if (!input(d) || !playerAtRest() || !(fg && fgf && fgm)) return false;
    const int x = cellX(), y = cellY();
    if (!rules_->enterable->has(cellAt(x + dx, y + dy))) return false;   // a pusher there pushes itself
    if (dy == 0) {
        const bool right = dx > 0;
        if (rules_->ground(cellAt(x + dx, y - 1))) {
            fgf = false;
            setMoveParams(right ? "rz1" : "lz1");
        } else {
            fg = false;
            setMoveParams(right ? "right1" : "left1");
        }
    } else {
        fg = false;
        const bool up = dy > 0;
        if (k % 2 == 0)
            setMoveParams(up ? "top1" : "bot1");
        else
            setMoveParams(up ? "top2" : "bot2");
    }
    // Whatever has landed in the player's cell meanwhile (a stone that kills) keeps its code.
    if (cellAt(x, y) == ActCell::Player) setCell(x, y, ActCell::Empty);
    setCell(x + dx, y + dy, ActCell::Player);
    pospl.x += 0.5f * float(dx);
    pospl.y += 0.5f * float(dy);
    n = d;
    if (dy != 0) ++k;
    return true;
}

void SceneTextHub::arrival() {
    struct Check {
        KeypadDir dir;
        bool SceneTextHub::*flag;
        const char* param;
        float dx, dy;
    };
    static constexpr Check kChecks[] = {
        {KeypadDir::Left, &SceneTextHub::fg, "left2", -0.5f, 0},
        {KeypadDir::Left, &SceneTextHub::fgf, "lz2", -0.5f, 0},
        {KeypadDir::Left, &SceneTextHub::fgm, "kl2", -0.5f, 0},
        {KeypadDir::Right, &SceneTextHub::fg, "right2", 0.5f, 0},
        {KeypadDir::Right, &SceneTextHub::fgf, "rz2", 0.5f, 0},
        {KeypadDir::Right, &SceneTextHub::fgm, "kr2", 0.5f, 0},
        {KeypadDir::Up, &SceneTextHub::fg, "topn", 0, 0.5f},
        {KeypadDir::Down, &SceneTextHub::fg, "botn", 0, -0.5f},
    };
    for (const Check& c : kChecks) {
        if (n != c.dir || this->*c.flag || !playerAtRest()) continue;
        setMoveParams(c.param);
        pospl.x += c.dx;
        pospl.y += c.dy;
        this->*c.flag = true;
    }
}

void SceneTextHub::cameraFrame() {
    // The camera follows the player's target, not where he is drawn, inside its side limits.
    const float maxX = rules_->cameraMaxX;
    poscamera.x = pospl.x <= 9 ? 9 : pospl.x >= maxX ? maxX : pospl.x;
    poscamera.y = pospl.y > 5 ? pospl.y : 5;
    if (sf::SceneObject* cam = mcamera.get())
        cam->setPosition(sf::moveTowards(cam->position(), poscamera, hubEngine().deltaTime() * speed));
}

}  // namespace stonefall
