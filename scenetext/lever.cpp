#include "scenetext/lever.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/stand_in.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// What a gate must not be drawn over: the things that refuse a pull outright (diamonds,
// stones, mines, boxes) and every other object that stands or moves in a cell of its own. A
// shut gate over one of them would erase its code and let it walk on through the gate.
// Beams and wind give way to a gate by their own rules, so they do not refuse a pull.
constexpr ActCodeSet kRefusesPull{ActCell::Diamond,    ActCell::Stone,      ActCell::Mine,        ActCell::Box,
                                  ActCell::Player,     ActCell::Enemy,      ActCell::TeleportIn,  ActCell::TeleportOut,
                                  ActCell::PushedStone, ActCell::FallingMine, ActCell::WindMachine, ActCell::LaserRight,
                                  ActCell::LaserLeft,  ActCell::LaserEmitter};

}  // namespace

// --- Lever -----------------------------------------------------------------------------------

void SWScript::describe(sf::Describer<SWScript>& d) {
    using T = SWScript;
    d.state("posk", &T::posk).state("pos1", &T::pos1).state("pos2", &T::pos2).link("brd", &T::brd);
    d.link("board", &T::board);
    d.link("playerSw", &T::playerSw).link("swdw", &T::swdw).link("sw", &T::sw);
    d.field("swf", &T::swf).field("fff", &T::fff).field("fru", &T::fru).field("iswerh", &T::iswerh);
    d.field("aud", &T::aud);
}

void SWScript::start() {
    sf::SceneObject& self = object();
    posk = self.position();
    anim = animatorOf(&self);
    maudio = self.sound ? &*self.sound : nullptr;
    if (sf::SceneObject* fig = playerSw.get()) {
        animp = animatorOf(fig);
        pos1 = pos2 = fig->position();
    }
    // Without a hub or a board the lever is never pulled; its flags still stand for the gates
    // that read them. On a board of another engine it writes nothing: it is set where nothing
    // walks (in the rock beside a ledge).
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(cellX(), cellY(), ActCell::Lever);
    else if (!board)
        this->warnOnce("hub", "no hub linked; the lever cannot be pulled");
    else if (!swdw.empty())
        this->warnOnce("gate board", "its gate cells need a scene-text hub; they do not move");
}

bool SWScript::vsen() const {
    const Act1LevManager* hub = brd.get();
    if (!hub) return true;
    for (const auto& l : swdw) {
        const SWDaugter* gate = l.get();
        if (gate && kRefusesPull.has(hub->array2D.get(gate->cellX(), gate->cellY()))) return false;
    }
    return true;
}

// The player is at rest just left of the lever with no move under way, and no gate cell holds
// what a gate must not move over.
bool SWScript::reachable(const Act1LevManager* hub, const LeverStand* stand) const {
    if (!hub) return stand->leverReachable(cellX(), cellY());
    return hub->fg && hub->fgf && hub->fgm && hub->playerAtRest() &&
           hub->array2D.get(cellX() - 1, cellY()) == ActCell::Player && vsen();
}

void SWScript::frame() {
    Act1LevManager* hub = brd.get();
    LeverStand* stand = hub ? nullptr : board.get();
    if (!hub && !stand) {
        this->warnOnce("hub", "no hub linked; the lever cannot be pulled");
        return;
    }
    if (swf && directionInput(engine(), sw.get(), KeypadDir::Right) && reachable(hub, stand)) pull(hub, stand);
    // A pull ends when the lever's animation reaches its end state. The state shown in the
    // frame a pull begins is still the one before it, so that frame never ends the pull; nor
    // does an end state the lever shows before its first pull.
    if (!anim || swf || !fru || pullFrame_ == engine().frameCount()) return;
    if (anim->isName("New State 0"))
        endPull(hub, stand, true);
    else if (anim->isName("New State 4"))
        endPull(hub, stand, false);
}

void SWScript::pull(Act1LevManager* hub, LeverStand* stand) {
    if (!anim) {
        // Without its animation the pull would never end and the player would stay hidden.
        this->warnOnce("anim", "the lever has no animator; it cannot be pulled");
        return;
    }
    if (!animp) this->warnOnce("figure", "no figure with an animator linked; nobody is seen pulling");
    if (maudio && aud.present())
        maudio->playOneShot(aud.clip);
    else
        this->warnOnce("sound", "no pull sound; it is pulled in silence");
    fru = true;
    swf = false;
    pullFrame_ = engine().frameCount();
    if (hub) {
        hidePlayerFor(*hub);
    } else {
        showSprite(stand->leverPlayer(), false);
        stand->leverInput(false);
    }
    if (sf::SceneObject* fig = playerSw.get()) fig->setPosition({pos2.x, pos2.y, kFigureShown});
    const ActCell order = iswerh ? ActCell::GateOpenMark : ActCell::GateCloseMark;
    if (animp) animp->play(iswerh ? "New State" : "New State 2");
    anim->play(iswerh ? "New State" : "New State 3");
    if (!hub) return;   // gate cells of a scene-text board are ordered through its hub alone
    for (const auto& l : swdw) {
        if (const SWDaugter* gate = l.get())
            hub->array2D.set(gate->cellX(), gate->cellY(), order);
        else
            this->warnOnce("gate", "a gate of the lever is not linked; it does not move");
    }
}

void SWScript::endPull(Act1LevManager* hub, LeverStand* stand, bool opened) {
    fru = false;
    iswerh = !opened;
    if (sf::SceneObject* fig = playerSw.get()) fig->setPosition({pos2.x, pos2.y, kFigureHidden});
    // Input comes back unless the player has died during the pull.
    if (hub) {
        showPlayerAgain(*hub);
    } else {
        stand->leverInput(true);
        showSprite(stand->leverPlayer(), true);
    }
    swf = true;
}

// --- Gate cell -------------------------------------------------------------------------------

void SWDaugter::describe(sf::Describer<SWDaugter>& d) {
    using T = SWDaugter;
    d.link("brd", &T::brd).link("SWitch", &T::SWitch).field("swup", &T::swup).field("swdown", &T::swdown);
    d.field("df", &T::df).field("wdf", &T::wdf).state("pos", &T::pos);
}

void SWDaugter::show(const std::string& picture) {
    // The picture follows the order, so a board drawn from pictures alone shows the gate's
    // state; a gate with no pictures set keeps its own.
    if (picture.empty() || !object().sprite) return;
    object().sprite->sprite = picture;
}

void SWDaugter::start() {
    anim = animatorOf(&object());
    pos = object().position();
    if (Act1LevManager* hub = brd.get())
        hub->array2D.set(cellX(), cellY(), ActCell::GateCloseMark);
    else
        warnOnce("hub", "no hub linked; the gate is on no board");
    if (!anim) warnOnce("anim", "no animator; the gate carries out one order only");
}

void SWDaugter::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("hub", "no hub linked; the gate is on no board");
        return;
    }
    ActBoard& b = hub->array2D;
    const ActCell here = b.get(cellX(), cellY());
    if (df && here == ActCell::GateCloseMark) {
        b.set(cellX(), cellY(), ActCell::ShutGate);
        df = false;
        wdf = true;
        if (anim) anim->play("New State");
        show(swup);
    } else if (df && here == ActCell::GateOpenMark) {
        b.set(cellX(), cellY(), ActCell::Empty);
        df = false;
        wdf = true;
        if (anim) anim->play("New State 2");
        show(swdown);
    }
    if (anim && (anim->isName("New State 0") || anim->isName("New State 4"))) {
        df = true;
        wdf = false;
    }
}

}  // namespace stonefall
