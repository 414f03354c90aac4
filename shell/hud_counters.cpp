#include "shell/hud_counters.hpp"

#include <utility>

#include "checkpoint/hub.hpp"
#include "shell/pause_menu.hpp"

namespace stonefall {

template <class T>
void HeadUpCounter<T>::describe(sf::Describer<T>& d) {
    d.link("brd", &HeadUpCounter::brd);
}

template <class T>
void HeadUpCounter<T>::start() {
    sf::SceneObject& self = this->object();
    mtext = self.text ? &*self.text : nullptr;
}

template <class T>
void HeadUpCounter<T>::frame() {
    // A counter placed on an object without a label has nowhere to show its value.
    if (!mtext) {
        this->warnOnce("counter", "no text label on its object; it shows nothing");
        return;
    }
    if (auto text = static_cast<T&>(*this).counterText()) mtext->text = std::move(*text);
}

template class HeadUpCounter<CheckpointCounter>;
template class HeadUpCounter<KeyCounter>;
template class HeadUpCounter<LifeCounter>;
template class HeadUpCounter<FiolDiamCounter>;

std::optional<std::string> CheckpointCounter::counterText() { return std::to_string(PauseScript::checkpoint); }

std::optional<std::string> KeyCounter::counterText() { return std::to_string(plrScrpt::key); }

std::optional<std::string> LifeCounter::counterText() {
    // The "/3" is fixed text: it does not follow the hub's starting lives.
    const plrScrpt* hub = brd.get();
    if (!hub) {
        warnOnce("counter", "no hub linked as brd; the lives are unknown");
        return std::nullopt;
    }
    return std::to_string(hub->life) + "/3";
}

std::optional<std::string> FiolDiamCounter::counterText() {
    // Hand-placed coloured diamonds add to the collected count without being part of the
    // level's total: the counter shows the level's own diamonds over that total, as the exit's
    // all-diamonds star counts them, never more taken than there are.
    return std::to_string(plrScrpt::fiolCoinAmount - plrScrpt::colouredTaken) + "/" +
           std::to_string(plrScrpt::vsegoFiolCoint);
}

void MigScript::describe(sf::Describer<MigScript>& d) { d.state("b", &MigScript::b); }

void MigScript::start() {
    if (object().sprite) tmp = object().sprite->color;
}

void MigScript::frame() {
    if (!object().sprite) {
        warnOnce("sprite", "no sprite on its object");
        return;
    }
    ++b;   // wraps from 255 to 0, so the 256th frame hides it as well
    sf::Color c = tmp;
    c.a = (b % 10 == 0) ? 0.0f : 1.0f;
    object().sprite->color = c;
}

}  // namespace stonefall
