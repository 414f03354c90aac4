#include "builtinmap/laser_emitter.hpp"

#include "builtinmap/push.hpp"

namespace stonefall {

namespace {

bool segmentAtRest(const sf::SceneObject& s, sf::Vec3 target) { return sf::sameSpot(s.position(), target); }

// Hiding or showing keeps the segment where it is drawn and puts it in front of or behind the
// tiles; its target follows, so it does not glide back.
void setDepth(sf::SceneObject& s, sf::Vec3& target, float z) {
    sf::Vec3 p = s.position();
    p.z = z;
    s.setPosition(p);
    target = p;
}

}  // namespace

void SamlazScript::describe(sf::Describer<SamlazScript>& d) {
    using T = SamlazScript;
    d.link("brd", &T::brd).link("player", &T::player).link("laz1", &T::laz1).link("laz2", &T::laz2);
    d.link("laz3", &T::laz3).link("sw", &T::sw);
    d.state("pos", &T::pos).state("speed", &T::speed);
}

void SamlazScript::start() {
    pos = object().position();
    const sf::Link<sf::SceneObject>* links[3] = {&laz1, &laz2, &laz3};
    for (int i = 0; i < 3; ++i) {
        if (sf::SceneObject* s = links[i]->get())
            posl[i] = s->position();
        else
            warnOnce("laz", "a beam segment is not linked; the beam is not drawn");
    }
    if (!player) warnOnce("player", "no player linked; the emitter is never pushed");
    Level3lazManager* m = brd.get();
    if (!m) {
        warnOnce("brd", "no manager linked; the emitter is on no board");
        return;
    }
    m->array2D.set(cellX(), cellY(), MapCell::LaserEmitter);
}

void SamlazScript::frame() {
    Level3lazManager* m = brd.get();
    if (!m) return;
    push(*m);
    glide(object(), pos, speed);
    sf::SceneObject* s[3] = {laz1.get(), laz2.get(), laz3.get()};
    if (!s[0] || !s[1] || !s[2]) return;
    for (int i = 0; i < 3; ++i) glide(*s[i], posl[i], speed);
    beam(*m, s);
}

void SamlazScript::push(Level3lazManager& m) {
    // It moves the player a whole cell and leaves the manager's flags alone, so it also pushes
    // from the half point of a step; the arrival then adds the half still owed.
    constexpr MapPushRule rule{.code = MapCell::LaserEmitter, .wholeCell = true};
    for (const MapPushDir& d : {kPushLeft, kPushRight}) {
        if (!tryPush(m, player.get(), sw.get(), cellX(), cellY(), rule, d)) continue;
        const sf::Vec3 step{float(d.dx), 0, 0};
        pos = pos + step;
        for (sf::Vec3& p : posl) p = p + step;
    }
}

void SamlazScript::playerOnShown(const sf::SceneObject* const* segments, int count) {
    // The same spot in all three coordinates, so a hidden segment never matches; one line at most.
    const sf::SceneObject* p = player.get();
    if (!p) return;
    for (int i = 0; i < count; ++i) {
        if (sf::sameSpot(p->position(), segments[i]->position())) {
            engine().log().line("player die");
            return;
        }
    }
}

void SamlazScript::beam(Level3lazManager& m, sf::SceneObject* s[3]) {
    auto cellOf = [&](int i) { return m.cellAt(int(posl[i].x), int(posl[i].y)); };
    auto rest = [&](int i) { return segmentAtRest(*s[i], posl[i]); };
    if (cellOf(0) == MapCell::Box && rest(0))
        for (int i = 0; i < 3; ++i) setDepth(*s[i], posl[i], kHidden);
    if (cellOf(1) == MapCell::Box && rest(1)) {
        for (int i = 1; i < 3; ++i) setDepth(*s[i], posl[i], kHidden);
        playerOnShown(s, 1);
    }
    if (cellOf(2) == MapCell::Box && rest(2)) {
        setDepth(*s[2], posl[2], kHidden);
        playerOnShown(s, 2);
    }
    if (cellOf(0) != MapCell::Box && cellOf(1) != MapCell::Box && cellOf(2) != MapCell::Box && rest(0) && rest(1) &&
        rest(2)) {
        for (int i = 0; i < 3; ++i) setDepth(*s[i], posl[i], kShown);
        playerOnShown(s, 3);
    }
    if (cellOf(2) == MapCell::EdgeWall && rest(2)) setDepth(*s[2], posl[2], kHidden);
}

}  // namespace stonefall
