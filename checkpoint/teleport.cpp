#include "checkpoint/teleport.hpp"

#include <algorithm>

namespace stonefall {

namespace {

// Where the copy of a sent object is drawn.
constexpr float kCopyDepth = -1;

}  // namespace

const PlrTeleportRules TeleportLeftRight::kRules{.input = KeypadDir::Right,
                                            .side = 1,
                                            .carryMark = PlrCell::CarryRightMark,
                                            .leftStepPose = false};
const PlrTeleportRules TeleportRightLeft::kRules{.input = KeypadDir::Left,
                                            .side = -1,
                                            .carryMark = PlrCell::CarryLeftMark,
                                            .leftStepPose = true};

void PlrTeleportCore::teleportStart(sf::Behaviour& self) {
    pos = self.object().position();
    if (sf::SceneObject* partner = obj2.get()) {
        pos2 = partner->position();
        hasPartner_ = true;
    } else {
        self.warnOnce("obj2", "has no partner (obj2); it sends nothing");
    }
}

void PlrTeleportCore::teleportFrame(sf::Behaviour& self, const PlrTeleportRules& kind) {
    plrScrpt* h = brd.get();
    if (!h) {
        self.warnOnce("brd", "has no hub link (brd); it sends nothing");
        return;
    }
    if (!hasPartner_) return;
    // While a rule holds the player (a burn, a lock, the exit screen) he sends nothing: the step
    // pose of a jump would cut his burn short, and with it the only thing that gives input back.
    if (!h->almove) return;
    if (!h->atRest() || !directionInput(self.engine(), sw.get(), kind.input) || h->hammer || h->cruck) return;
    if (sendPlayer(kind, *h)) return;
    sendObject(self, kind, *h);
}

bool PlrTeleportCore::sendPlayer(const PlrTeleportRules& kind, plrScrpt& hub) {
    const int x = int(pos.x), y = int(pos.y), u = int(pos2.x), v = int(pos2.y);
    if (hub.cellAt(u, v) != PlrCell::Empty || hub.cellAt(x, y) != PlrCell::Player) return false;
    // A player killed while standing in the entry (a burn leaves his code in his cell) keeps
    // his death pose where he fell.
    if (hub.dead) return false;
    sf::SceneObject& player = hub.object();
    hub.array2D.set(x, y, PlrCell::Empty);
    hub.vacate(x, y, player);
    hub.r1 = kind.input;
    const float ux = float(u), vy = float(v);
    // The jump is at once, for the player and the camera alike; each keeps its depth, and the
    // camera dead-zone offsets stay as they were.
    player.setPosition({ux, vy, player.position().z});
    hub.pospl = {ux, vy, hub.pospl.z};
    if (sf::SceneObject* cam = hub.mcamera.get()) cam->setPosition({ux, vy, cam->position().z});
    hub.poscamera = {ux, vy, hub.poscamera.z};
    hub.occupy(u, v, PlrCell::Player, player);
    if (kind.leftStepPose) {
        // He comes out as if he had stepped left from the exit.
        if (hub.cellAt(u - 1, v - 1) == PlrCell::Empty) {
            hub.play("New State 7");
        } else {
            hub.walkPose(false);
        }
    }
    return true;
}

void PlrTeleportCore::sendObject(sf::Behaviour& self, const PlrTeleportRules& kind, plrScrpt& hub) {
    const int x = int(pos.x), y = int(pos.y), u = int(pos2.x), v = int(pos2.y);
    const int side = kind.side;
    // The player pushes from behind, and the copy needs room to move on from the exit.
    if (hub.cellAt(x - side, y) != PlrCell::Player || hub.cellAt(u, v) != PlrCell::Empty ||
        hub.cellAt(u + side, v) != PlrCell::Empty)
        return;
    struct Choice {
        PlrCell code;
        PlrCell mark;   // what removes the object in the entry
        sf::Link<sf::SceneObject> PlrTeleportCore::*templ;
        const char* field;
        const char* what;
    };
    // An explosive box goes by a mark of its own, so that it leaves without a blast.
    static const Choice kChoices[] = {
        {.code = PlrCell::Stone,
         .mark = PlrCell::DestroyMark,
         .templ = &PlrTeleportCore::stn,
         .field = "stn",
         .what = "stone"},
        {.code = PlrCell::Box, .mark = PlrCell::DestroyMark, .templ = &PlrTeleportCore::bx, .field = "bx", .what = "box"},
        {.code = PlrCell::TntBox,
         .mark = PlrCell::RemoveMark,
         .templ = &PlrTeleportCore::bx3,
         .field = "bx3",
         .what = "explosive box"},
    };
    const PlrCell here = hub.cellAt(x, y);
    const Choice* chosen = nullptr;
    for (const Choice& c : kChoices)
        if (c.code == here) chosen = &c;
    if (!chosen) return;
    // Without a template there is nothing to send: the object stays where it is rather than
    // vanish, and no mark is left in the exit for an object that will never come.
    sf::SceneObject* tmpl = (this->*(chosen->templ)).get();
    if (!tmpl) {
        if (!self.hasWarned(chosen->field))
            self.warnOnce(chosen->field, std::string("has no ") + chosen->what + " template (" + chosen->field +
                                             "); the " + chosen->what + " is not sent");
        return;
    }
    sf::SceneObject* made = self.engine().instantiate(tmpl, {float(u), float(v), kCopyDepth});
    if (!made) return;
    hub.array2D.set(x, y, chosen->mark);
    // The copy owns the exit from the start: when it moves on, it clears the mark behind it.
    hub.occupy(u, v, kind.carryMark, *made);
}

}  // namespace stonefall
