#include "checkpoint/snake.hpp"

#include "shell/swipe.hpp"

namespace stonefall {

namespace {

// A hooked arena snake is pulled sideways at the hub's own pace, faster than it crawls.
constexpr float kHookSpeed = 6;

// What lying on an arena snake's head kills it; the other snakes die only under a stone.
constexpr CodeSet kArenaCrushers{PlrCell::Stone, PlrCell::Mine, PlrCell::Cart, PlrCell::TntBox};

template <class T>
void describeSnake(sf::Describer<T>& d) {
    d.field("pos", &SnakeBody::pos).field("speed", &SnakeBody::speed).field("left", &SnakeBody::left);
    d.field("zmalmove", &SnakeBody::zmalmove);
    d.link("brd", &SnakeBody::brd).link("sw", &SnakeBody::sw).link("losepanel", &SnakeBody::losepanel);
}

}  // namespace

const PlrSnakeRules Zmei_7::kRules{.own = PlrCell::HorizontalSnake,
                                  .vertical = false,
                                  .counted = false,
                                  .entersTraps = false,
                                  .confusable = true,
                                  .arena = false,
                                  .markFirst = false,
                                  .form = HitForm::EnemyUnguarded,
                                  .holdsOnStrike = false};
const PlrSnakeRules Zmei_7Def::kRules{.own = PlrCell::ArenaHorizontalSnake,
                                     .vertical = false,
                                     .counted = true,
                                     .entersTraps = false,
                                     .confusable = false,
                                     .arena = false,
                                     .markFirst = false,
                                     .form = HitForm::EnemyUnguarded,
                                     .holdsOnStrike = false};
const PlrSnakeRules Zmei_8::kRules{.own = PlrCell::VerticalSnake,
                                  .vertical = true,
                                  .counted = false,
                                  .entersTraps = true,
                                  .confusable = true,
                                  .arena = false,
                                  .markFirst = true,
                                  .form = HitForm::Enemy,
                                  .holdsOnStrike = true};
const PlrSnakeRules Zmei_8Def::kRules{.own = PlrCell::ArenaVerticalSnake,
                                     .vertical = true,
                                     .counted = true,
                                     .entersTraps = false,
                                     .confusable = true,
                                     .arena = true,
                                     .markFirst = true,
                                     .form = HitForm::Enemy,
                                     .holdsOnStrike = false};

void Zmei_7::describe(sf::Describer<Zmei_7>& d) { describeSnake(d); }
void Zmei_7Def::describe(sf::Describer<Zmei_7Def>& d) { describeSnake(d); }
void Zmei_8::describe(sf::Describer<Zmei_8>& d) { describeSnake(d); }
void Zmei_8Def::describe(sf::Describer<Zmei_8Def>& d) {
    describeSnake(d);
    d.field("ff", &SnakeBody::ff);
}

void SnakeBody::snakeStart() {
    pos = body().position();
    stepSpeed_ = speed;
    zmeianim = body().animator ? &*body().animator : nullptr;
    if (!zmeianim)
        body().engine().warn("snake \"" + body().name + "\" has no animator; it never crawls, and goes at once when it dies");
}

const char* SnakeBody::stepState(const PlrSnakeRules& t) const {
    if (!t.vertical) return "SnakeNewAnimation";
    return left ? "SnakeYMinus" : "SnakeYPlus";
}

void SnakeBody::snakeFrame(const PlrSnakeRules& t) {
    if (removed_) return;
    plrScrpt* hub = brd.get();
    if (!hub) {
        self().warnOnce("brd", "has no hub link (brd); it stays still");
        return;
    }
    const bool rest = atRest();
    // A dying snake has given up its cell: from then on it only waits for the end of "dieanim",
    // so a stone that has fallen into its cell, or a mark meant for that stone, is not its own.
    if (!dying_) {
        // The trap is tested on the way in, too: the snake dies as soon as the trap answers.
        if (t.entersTraps && hub->cellAt(cx(), cy()) == PlrCell::SpikeTrap) die(*hub, false);
        if (rest && !dying_) {
            if (t.arena) {
                // The hook and the deaths do not wait for the end of a clip, nor for a confusion.
                // A frame that slides it on the hook skips the neighbour test: the new cell's
                // neighbours are looked at once it has arrived there.
                if (!hookSlide(*hub, t) && ff) neighbourDeath(*hub);
                if (!dying_ && hub->cellAt(cx(), cy()) == PlrCell::DestroyMark) die(*hub, true);
                if (!dying_) hitMarkTest(*hub);
            } else if (t.markFirst) {
                hitMarkTest(*hub);
                stoneDeath(*hub);
            } else {
                stoneDeath(*hub);
                if (t.confusable && !dying_) hitMarkTest(*hub);
            }
            if (!dying_ && zmalmove && zmeianim && zmeianim->isName("New State")) step(*hub, t);
        }
        if (!dying_ && t.confusable && zmeianim && zmeianim->isName("outconfuse")) {
            // Back to crawling: its code replaces the hammer's mark, as the bear's does, unless
            // the player has stepped into the marked cell meanwhile.
            hub->reclaim(cx(), cy(), t.own, body());
            zmalmove = true;
            zmeianim->play(stepState(t));
        }
    }
    // Without an animator nothing would ever end the death, so the snake goes at once.
    if (zmeianim ? zmeianim->isName("outdie") : dying_) {
        finish(t);
        return;
    }
    body().setPosition(sf::moveTowards(body().position(), pos, body().engine().deltaTime() * speed));
}

void SnakeBody::step(plrScrpt& hub, const PlrSnakeRules& t) {
    const int x = cx(), y = cy();
    const int dx = t.vertical ? 0 : (left ? -1 : 1);
    const int dy = t.vertical ? (left ? -1 : 1) : 0;
    const PlrCell target = hub.cellAt(x + dx, y + dy);
    const bool trap = t.entersTraps && target == PlrCell::SpikeTrap;
    if (target != PlrCell::Empty && target != PlrCell::Player && !trap) {
        turn(t);
        return;
    }
    if (target == PlrCell::Player) {
        const HitResult hit = strikePlayer(hub, t.form, losepanel);
        if (hit.killed) zmalmove = false;
        if (t.holdsOnStrike && hit.struck) return;
    }
    hub.leaveCell(x, y, body(), kLeave);
    if (trap)
        hub.array2D.set(x + dx, y + dy, PlrCell::TrapHitMark);   // the trap's to answer
    else
        hub.occupy(x + dx, y + dy, t.own, body());   // over a blinking player too
    pos = pos + sf::Vec3{float(dx), float(dy), 0};
    speed = stepSpeed_;
    zmeianim->play(stepState(t));
}

void SnakeBody::turn(const PlrSnakeRules& t) {
    left = !left;
    if (!t.vertical) body().transform.scale.x = -body().transform.scale.x;
    zmeianim->play(stepState(t));
}

bool SnakeBody::hookSlide(plrScrpt& hub, const PlrSnakeRules& t) {
    const int x = cx(), y = cy();
    const PlrCell c = hub.cellAt(x, y);
    int dx = 0;
    if (c == PlrCell::HookLeftMark && hub.cellAt(x - 1, y) == PlrCell::Empty) dx = -1;
    else if (c == PlrCell::HookRightMark && hub.cellAt(x + 1, y) == PlrCell::Empty) dx = 1;
    if (dx == 0) return false;   // a mark it cannot follow stays until the snake moves off
    hub.leaveCell(x, y, body(), kLeave);
    hub.occupy(x + dx, y, t.own, body());
    pos.x += float(dx);
    speed = kHookSpeed;
    return true;
}

void SnakeBody::neighbourDeath(plrScrpt& hub) {
    const int x = cx(), y = cy();
    if (kArenaCrushers.has(hub.cellAt(x, y + 1)) || hub.cellAt(x - 1, y) == PlrCell::SpikeRight ||
        hub.cellAt(x + 1, y) == PlrCell::SpikeLeft)
        die(hub, true);
}

void SnakeBody::stoneDeath(plrScrpt& hub) {
    // Its cell is emptied so that the stone falls on into it.
    if (hub.cellAt(cx(), cy() + 1) == PlrCell::Stone) die(hub, true);
}

void SnakeBody::hitMarkTest(plrScrpt& hub) {
    if (hub.cellAt(cx(), cy()) != PlrCell::HitMark) return;
    zmalmove = false;
    if (zmeianim) zmeianim->play("zmeiconfuse");
}

void SnakeBody::die(plrScrpt& hub, bool clearCell) {
    dying_ = true;
    zmalmove = false;
    ff = false;
    if (clearCell) hub.leaveCell(cx(), cy(), body(), kLeave);
    if (zmeianim) zmeianim->play("dieanim");
}

void SnakeBody::finish(const PlrSnakeRules& t) {
    removed_ = true;
    if (t.counted) --plrScrpt::zmdefcount;
    body().engine().destroy(&body());
}

}  // namespace stonefall
