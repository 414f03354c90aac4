/*
 * Moves a two-cell block, body at pos and head in the cell above, and fires from the head. A frame
 * tries a fall and a roll, then a kick by the player, then a shot, and at last glides the object
 * toward pos. The board is rewritten as soon as a move is decided and pos goes with it, so
 * atRest() turns false and the later steps of that frame stand back. Body and head have to move
 * together on the board, for the shot reads its direction from the head's cell.
 */
#include "scenetext/frost_block.hpp"

#include <string>

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// It drops through air and sideways beams; a down beam holds it up.
constexpr ActCodeSet kFallInto{ActCell::Empty, ActCell::BeamRight, ActCell::BeamLeft};
constexpr ActCodeSet kRollOff{ActCell::Diamond, ActCell::Stone, ActCell::Mine};
constexpr ActCodeSet kOnlyEmpty{ActCell::Empty};

}  // namespace

void WDLaz::describe(sf::Describer<WDLaz>& d) {
    d.field("prflBLb", &WDLaz::prflBLb).field("prflBPR", &WDLaz::prflBPR).field("r", &WDLaz::r);
    d.link("loseMenuUI", &WDLaz::loseMenuUI).link("LazXolUI", &WDLaz::LazXolUI).link("player", &WDLaz::player);
    d.link("sw", &WDLaz::sw).link("brd", &WDLaz::brd).state("pos", &WDLaz::pos);
}


void WDLaz::playSound() {
    if (maudio) maudio->play();
}

void WDLaz::start() {
    pos = object().position();
    if (sf::SceneObject* p = player.get()) anim = p->animator ? &*p->animator : nullptr;
    maudio = object().sound ? &*object().sound : nullptr;
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked; the block stands still and is on no board");
        return;
    }
    hub->array2D.set(cellX(), cellY(), ActCell::Stone);
    hub->array2D.set(cellX(), cellY() + 1, r ? ActCell::LaserRight : ActCell::LaserLeft);
}

void WDLaz::frame() {
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    if (atRest()) fallAndRoll(hub->array2D);
    if (hub->almove) push(*hub);
    // Only a block that has not moved this frame fires.
    if (atRest()) fire(*hub);
    object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * hub->speed));
}

void WDLaz::fallAndRoll(ActBoard& board) {
    int x = cellX(), y = cellY();
    if (kFallInto.has(board.get(x, y - 1))) {
        // The head comes down into the body's cell, the body into the one below.
        const ActCell head = board.get(x, y + 1);
        // Written from the top down, since the head takes the cell the body leaves: with the body
        // at row 5, row 6 is emptied, 5 gets the head and 4 the body.
        board.set(x, y + 1, ActCell::Empty);
        board.set(x, y, head);
        board.set(x, y - 1, ActCell::Stone);
        pos.y -= 1;
        --y;
    }
    // Looked at again below the new cell after a fall: it may roll off at once.
    if (!kRollOff.has(board.get(x, y - 1))) return;
    // Right goes first. A roll can follow a fall in the same frame, and pos then lies diagonally
    // away: from (3, 5) to (4, 4).
    if (!roll(board, 1)) roll(board, -1);
}

bool WDLaz::roll(ActBoard& board, int dx) {
    const int x = cellX(), y = cellY();
    // The whole side column must be empty, and even a beam blocks it: two cells take head and
    // body, and the lowest lets the block drop on arrival.
    for (int dy = -1; dy <= 1; ++dy)
        if (board.get(x + dx, y + dy) != ActCell::Empty) return false;
    const ActCell head = board.get(x, y + 1);
    board.set(x, y + 1, ActCell::Empty);
    board.set(x, y, ActCell::Empty);
    board.set(x + dx, y + 1, head);
    board.set(x + dx, y, ActCell::Stone);
    playSound();
    pos.x += float(dx);
    return true;
}

void WDLaz::push(Act1LevManager& hub) {
    if (!atRest()) return;
    sf::SceneObject* p = player.get();
    if (!p) {
        warnOnce("player", "no player linked; the block cannot be pushed");
        return;
    }
    // pospl is the spot the player is heading for, so one still on the way there cannot kick.
    if (!sf::sameSpot(p->position(), hub.pospl)) return;
    if (!kick(hub, 1)) kick(hub, -1);
}

bool WDLaz::kick(Act1LevManager& hub, int dx) {
    const bool right = dx > 0;
    const int x = cellX(), y = cellY();
    // The head may go into air or into the beam running the way it is pushed.
    const ActCell headBeyond = hub.array2D.get(x + dx, y + 1);
    // Settled before pushStep, which moves the body's code on the board; refusing afterwards would
    // leave the head behind.
    if (headBeyond != ActCell::Empty && headBeyond != (right ? ActCell::BeamRight : ActCell::BeamLeft)) return false;
    // One direction per call, so a push that succeeds is the one whose head cell was checked
    // above.
    const PushRule rule{.right = right, .left = !right, .code = ActCell::Stone, .freeSet = &kOnlyEmpty, .kick = true};
    if (pushStep(hub, sw.get(), x, y, rule) == KeypadDir::None) return false;
    // The head turns to face the player who kicked.
    hub.array2D.set(x, y + 1, ActCell::Empty);
    hub.array2D.set(x + dx, y + 1, right ? ActCell::LaserLeft : ActCell::LaserRight);
    r = !right;
    playSound();
    pos.x += float(dx);
    return true;
}

void WDLaz::fire(Act1LevManager& hub) {
    const int x = cellX(), y = cellY() + 1;
    const ActCell head = hub.array2D.get(x, y);
    if (head != ActCell::LaserLeft && head != ActCell::LaserRight) return;
    const bool left = head == ActCell::LaserLeft;
    const int fx = left ? x - 1 : x + 1;
    const ActCell front = hub.array2D.get(fx, y);
    // Only the cell directly ahead counts: a head at (7, 4) facing left looks at (6, 4). If that
    // holds anything but air or the player, nothing is fired.
    if (front == ActCell::Empty) {
        if (!makeSegment(engine(), left ? prflBLb : prflBPR, fx, y))
            warnOnce(left ? "prflBLb" : "prflBPR", std::string("no frost template (") + (left ? "prflBLb" : "prflBPR") +
                                                      "); the block fires nothing that way");
    } else if (front == ActCell::Player) {
        killPlayer(&hub, object(), loseMenuUI, LazXolUI, "Tbl YMEP");
    }
}

}  // namespace stonefall
