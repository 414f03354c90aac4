#pragma once
#include <string>
#include <string_view>

#include "platform/engine.hpp"
#include "scenetext/cells.hpp"

namespace stonefall {

class Act1LevManager;

// What every piece of a laser or frost beam is, whatever its own rules: a gun, the emitter, the
// frost block and the relay take their templates only from objects that carry one, so that what
// they make always puts a beam code into the cell and stops them making another.
class BeamPiece {
public:
    virtual ~BeamPiece() = default;
};

// A template that makes beam pieces: a link to an object carrying a `BeamPiece`. Scene data that
// links anything else is refused at load, naming the scene and the object.
struct SegmentTemplate {
    sf::Link<sf::SceneObject> object;
};

// Makes one piece from `t` in cell (x, y), at depth -1, with no rotation. Returns false (and
// makes nothing) when the template is not set or is gone.
bool makeSegment(sf::Engine& engine, const SegmentTemplate& t, int x, int y);

// What a growing beam segment does ahead of its tip besides stopping there.
enum class TipAction {
    SetOffMine,    // a laser writes a blast mark into a mine
    FreezeEnemy,   // a frost beam turns a snake into a stone
};

// What sets one kind of growing segment apart from another; everything else is one rule.
struct SegmentRules {
    ActCell code;             // written into its cell at its start
    int backX, backY;         // where its source stands, from its own cell
    ActCodeSet sources;       // what that cell must hold: the gun's code or its own beam code
    int aheadX, aheadY;       // the cell it grows into and guards
    ActCodeSet yieldsTo;      // what, entering its cell, makes it give way
    TipAction tip;
    const char* causeField;   // the name of its cause panel in scene data
    const char* yieldLine;    // written to the debug log when it gives way (nullptr: nothing)
    const char* collapseLine; // and when it collapses
};

// One cell of a beam. It writes its code at its start, gives way to what enters its cell,
// collapses when its source is gone, kills the player who rests in its cell or just ahead, grows
// one cell a frame by copying itself (the copy carries every link) and acts on what stands
// ahead of its tip. `Derived` holds its rules as `kRules`.
template <class Derived>
class BeamSegment : public sf::BehaviourOf<Derived>, public BeamPiece {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> player;
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> cause;   // `LazUI` or `LazXolUI`
    bool jiv = true;

    static void describe(sf::Describer<Derived>& d);
    void start() override;
    void frame() override;

    int cellX() const { return int(pos.x); }
    int cellY() const { return int(pos.y); }

private:
    void leave(const char* line);

    sf::Vec3 pos;
};

// The laser segments, firing down, left and right.
class Ly4Obj : public BeamSegment<Ly4Obj> {
public:
    static const SegmentRules kRules;
};
class Ly4Left : public BeamSegment<Ly4Left> {
public:
    static const SegmentRules kRules;
};
class Ly4Right : public BeamSegment<Ly4Right> {
public:
    static const SegmentRules kRules;
};
// The frost segments, running left and right; they also serve the relay.
class WDLy4BLeBo : public BeamSegment<WDLy4BLeBo> {
public:
    static const SegmentRules kRules;
};
class WDLy4BPRaBo : public BeamSegment<WDLy4BPRaBo> {
public:
    static const SegmentRules kRules;
};

// Where a rightward and a downward beam cross: a cell that blocks both and that nothing takes
// away, so it stays for the whole level.
class Ly4XRight : public sf::BehaviourOf<Ly4XRight>, public BeamPiece {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> player;
    bool jiv = true;

    static void describe(sf::Describer<Ly4XRight>& d);
    void start() override;

private:
    sf::Vec3 pos;
};

// A fixed piece of a downward beam: it paints its cell as beam and keeps its object only while
// a beam runs on above it; then it goes and the cell keeps showing beam.
class SamLy4 : public sf::BehaviourOf<SamLy4>, public BeamPiece {
public:
    sf::Link<Act1LevManager> brd;

    static void describe(sf::Describer<SamLy4>& d);
    void start() override;
    void frame() override;

private:
    sf::Vec3 pos;
    bool gone_ = false;
};

// Markers the level scenes carry with nothing to do.
class SLy4 : public sf::BehaviourOf<SLy4> {};
class Ly4Wniz : public sf::BehaviourOf<Ly4Wniz> {};
class Levelact1 : public sf::BehaviourOf<Levelact1> {};

}  // namespace stonefall

namespace sf {

template <>
struct FieldCodec<stonefall::SegmentTemplate> {
    static Json toJson(const stonefall::SegmentTemplate& t);
    static void fromJson(stonefall::SegmentTemplate& t, const Json& j, BindContext& ctx);
};

}  // namespace sf
