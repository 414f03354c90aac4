#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"
#include "shell/half_step_walk.hpp"
#include "shell/keypad_dir.hpp"

namespace stonefall {

class Sw;
class PauseScript;

// The player move parameters of the player's animator, in their fixed order. Every half-step
// and every push sets all twenty with exactly one true.
inline constexpr std::array<const char*, 20> kMoveParams{
    "kl1",  "kl2",  "kr1",  "kr2",  "panimright", "panimleft", "left1", "left2", "right1", "right2",
    "rz1",  "rz2",  "lz1",  "lz2",  "top1",       "top2",      "topn",  "bot1",  "bot2",   "botn"};

// What sets one scene-text hub's walk apart from the other's.
using WalkRules = HalfStepRules<ActCell, ActCodeSet::kLimit, kMoveParams.size()>;

// What both scene-text hubs share: the fields every board object reads and writes, the
// player's half-step walk, the idle pose and the camera. The board itself is each hub's own
// (the two differ in size); objects that work on either hub go through cellAt and setCell.
class SceneTextHub : public HalfStepWalk<SceneTextHub, WalkRules> {
public:
    sf::Vec3 pospl;
    sf::Vec3 poscamera;
    bool almove = false;
    float speed = 1;
    sf::Link<sf::SceneObject> player;
    sf::Link<Sw> sw;
    sf::Link<PauseScript> pscrpt;
    sf::Link<sf::SceneObject> mcamera;
    sf::Link<sf::SceneObject> edgewall, wall, backgr;
    int coinAmount = 0;
    int vsegoCoint = 0;

    // Set by every kill; a dead player never gets input back.
    bool dead = false;

    virtual ~SceneTextHub() = default;

    virtual ActCell cellAt(int x, int y) const = 0;
    // A write outside the board is ignored.
    virtual void setCell(int x, int y, ActCell c) = 0;
    virtual sf::Engine& hubEngine() const = 0;
    // The hub's own behaviour: its warnings name it.
    virtual sf::Behaviour& hubBehaviour() = 0;

    // Gives input back, unless the player is dead.
    void enableInput();
    sf::Animator* playerAnimator() const { return walkAnimator(); }

protected:
    explicit SceneTextHub(const WalkRules& rules) : HalfStepWalk(rules) {}
    SceneTextHub(const SceneTextHub&) = default;
    SceneTextHub& operator=(const SceneTextHub&) = default;

    // The per-frame walk: idle pose, input steps, second halves, glide.
    void walkFrame();
    // The late step: the camera follows the player's target inside its limits.
    void cameraFrame();
    // A tile from `tmpl` at (x, y, z); nullptr, with one warning, when the template is not set.
    sf::SceneObject* makeTile(const sf::Link<sf::SceneObject>& tmpl, const char* name, int x, int y, float z);

    sf::Animator* anim = nullptr;
};

// The fields both hubs show to scene data under the same names.
template <class H>
void describeSceneTextHub(sf::Describer<H>& d) {
    d.field("pospl", &H::pospl).field("poscamera", &H::poscamera).field("almove", &H::almove);
    d.field("fg", &H::fg).field("fgf", &H::fgf).field("fgm", &H::fgm).field("n", &H::n).field("k", &H::k);
    d.field("speed", &H::speed).link("player", &H::player).link("sw", &H::sw).link("pscrpt", &H::pscrpt);
    d.link("mcamera", &H::mcamera).link("edgewall", &H::edgewall).link("wall", &H::wall).link("backgr", &H::backgr);
    d.field("coinAmount", &H::coinAmount).field("vsegoCoint", &H::vsegoCoint).state("dead", &H::dead);
}

// The hub of a scene-text level: the board read from the resource named after the scene, the
// player's half-step walk, the camera, and the fields every board object reads and writes.
class Act1LevManager : public sf::BehaviourOf<Act1LevManager>, public SceneTextHub {
public:
    Act1LevManager();

    ActBoard array2D;
    std::vector<std::string> wallar = std::vector<std::string>(6);
    int fiolCoinAmount = 0;
    int vsegoFiolCoint = 0;
    int serebrKey = 0;
    int goldKey = 0;

    static void describe(sf::Describer<Act1LevManager>& d);
    void create() override;
    void start() override;
    void frame() override { walkFrame(); }
    void lateFrame() override { cameraFrame(); }

    ActCell cellAt(int x, int y) const override { return array2D.get(x, y); }
    void setCell(int x, int y, ActCell c) override { array2D.set(x, y, c); }
    sf::Engine& hubEngine() const override { return engine(); }
    sf::Behaviour& hubBehaviour() override { return *this; }

private:
    void readResource();
    void applyItem(int x, int y);
    void wallTile(sf::SceneObject* made);

    std::string symb;
    std::vector<std::string> linin;
};

}  // namespace stonefall
