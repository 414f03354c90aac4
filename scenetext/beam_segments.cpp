#include "scenetext/beam_segments.hpp"

#include "scenetext/hub.hpp"
#include "scenetext/kill.hpp"
#include "shell/leave_cell.hpp"

namespace stonefall {

// A beam gives way to whatever heavy thing is moved into it; the down beam also to a gate
// closing on it and to a teleport, which only fall and are pushed through it.
const SegmentRules Ly4Obj::kRules{
    .code = ActCell::BeamDown,
    .backX = 0, .backY = 1,
    .sources = {ActCell::LaserDown, ActCell::BeamDown},
    .aheadX = 0, .aheadY = -1,
    .yieldsTo = {ActCell::Diamond, ActCell::Box, ActCell::Stone, ActCell::ShutGate, ActCell::TeleportIn,
                 ActCell::TeleportOut},
    .tip = TipAction::SetOffMine,
    .causeField = "LazUI",
    .yieldLine = nullptr,
    .collapseLine = nullptr,
};
const SegmentRules Ly4Left::kRules{
    .code = ActCell::BeamLeft,
    .backX = 1, .backY = 0,
    .sources = {ActCell::LaserLeft, ActCell::BeamLeft},
    .aheadX = -1, .aheadY = 0,
    .yieldsTo = {ActCell::Diamond, ActCell::Box, ActCell::Stone},
    .tip = TipAction::SetOffMine,
    .causeField = "LazUI",
    .yieldLine = nullptr,
    .collapseLine = nullptr,
};
const SegmentRules Ly4Right::kRules{
    .code = ActCell::BeamRight,
    .backX = -1, .backY = 0,
    .sources = {ActCell::LaserRight, ActCell::BeamRight},
    .aheadX = 1, .aheadY = 0,
    .yieldsTo = {ActCell::Diamond, ActCell::Box, ActCell::Stone},
    .tip = TipAction::SetOffMine,
    .causeField = "LazUI",
    .yieldLine = nullptr,
    .collapseLine = nullptr,
};
// Frost also gives way to a frost block's head pushed or rolled into it, and says so.
const SegmentRules WDLy4BLeBo::kRules{
    .code = ActCell::BeamLeft,
    .backX = 1, .backY = 0,
    .sources = {ActCell::LaserLeft, ActCell::BeamLeft},
    .aheadX = -1, .aheadY = 0,
    .yieldsTo = {ActCell::Diamond, ActCell::Box, ActCell::Stone, ActCell::LaserRight, ActCell::LaserLeft},
    .tip = TipAction::FreezeEnemy,
    .causeField = "LazXolUI",
    .yieldLine = "ПblP",
    .collapseLine = "TblP",
};
const SegmentRules WDLy4BPRaBo::kRules{
    .code = ActCell::BeamRight,
    .backX = -1, .backY = 0,
    .sources = {ActCell::LaserRight, ActCell::BeamRight},
    .aheadX = 1, .aheadY = 0,
    .yieldsTo = {ActCell::Diamond, ActCell::Box, ActCell::Stone, ActCell::LaserRight, ActCell::LaserLeft},
    .tip = TipAction::FreezeEnemy,
    .causeField = "LazXolUI",
    .yieldLine = "ПblP",
    .collapseLine = "TblP",
};

bool makeSegment(sf::Engine& engine, const SegmentTemplate& t, int x, int y) {
    sf::SceneObject* tmpl = t.object.get();
    if (!tmpl) return false;
    engine.instantiate(tmpl, {float(x), float(y), -1.0f});
    return true;
}

namespace {

// A new piece takes its cell only while the cell is still free when its start step runs: a
// player or a stone that came in during the frame the piece was made keeps the cell, and the
// piece goes at once, having written nothing. The gun or tip behind then meets the newcomer by
// its own rule. Returns whether the piece took the cell.
bool takeCell(Act1LevManager& hub, int x, int y, ActCell code) {
    if (hub.array2D.get(x, y) != ActCell::Empty) return false;
    hub.array2D.set(x, y, code);
    return true;
}

}  // namespace

template <class D>
void BeamSegment<D>::describe(sf::Describer<D>& d) {
    d.link("brd", &BeamSegment::brd).link("player", &BeamSegment::player);
    d.link("loseMenuUI", &BeamSegment::loseMenuUI).link(D::kRules.causeField, &BeamSegment::cause);
    d.field("jiv", &BeamSegment::jiv).state("pos", &BeamSegment::pos);
}


template <class D>
void BeamSegment<D>::start() {
    pos = this->object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        this->warnOnce("brd", "no hub linked; the segment is on no board and does nothing");
        return;
    }
    if (!takeCell(*hub, cellX(), cellY(), D::kRules.code)) {
        jiv = false;
        this->engine().destroy(&this->object());
    }
}

template <class D>
void BeamSegment<D>::leave(const char* line) {
    jiv = false;
    if (line) this->engine().log().line(line);
    this->engine().destroy(&this->object());
}

template <class D>
void BeamSegment<D>::frame() {
    if (!jiv) return;
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    const SegmentRules& r = D::kRules;
    ActBoard& board = hub->array2D;
    const int x = cellX(), y = cellY();
    const ActCell own = board.get(x, y);
    if (r.yieldsTo.has(own)) {
        // What came in keeps its code in the cell.
        leave(r.yieldLine);
        return;
    }
    if (!r.sources.has(board.get(x + r.backX, y + r.backY))) {
        // Only our own beam is cleared: a player who walked into the cell keeps it.
        leaveCell(board, x, y, r.code);
        leave(r.collapseLine);
        return;
    }
    const int ax = x + r.aheadX, ay = y + r.aheadY;
    const ActCell ahead = board.get(ax, ay);
    if (own == ActCell::Player || ahead == ActCell::Player) {
        sf::SceneObject* p = player.get();
        if (!p)
            this->warnOnce("player", "no player linked; the beam cannot tell whether the player rests in it");
        else if (sf::sameSpot(p->position(), hub->pospl))
            killPlayer(hub, this->object(), loseMenuUI, cause, "Tbl YMEP");
    }
    if (ahead == ActCell::Empty) {
        this->engine().instantiate(&this->object(), {float(ax), float(ay), -1.0f});
    } else if (ahead == ActCell::Mine && r.tip == TipAction::SetOffMine) {
        board.set(ax, ay, ActCell::BlastMark);
    } else if (ahead == ActCell::Enemy && r.tip == TipAction::FreezeEnemy) {
        board.set(ax, ay, ActCell::Stone);
    }
}

template class BeamSegment<Ly4Obj>;
template class BeamSegment<Ly4Left>;
template class BeamSegment<Ly4Right>;
template class BeamSegment<WDLy4BLeBo>;
template class BeamSegment<WDLy4BPRaBo>;

void Ly4XRight::describe(sf::Describer<Ly4XRight>& d) {
    d.link("brd", &Ly4XRight::brd).link("player", &Ly4XRight::player).field("jiv", &Ly4XRight::jiv);
    d.state("pos", &Ly4XRight::pos);
}

void Ly4XRight::start() {
    pos = object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked; the crossing is on no board");
        return;
    }
    if (!takeCell(*hub, int(pos.x), int(pos.y), ActCell::BeamCross)) {
        jiv = false;
        engine().destroy(&object());
    }
}

void SamLy4::describe(sf::Describer<SamLy4>& d) {
    d.link("brd", &SamLy4::brd).state("pos", &SamLy4::pos);
}

void SamLy4::start() {
    pos = object().position();
    Act1LevManager* hub = brd.get();
    if (!hub) {
        warnOnce("brd", "no hub linked; the beam piece is on no board");
        gone_ = true;
        return;
    }
    if (!takeCell(*hub, int(pos.x), int(pos.y), ActCell::BeamDown)) {
        gone_ = true;
        engine().destroy(&object());
    }
}

void SamLy4::frame() {
    if (gone_) return;
    Act1LevManager* hub = brd.get();
    if (!hub) return;
    const int x = int(pos.x), y = int(pos.y);
    const ActCell above = hub->array2D.get(x, y + 1);
    if (above != ActCell::Empty && above != ActCell::Player && hub->array2D.get(x, y + 2) == ActCell::BeamDown) return;
    // The cell keeps showing beam after the piece has gone.
    gone_ = true;
    engine().destroy(&object());
}

}  // namespace stonefall

namespace sf {

Json FieldCodec<stonefall::SegmentTemplate>::toJson(const stonefall::SegmentTemplate& t) {
    SceneObject* o = t.object.object();
    return o ? Json(o->name) : Json(nullptr);
}

void FieldCodec<stonefall::SegmentTemplate>::fromJson(stonefall::SegmentTemplate& t, const Json& j,
                                                     BindContext& ctx) {
    if (j.is_null()) {
        t.object.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a template name or null");
    const std::string name = j.get<std::string>();
    SceneObject* o = ctx.resolve(name);
    if (!o) ctx.fail("no object or template named \"" + name + "\"");
    if (!o->get<stonefall::BeamPiece>()) {
        // Such a template would leave the cell free, and a new object would be made there on
        // every frame for as long as the level runs.
        const std::string place = ctx.bindingPlace();
        ctx.fail((place.empty() ? std::string("this object") : place) + " makes its beam from \"" + name +
                 "\", which carries no beam segment");
    }
    t.object = Link<SceneObject>(o);
}

}  // namespace sf
