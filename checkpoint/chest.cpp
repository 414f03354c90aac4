#include "checkpoint/chest.hpp"

namespace stonefall {

const PlrChestRules SundScript15::kRules{.code = PlrCell::DiamondChest,
                                    .counter = &plrScrpt::fiolCoinAmount,
                                    .openingState = "SundAnimation",
                                    .logsDestr = false,
                                    .what = "diamond chest"};
const PlrChestRules SundScriptKey::kRules{.code = PlrCell::KeyChest,
                                     .counter = &plrScrpt::key,
                                     .openingState = "SundAnimKey",
                                     .logsDestr = true,
                                     .what = "key chest"};

void PlrChestCore::chestStart(sf::Behaviour& self, const PlrChestRules& kind) {
    pos = self.object().position();
    animator = self.object().animator ? &*self.object().animator : nullptr;
    if (!animator)
        self.engine().warn(std::string(kind.what) + " \"" + self.object().name +
                           "\" has no animator; it opens without animation");
}

void PlrChestCore::chestFrame(sf::Behaviour& self, const PlrChestRules& kind) {
    plrScrpt* h = brd.get();
    if (!h) {
        self.warnOnce("brd", "has no hub link (brd); it never opens");
        return;
    }
    const int x = int(pos.x), y = int(pos.y);
    const PlrCell here = h->cellAt(x, y);

    // Something else has taken the cell (a blast, a mark): the chest is gone, and whatever it
    // held with it.
    const bool taken = here != kind.code && here != PlrCell::Player;
    if (taken) {
        if (kind.logsDestr) self.engine().log().line("destr");
        self.engine().destroy(&self.object());
    }

    // Opened by the player standing still in it: he waits, drawn behind the chest, while it
    // opens, and what it held is his at once.
    if (fff && here == PlrCell::Player && h->atRest()) {
        h->holdInput(plrScrpt::InputHold::Chest);
        h->pospl.z = 1;
        h->object().setPosition(h->pospl);
        ++*kind.counter;
        if (animator) animator->play(kind.openingState);
        fff = false;
        holdsPlayer_ = true;
    }

    // The opening has run its course, or the chest is going before it has: either way the
    // player it stopped is drawn in front again and may move on (a dead one stays stopped).
    const bool opened = !animator || animator->isName("New State 0");
    if (holdsPlayer_ && (opened || taken)) closeOut(self, *h);
    if (animator && animator->isName("New State 0")) self.engine().destroy(&self.object());
    if (!animator && !fff) self.engine().destroy(&self.object());
}

void PlrChestCore::closeOut(sf::Behaviour& self, plrScrpt& hub) {
    hub.pospl.z = -4;
    hub.object().setPosition(hub.pospl);
    hub.releaseInput(plrScrpt::InputHold::Chest);
    holdsPlayer_ = false;
    self.engine().destroy(&self.object());
}

}  // namespace stonefall
