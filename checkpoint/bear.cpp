#include "checkpoint/bear.hpp"

#include "checkpoint/hit.hpp"

namespace stonefall {

// ---- the rules the bear and the bat share ---------------------------------------------------------

void WalkingEnemy::begin(const EnemyRules& t) {
    pos = body().position();
    zmeianim = body().animator ? &*body().animator : nullptr;
    if (!zmeianim)
        eng().warn(std::string(t.kind) + " \"" + body().name +
                   "\" has no animator; its confusion and its death end at once");
}

void WalkingEnemy::playOwn(const char* state) {
    if (zmeianim) zmeianim->play(state);
}

bool WalkingEnemy::reached(const char* state) const {
    if (zmeianim) return zmeianim->isName(state);
    const std::string s = state;
    if (s == "outdie") return dying_;
    if (s == "outconfuse") return confused_ && !dying_;
    return false;
}

void WalkingEnemy::die() {
    zmalmove = false;
    dying_ = true;
    playOwn("dieanim");
}

void WalkingEnemy::confuse(const EnemyRules& t) {
    zmalmove = false;
    confused_ = true;
    playOwn(t.confuseState);
}

void WalkingEnemy::stoneTest(plrScrpt& hub) {
    if (hub.cellAt(cx(), cy() + 1) != PlrCell::Stone) return;
    die();
    hub.leaveCell(cx(), cy(), body(), kLeave);   // the stone then falls into the enemy's cell
}

void WalkingEnemy::turn() {
    right = !right;
    body().transform.scale.x = -body().transform.scale.x;
}

void WalkingEnemy::enter(plrScrpt& hub, int dx, int dy) {
    const int x = cx(), y = cy();
    switch (hub.cellAt(x + dx, y + dy)) {
    case PlrCell::Empty: hub.occupy(x + dx, y + dy, PlrCell::Bear, body()); break;
    case PlrCell::SpikeTrap:
        // A mark for the trap, which writes its own code back; the enemy then dies in it.
        hub.array2D.set(x + dx, y + dy, PlrCell::TrapHitMark);
        break;
    case PlrCell::Player:
        // The cell stays the player's; a blinking player is spared, and the enemy moves in either way.
        if (strikePlayer(hub, HitForm::Enemy, losepanel).killed) zmalmove = false;
        break;
    default: return;   // not in the walk set
    }
    hub.leaveCell(x, y, body(), kLeave);
    pos.x += float(dx);
    pos.y += float(dy);
}

void WalkingEnemy::decide(plrScrpt& hub, const EnemyRules& t) {
    const int x = cx(), y = cy();
    const int ahead = right ? 1 : -1;
    auto walkable = [&](int dx, int dy) { return kEnemyWalkSet.has(hub.cellAt(x + dx, y + dy)); };
    if (walkable(0, t.gravity) && !(t.gravityWaitsForClimb && fg)) {
        enter(hub, 0, t.gravity);
        walk = true;
    } else if (walkable(ahead, 0)) {
        enter(hub, ahead, 0);
        walk = true;
        fg = false;
    } else if (t.climbs && walkable(ahead, 1) && walkable(0, 1)) {
        // Straight up first; with `fg` set the next decision steps across instead of falling back.
        enter(hub, 0, 1);
        walk = true;
        fg = true;
    } else if (walkable(-ahead, 0) || (t.climbs && walkable(-ahead, 1) && walkable(0, 1))) {
        turn();
    } else if (t.walkPoses) {
        walk = false;   // boxed in: the idle pose from the next frame on
    }
}

void WalkingEnemy::step(const EnemyRules& t) {
    plrScrpt* hub = brd.get();
    if (!hub) {
        self().warnOnce("brd", "has no hub link (brd); it does nothing");
        return;
    }
    // The trap's answer reaches an enemy still gliding into it.
    if (hub->cellAt(cx(), cy()) == PlrCell::SpikeTrap) die();
    if (t.stoneEveryFrame) stoneTest(*hub);
    if (atRest()) {
        if (hub->cellAt(cx(), cy()) == PlrCell::HitMark) confuse(t);
        if (!t.stoneEveryFrame) stoneTest(*hub);
        if (zmalmove) {
            if (t.walkPoses) playOwn(walk ? "GrizzWalk" : "GrizzIdle");
            decide(*hub, t);
        }
    }
    if (reached("outconfuse")) {
        confused_ = false;
        // The enemy takes its cell back from the hammer's mark; a player who has stepped into
        // the marked cell meanwhile keeps it.
        hub->reclaim(cx(), cy(), PlrCell::Bear, body());
        zmalmove = true;
        playOwn(t.afterConfuse ? t.afterConfuse : (walk ? "GrizzWalk" : "GrizzIdle"));
    }
    if (reached("outdie")) {
        plrScrpt::grzdefcount -= 1;
        eng().destroy(&body());
        return;
    }
    body().setPosition(sf::moveTowards(body().position(), pos, eng().deltaTime() * speed));
}

// ---- the bear ---------------------------------------------------------------------------------

const EnemyRules GrizzScript::kRules{.kind = "bear",
                                      .gravity = -1,
                                      .gravityWaitsForClimb = true,
                                      .climbs = true,
                                      .stoneEveryFrame = false,
                                      .walkPoses = true,
                                      .confuseState = "GrizzConfuse",
                                      .afterConfuse = nullptr};

void GrizzScript::describe(sf::Describer<GrizzScript>& d) {
    describeShared(d);
    d.field("walk", &WalkingEnemy::walk).field("fg", &WalkingEnemy::fg);
}

void GrizzScript::start() { begin(kRules); }

void GrizzScript::frame() { step(kRules); }

}  // namespace stonefall
