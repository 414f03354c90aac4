/*
 * Writes the hub's collected and total diamond counts onto the object's own text label each frame,
 * so 3 taken out of 12 reads "3/12".
 */
#include "scenetext/coin_counter.hpp"

#include <string>

#include "scenetext/hub.hpp"

namespace stonefall {

void TextCoinCounter::describe(sf::Describer<TextCoinCounter>& d) { d.link("brd", &TextCoinCounter::brd); }

void TextCoinCounter::start() {
    if (!object().text) {
        engine().warn("TextCoinCounter on \"" + object().name + "\": the object has no text label");
        return;
    }
    mtext = &*object().text;
}

// A missing label was already reported at the start, so this returns quietly.
void TextCoinCounter::frame() {
    const Act1LevManager* hub = brd.get();
    if (!mtext) return;
    if (!hub) {
        warnOnce("brd", "no hub linked");
        return;
    }
    mtext->text = std::to_string(hub->coinAmount) + "/" + std::to_string(hub->vsegoCoint);
}

}  // namespace stonefall
