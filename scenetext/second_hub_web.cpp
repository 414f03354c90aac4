/*
 * Puts a web code on the second hub's board, then watches that cell each frame until the player's
 * code has replaced it. `ff` then goes false, so later frames return early while the object waits
 * for its delayed removal.
 */
#include "scenetext/second_hub_web.hpp"

#include "scenetext/second_hub.hpp"

namespace stonefall {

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
    // The fraction is cut off, so 3.0 and 3.9 both give cell 3.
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
    // A clip of 1.2 s removes the web after 0.6 s.
    engine().destroy(&object(), 0.5f * aud.length);
}

}  // namespace stonefall
