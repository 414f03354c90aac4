#pragma once
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class Sw;
class PauseScript;

// The player move parameters of the player's animator, in their fixed order. Every half-step
// and every push sets all twenty with exactly one true.
inline constexpr std::array<const char*, 20> kMoveParams{
    "kl1",  "kl2",  "kr1",  "kr2",  "panimright", "panimleft", "left1", "left2", "right1", "right2",
    "rz1",  "rz2",  "lz1",  "lz2",  "top1",       "top2",      "topn",  "bot1",  "bot2",   "botn"};

// The hub of a scene-text level: the board read from the resource named after the scene, the
// player's half-step walk, the camera, and the fields every board object reads and writes.
class Act1LevManager : public sf::BehaviourOf<Act1LevManager> {
public:
    ActBoard array2D;
    sf::Vec3 pospl;
    sf::Vec3 poscamera;
    bool almove = false;
    bool fg = true, fgf = true, fgm = true;
    KeypadDir n = KeypadDir::None;
    int k = 0;
    float speed = 1;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<PauseScript> pscrpt;
    sf::Link<sf::SceneObject> mcamera;
    sf::Link<sf::SceneObject> edgewall, wall, backgr;
    std::vector<std::string> wallar = std::vector<std::string>(6);
    int coinAmount = 0;
    int vsegoCoint = 0;
    int fiolCoinAmount = 0;
    int vsegoFiolCoint = 0;
    int serebrKey = 0;
    int goldKey = 0;

    // Set by every kill; a dead player never gets input back.
    bool dead = false;

    static void describe(sf::Describer<Act1LevManager>& d);
    void create() override;
    void start() override;
    void frame() override;
    void lateFrame() override;

    // Gives input back, unless the player is dead.
    void enableInput();
    // The player's displayed position equals `pospl`; false without a player.
    bool playerAtRest() const;
    int cellX() const { return int(pospl.x); }
    int cellY() const { return int(pospl.y); }
    ActCell cellAt(int x, int y) const { return array2D.get(x, y); }
    // All twenty move parameters false but `only` (nullptr: all false).
    void setMoveParams(const char* only);
    sf::Animator* playerAnimator() const;
    // A warning once per `key` for the life of the hub: missing links and templates.
    void warnOnce(const std::string& key, const std::string& text);

private:
    void readResource();
    void applyItem(int x, int y);
    void makeTile(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y, float z, bool wallTile);
    void idlePose();
    bool stepBlock(KeypadDir d, int dx, int dy);
    void arrival();
    bool input(KeypadDir d) const;

    sf::Animator* anim = nullptr;
    std::string symb;
    std::vector<std::string> linin;
    std::set<std::string> warned_;
};

}  // namespace stonefall
