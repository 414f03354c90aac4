#include "scenetext/mine.hpp"

#include <array>
#include <utility>

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/push.hpp"
#include "shell/leave_cell.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// What the mine's cell may show while the mine is in it: its code, the code it takes over the
// entry teleport after a fall, or the mark that sets it off. Only these are cleared when it
// leaves or blows up; anything else has moved in and keeps the cell.
constexpr ActCodeSet kMineOwn{ActCell::Mine, ActCell::FallingMine, ActCell::BlastMark};
constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};
// A mine drops through air and the right-going beam, not through the other beams.
constexpr ActCodeSet kMineFall{ActCell::Empty, ActCell::BeamRight};
constexpr ActCodeSet kRound{ActCell::Diamond, ActCell::Stone, ActCell::Mine};
// Where a roll goes: the side cell and the one below it are air or a down beam.
constexpr ActCodeSet kRollSide{ActCell::Empty, ActCell::BeamDown};
// Where a kick sends it.
constexpr ActCodeSet kKickFree{ActCell::Empty, ActCell::Wind, ActCell::BeamDown};
// What a blast destroys; everything else around it keeps its code.
constexpr ActCodeSet kBlastable{ActCell::Box, ActCell::Soil, ActCell::Mine, ActCell::Enemy};

// The eight neighbours, in the order the blast visits them.
constexpr std::array<std::pair<int, int>, 8> kNeighbours{
    {{1, 1}, {0, 1}, {-1, 1}, {1, 0}, {-1, 0}, {1, -1}, {0, -1}, {-1, -1}}};

}  // namespace

void BombScript::describe(sf::Describer<BombScript>& d) {
    d.link("brd", &BombScript::brd).link("player", &BombScript::player).link("sw", &BombScript::sw);
    d.link("loseMenuUI", &BombScript::loseMenuUI).link("StoneBUI", &BombScript::StoneBUI);
    d.link("BombUI", &BombScript::BombUI);
    d.field("k", &BombScript::k).field("jiv", &BombScript::jiv);
    d.state("pos", &BombScript::pos).state("fk", &BombScript::fk);
    d.state("nap", &RollingAngle::nap).state("ka", &RollingAngle::ka).state("xa", &RollingAngle::xa);
    d.op("drugie", &BombScript::drugie);
}


void BombScript::start() {
    pos = object().position();
    animatr = object().animator ? &*object().animator : nullptr;
    maudio = object().sound ? &*object().sound : nullptr;
    if (sf::SceneObject* p = player.get()) anim = p->animator ? &*p->animator : nullptr;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("hub", "no hub linked; the mine lies still and is on no board");
        return;
    }
    if (!player) this->warnOnce("player", "no player linked; the mine cannot be pushed");
    hub->array2D.set(cellX(), cellY(), ActCell::Mine);
}

void BombScript::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    // A mark sets it off wherever it is, also halfway through a fall.
    if (jiv && hub->cellAt(codeX(), cellY()) == ActCell::BlastMark) explode();
    if (jiv && atRest() && fk && restRules(*hub)) return;
    push(*hub);
    if (!fk && atRest() && (nap == KeypadDir::Left || nap == KeypadDir::Right)) {
        pos.x += secondHalf();
        fk = true;
    }
    sf::SceneObject& o = object();
    o.setPosition(sf::moveTowards(o.position(), pos, engine().deltaTime() * hub->speed));
    o.transform.rotation = xa;
}

bool BombScript::restRules(Act1LevManager& hub) {
    ActBoard& board = hub.array2D;
    const int x = cellX(), y = cellY();
    const ActCell below = board.get(x, y - 1);

    // A mine already falling is not taken by the teleport below: it shows a code the teleport
    // does not copy, and blows up on it.
    if (below == ActCell::Empty && board.get(x, y - 2) == ActCell::TeleportIn && k >= 1) {
        fallOneCell(board, x, y, kOnlyEmpty, ActCell::FallingMine, kMineOwn);
        pos.y -= 1;
        ++k;
        return false;
    }
    if (riseOnWind(board, x, y, ActCell::Mine, kMineOwn)) {
        pos.y += 1;
        k = 0;
        return false;
    }
    if (fallOneCell(board, x, y, kMineFall, ActCell::Mine, kMineOwn)) {
        pos.y -= 1;
        ++k;
        return false;
    }
    if (kRound.has(below) && k <= 1) {
        // Even with both sides shut the fall is over.
        k = 0;
        const KeypadDir d = rollDirection(board, x, y, kRollSide);
        if (d != KeypadDir::None) {
            rollOnBoard(board, x, y, d, ActCell::Mine, kMineOwn);
            fk = false;
            if (maudio) maudio->play();
            pos.x += firstHalf(d);
        }
        return false;
    }
    if (board.get(x, y) == ActCell::Mine && below == ActCell::TeleportIn && k <= 1) {
        board.set(x, y, ActCell::Empty);
        jiv = false;
        engine().destroy(&object());
        return true;
    }
    land(hub);
    return false;
}

void BombScript::land(Act1LevManager& hub) {
    if (hub.cellAt(cellX(), cellY() - 1) == ActCell::Player && k > 0)
        killPlayer(&hub, object(), loseMenuUI, StoneBUI);
    if (k < 2) {
        stopSound();
        nap = KeypadDir::None;
        k = 0;
    } else {
        explode();
    }
}

void BombScript::push(Act1LevManager& hub) {
    if (!hub.almove || !jiv || !atRest() || !fk) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        this->warnOnce("player", "no player linked; the mine cannot be pushed");
        return;
    }
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    // Only a mine its cell still shows can be kicked out of it.
    if (hub.cellAt(cellX(), cellY()) != ActCell::Mine) return;
    PushRule rule;
    rule.right = rule.left = true;
    rule.code = ActCell::Mine;
    rule.freeSet = &kKickFree;
    rule.kick = true;
    rule.needsFgm = false;
    const KeypadDir d = pushStep(hub, sw.get(), cellX(), cellY(), rule);
    if (d == KeypadDir::None) return;
    fk = false;
    if (maudio) maudio->play();
    pos.x += firstHalf(d);
}

void BombScript::stopSound() {
    // Only a sound that plays is stopped, so a mine lying still adds nothing frame after frame.
    if (maudio && maudio->playing) maudio->stop();
}

void BombScript::explode() {
    jiv = false;
    if (animatr)
        animatr->play("minexplose");
    else
        this->warnOnce("animator", "no animator; the mine blows up without showing it");
    if (!isInvoking(&BombScript::drugie)) invoke(&BombScript::drugie, 0.1f);
}

void BombScript::drugie() {
    // One blast per mine, however it is asked for.
    if (object().removalPending()) return;
    Act1LevManager* hub = brd.get();
    if (hub) {
        ActBoard& board = hub->array2D;
        // Around the cell its code is in, which it clears: never one it has left.
        const int x = codeX(), y = cellY();
        for (auto [dx, dy] : kNeighbours)
            if (kBlastable.has(board.get(x + dx, y + dy))) board.set(x + dx, y + dy, ActCell::BlastMark);
        bool playerNear = false;
        for (auto [dx, dy] : kNeighbours) playerNear = playerNear || board.get(x + dx, y + dy) == ActCell::Player;
        if (playerNear) killPlayer(hub, object(), loseMenuUI, BombUI);
        leaveCell(board, x, y, kMineOwn);
    }
    jiv = false;
    engine().destroy(&object());
}

}  // namespace stonefall
