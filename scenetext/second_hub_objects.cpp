#include "scenetext/second_hub_objects.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/second_hub.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// The player's animator, looked up each time: the player may be gone by the end of a pull.
sf::Animator* animatorOf(const sf::Link<sf::SceneObject>& who) {
    sf::SceneObject* p = who.get();
    return p && p->animator ? &*p->animator : nullptr;
}

// The lever's poses: the sixteen walking parameters (all but the four kick ones) false and
// the two pulling ones as given.
void pullPose(sf::Animator* a, bool pmr1, bool pmr2) {
    if (!a) return;
    for (std::size_t i = 4; i < kMoveParams.size(); ++i) a->setBool(kMoveParams[i], false);
    a->setBool("pmr1", pmr1);
    a->setBool("pmr2", pmr2);
}

void showPicture(sf::Behaviour& b, const std::string& picture) {
    sf::SceneObject& self = b.object();
    if (!self.sprite) {
        b.warnOnce("picture", "no sprite display; its picture does not change");
        return;
    }
    self.sprite->sprite = picture;
}

}  // namespace

// --- Lever -----------------------------------------------------------------------------------

void SWScript2csd1::describe(sf::Describer<SWScript2csd1>& d) {
    using T = SWScript2csd1;
    d.link("brd", &T::brd).link("player", &T::player).link("sw", &T::sw).state("pos", &T::pos);
    d.field("swf", &T::swf).field("fff", &T::fff).field("swdef", &T::swdef).field("swpol", &T::swpol);
}


void SWScript2csd1::show(const std::string& picture) { showPicture(*this, picture); }

void SWScript2csd1::start() {
    pos = object().position();
    if (Level2Manager* hub = brd.get())
        hub->setCell(int(pos.x), int(pos.y), ActCell::Lever);
    else
        this->warnOnce("hub", "no hub linked; the lever is on no board");
}

void SWScript2csd1::frame() {
    Level2Manager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the lever is on no board");
        return;
    }
    if (!swf) return;
    // Pulled from its left only, and only by a player at rest there. The other three sides do
    // nothing: a push toward the lever from there would flip the gates' flag on every frame it
    // lasts without moving a gate, leaving the gates at odds with the lever.
    sf::SceneObject* p = player.get();
    if (!p || !sf::sameSpot(p->position(), hub->pospl)) return;
    if (!directionInput(engine(), sw.get(), KeypadDir::Right)) return;
    if (hub->cellAt(int(pos.x) - 1, int(pos.y)) != ActCell::Player) return;
    startRoutine(tst());
}

sf::Routine SWScript2csd1::tst() {
    if (Level2Manager* hub = brd.get()) hub->almove = false;
    swf = false;
    fff = !fff;
    ++pulls_;
    pullPose(animatorOf(player), true, false);
    show(swpol);
    co_await wait(0.2f);
    pullPose(animatorOf(player), false, true);
    show(swdef);
    co_await wait(0.2f);
    if (sf::Animator* a = animatorOf(player)) {
        pullPose(a, false, false);
        a->setBool("right2", true);
    }
    swf = true;
    // Input comes back unless the player has died meanwhile.
    if (Level2Manager* hub = brd.get()) hub->enableInput();
}

// --- Gate cell -------------------------------------------------------------------------------

void SWDaugh2csd1::describe(sf::Describer<SWDaugh2csd1>& d) {
    using T = SWDaugh2csd1;
    d.link("brd", &T::brd).link("SWitch", &T::SWitch).state("pos", &T::pos);
    d.field("swup", &T::swup).field("swdown", &T::swdown).field("swser", &T::swser);
}


void SWDaugh2csd1::show(const std::string& picture) { showPicture(*this, picture); }

void SWDaugh2csd1::start() {
    show(swdown);
    pos = object().position();
    x = int(pos.x);
    y = int(pos.y);
    // Every gate starts open.
    if (Level2Manager* hub = brd.get())
        hub->setCell(x, y, ActCell::Empty);
    else
        this->warnOnce("hub", "no hub linked; the gate is on no board");
}

void SWDaugh2csd1::frame() {
    Level2Manager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the gate is on no board");
        return;
    }
    const SWScript2csd1* lever = SWitch.get();
    if (!lever) {
        this->warnOnce("lever", "no lever linked; the gate never moves");
        return;
    }
    // Between pulls the gate ignores the lever's flag.
    if (lever->swf) return;
    // The gate opens only itself and closes only over air: whoever stands in the gate keeps
    // his cell, and the gate stays open until a later frame of the pull finds the cell free.
    const ActCell here = hub->cellAt(x, y);
    if (lever->fff) {
        if (here == ActCell::ClosedGate) hub->setCell(x, y, ActCell::Empty);
    } else if (here == ActCell::Empty) {
        hub->setCell(x, y, ActCell::ClosedGate);
    }
    endPicture_ = hub->cellAt(x, y) == ActCell::ClosedGate ? swup : swdown;
    // One moving picture per pull; it ends on what the pull's last frame made of the cell.
    if (seenPull_ != lever->pulls()) {
        seenPull_ = lever->pulls();
        startRoutine(tst(++runs_));
    }
}

sf::Routine SWDaugh2csd1::tst(int run) {
    show(swser);
    co_await wait(0.5f);
    // A later pull has its own routine and its own end.
    if (run == runs_) show(endPicture_);
}

// --- Start object ----------------------------------------------------------------------------

void PlayerBegin2csd1::describe(sf::Describer<PlayerBegin2csd1>& d) { d.link("brd", &PlayerBegin2csd1::brd); }

void PlayerBegin2csd1::start() {
    if (Level2Manager* hub = brd.get())
        hub->almove = false;
    else
        engine().warn("PlayerBegin2csd1 on \"" + object().name + "\": no hub linked; input stays as it is");
}

// --- Web -------------------------------------------------------------------------------------

void WebDestroy::describe(sf::Describer<WebDestroy>& d) {
    using T = WebDestroy;
    d.link("brd", &T::brd).field("aud", &T::aud).state("pos", &T::pos).state("x", &T::x).state("y", &T::y);
    d.state("ff", &T::ff);
}


void WebDestroy::start() {
    sf::SceneObject& self = object();
    animator = self.animator ? &*self.animator : nullptr;
    maudio = self.sound ? &*self.sound : nullptr;
    pos = self.position();
    x = int(pos.x);
    y = int(pos.y);
    if (Level2Manager* hub = brd.get())
        hub->setCell(x, y, ActCell::Web);
    else
        this->warnOnce("hub", "no hub linked; the web is on no board");
}

void WebDestroy::frame() {
    Level2Manager* hub = brd.get();
    if (!hub || !ff) return;
    if (hub->cellAt(x, y) != ActCell::Player) return;
    // Torn once: one sound, one clip, one removal, however long the player stays.
    ff = false;
    if (!maudio)
        this->warnOnce("sound", "no sound source; it tears silently");
    else if (!aud.present())
        this->warnOnce("sound", "no sound clip set; it tears silently");
    else
        maudio->playOneShot(aud.clip);
    if (animator)
        animator->play("webdestroy");
    else
        this->warnOnce("animator", "no animator; it vanishes without its clip");
    engine().destroy(&object(), 0.5f * aud.length);
}

}  // namespace stonefall

