#include "scenetext/hub.hpp"

#include "scenetext/level_resource.hpp"
#include "shell/pause_menu.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

void Act1LevManager::describe(sf::Describer<Act1LevManager>& d) {
    using H = Act1LevManager;
    d.field("pospl", &H::pospl).field("poscamera", &H::poscamera).field("almove", &H::almove);
    d.field("fg", &H::fg).field("fgf", &H::fgf).field("fgm", &H::fgm).field("n", &H::n).field("k", &H::k);
    d.field("speed", &H::speed).link("player", &H::player).link("sw", &H::sw).link("pscrpt", &H::pscrpt);
    d.link("mcamera", &H::mcamera).link("edgewall", &H::edgewall).link("wall", &H::wall).link("backgr", &H::backgr);
    d.field("wallar", &H::wallar).field("coinAmount", &H::coinAmount).field("vsegoCoint", &H::vsegoCoint);
    d.field("fiolCoinAmount", &H::fiolCoinAmount).field("vsegoFiolCoint", &H::vsegoFiolCoint);
    d.field("serebrKey", &H::serebrKey).field("goldKey", &H::goldKey);
    d.state("dead", &H::dead).state("symb", &H::symb).state("linin", &H::linin).field("array2D", &H::array2D);
}

void Act1LevManager::warnOnce(const std::string& key, const std::string& text) {
    if (warned_.insert(key).second) engine().warn(text);
}

sf::Animator* Act1LevManager::playerAnimator() const {
    sf::SceneObject* p = player.get();
    return p && p->animator ? &*p->animator : nullptr;
}

void Act1LevManager::create() {
    anim = playerAnimator();
    if (sf::SceneObject* p = player.get())
        pospl = p->position();
    else
        warnOnce("player", "Act1LevManager on \"" + object().name + "\": no player is linked; nobody walks");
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
        makeTile(backgr, "backgr", x, y, 0, false);
    } else if (symb == "1") {
        array2D.set(x, y, ActCell::EdgeWall);
        makeTile(edgewall, "edgewall", x, y, -1, false);
    } else if (symb == "9") {
        array2D.set(x, y, ActCell::Rock);
        makeTile(wall, "wall", x, y, -1, true);
    } else if (symb == "3") {
        array2D.set(x, y, ActCell::Player);
        makeTile(backgr, "backgr", x, y, 0, false);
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

void Act1LevManager::makeTile(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y, float z,
                              bool wallTile) {
    sf::SceneObject* t = tmpl.get();
    if (!t) {
        // The code stays on the board; only the picture is missing.
        warnOnce(std::string("template ") + name, std::string("Act1LevManager: the template \"") + name +
                                                      "\" is not set; its cells get no tile");
        return;
    }
    sf::SceneObject* made = engine().instantiate(t, {float(x), float(y), z});
    if (!made || !wallTile) return;
    const int r = engine().random().range(0, 6);
    if (std::size_t(r) >= wallar.size() || wallar[std::size_t(r)].empty()) {
        warnOnce("wallar", "Act1LevManager: wallar has no sprite at " + std::to_string(r) +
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

void Act1LevManager::enableInput() {
    if (!dead) almove = true;
}

bool Act1LevManager::playerAtRest() const {
    sf::SceneObject* p = player.get();
    return p && sf::sameSpot(p->position(), pospl);
}

void Act1LevManager::setMoveParams(const char* only) {
    sf::Animator* a = playerAnimator();
    if (!a) return;
    for (const char* name : kMoveParams) a->setBool(name, only && std::string_view(name) == only);
}

bool Act1LevManager::input(KeypadDir d) const { return directionInput(engine(), sw.get(), d); }

void Act1LevManager::frame() {
    idlePose();
    if (almove && !PauseScript::GameIsPaused) {
        // One step at most: a block that acts moves pospl, so the later ones find the player moving.
        stepBlock(KeypadDir::Right, 1, 0);
        stepBlock(KeypadDir::Left, -1, 0);
        stepBlock(KeypadDir::Up, 0, 1);
        stepBlock(KeypadDir::Down, 0, -1);
    }
    arrival();
    if (sf::SceneObject* p = player.get())
        p->setPosition(sf::moveTowards(p->position(), pospl, engine().deltaTime() * speed));
}

void Act1LevManager::idlePose() {
    const Sw* s = sw.get();
    const KeypadDir dir = s ? s->dir : KeypadDir::None;
    if (dir != KeypadDir::None || !playerAtRest() || !isGround(cellAt(cellX(), cellY() - 1))) return;
    sf::Animator* a = playerAnimator();
    if (!a) return;
    for (const char* name : kMoveParams) {
        const std::string_view v(name);
        if (v != "panimright" && v != "panimleft") a->setBool(name, false);
    }
    if (n == KeypadDir::Right) {
        a->setBool("panimright", true);
        a->setBool("panimleft", false);
    } else if (n == KeypadDir::Left) {
        a->setBool("panimright", false);
        a->setBool("panimleft", true);
    }
}

bool Act1LevManager::stepBlock(KeypadDir d, int dx, int dy) {
    if (!input(d) || !playerAtRest() || !(fg && fgf && fgm)) return false;
    const int x = cellX(), y = cellY();
    if (!kEnterable.has(cellAt(x + dx, y + dy))) return false;   // a pusher there pushes itself
    if (dy == 0) {
        const bool right = dx > 0;
        if (isGround(cellAt(x + dx, y - 1))) {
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
    if (cellAt(x, y) == ActCell::Player) array2D.set(x, y, ActCell::Empty);
    array2D.set(x + dx, y + dy, ActCell::Player);
    pospl.x += 0.5f * float(dx);
    pospl.y += 0.5f * float(dy);
    n = d;
    if (dy != 0) ++k;
    return true;
}

void Act1LevManager::arrival() {
    struct Check {
        KeypadDir dir;
        bool Act1LevManager::*flag;
        const char* param;
        float dx, dy;
    };
    static constexpr Check kChecks[] = {
        {KeypadDir::Left, &Act1LevManager::fg, "left2", -0.5f, 0},
        {KeypadDir::Left, &Act1LevManager::fgf, "lz2", -0.5f, 0},
        {KeypadDir::Left, &Act1LevManager::fgm, "kl2", -0.5f, 0},
        {KeypadDir::Right, &Act1LevManager::fg, "right2", 0.5f, 0},
        {KeypadDir::Right, &Act1LevManager::fgf, "rz2", 0.5f, 0},
        {KeypadDir::Right, &Act1LevManager::fgm, "kr2", 0.5f, 0},
        {KeypadDir::Up, &Act1LevManager::fg, "topn", 0, 0.5f},
        {KeypadDir::Down, &Act1LevManager::fg, "botn", 0, -0.5f},
    };
    for (const Check& c : kChecks) {
        if (n != c.dir || this->*c.flag || !playerAtRest()) continue;
        setMoveParams(c.param);
        pospl.x += c.dx;
        pospl.y += c.dy;
        this->*c.flag = true;
    }
}

void Act1LevManager::lateFrame() {
    // The camera follows the player's target, not where he is drawn, inside its side limits.
    poscamera.x = pospl.x <= 9 ? 9 : pospl.x >= 40 ? 40 : pospl.x;
    poscamera.y = pospl.y > 5 ? pospl.y : 5;
    if (sf::SceneObject* cam = mcamera.get())
        cam->setPosition(sf::moveTowards(cam->position(), poscamera, engine().deltaTime() * speed));
}

}  // namespace stonefall
