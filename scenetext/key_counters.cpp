/*
 * Copies the hub's key counts into text labels on every frame. The shared template finds the label
 * at start and asks the derived class's static held for the number, so the two counters differ
 * only in that function and their type name.
 */
#include "scenetext/key_counters.hpp"

#include "scenetext/hub.hpp"

namespace stonefall {

int GoldCounter::held(const Act1LevManager& hub) { return hub.goldKey; }
int SerebrCounter::held(const Act1LevManager& hub) { return hub.serebrKey; }

template <class T>
void KeyCounterLabel<T>::describe(sf::Describer<T>& d) {
    d.link("brd", &KeyCounterLabel::brd);
}

template <class T>
void KeyCounterLabel<T>::start() {
    if (!this->object().text) {
        this->engine().warn(std::string(T::kTypeName) + " on \"" + this->object().name +
                            "\": the object has no text label");
        return;
    }
    mtext = &*this->object().text;
}

template <class T>
void KeyCounterLabel<T>::frame() {
    // Without a label start has already warned, so the counter stays idle.
    if (!mtext) return;
    const Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked");
        return;
    }
    mtext->text = std::to_string(T::held(*hub));
}

template class KeyCounterLabel<GoldCounter>;
template class KeyCounterLabel<SerebrCounter>;

}  // namespace stonefall
