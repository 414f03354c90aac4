// What moves the beams about: the laser emitter, the gun tracks and the frost-laser block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/frost_block.hpp"
#include "scenetext/gun_tracks.hpp"
#include "scenetext/laser_emitter.hpp"
#include "scenetext/laser_guns.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// Quarter-second frames: a whole cell is four frames at the hub's speed of 1.
constexpr float kDt = 0.25f;

// Builds the template that a level's emitter, gun or frost block links to by name. The behaviour
// type decides which links the segment gets, so a test only has to pass a type.
sf::Json segmentTemplate(const std::string& name, const std::string& type) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "WDLy4BLeBo" counts as frost, while a name with WD further in would not.
    const bool frost = type.rfind("WD", 0) == 0;
    sf::Json fields = {{"brd", "Hub"}};
    // A SamLy4 piece gets the board link and nothing else; the other types also get the player and
    // the two panels. The cause panel hangs on a different field for frost and for laser segments.
    if (type != "SamLy4") {
        fields["player"] = "Player";
        fields["loseMenuUI"] = "LosePanel";
        fields[frost ? "LazXolUI" : "LazUI"] = "CauseUI";
    }
    return {{"name", name}, {"behaviours", {{{"type", type}, {"fields", fields}}}}};
}

// Matches by prefix, so a copy whose name merely begins with the template's name is counted too.
// Templates and objects already marked for removal are left out, which makes the number the pieces
// still alive after the frame.
int piecesNamed(ScenetextGame& g, const std::string& name) {
    int n = 0;
    for (const auto& o : g.e().objects())
        if (!o->isTemplate() && !o->removalPending() && o->name.rfind(name, 0) == 0) ++n;
    return n;
}

// Counts whole lines that are equal to the given text, not lines containing it; each comparison
// adds 0 or 1.
int logged(ScenetextGame& g, const std::string& line) {
    int n = 0;
    for (const auto& l : g.e().log().lines()) n += l == line;
    return n;
}

// ---- the laser emitter ----

ScenetextLevel emitterLevel(const std::vector<std::string>& picture, int x, int y, const std::string& seg = "SamLy4") {
    ScenetextLevel l;
    l.picture = picture;
    l.templates.push_back(segmentTemplate("piece", seg));
    // The emitter sits one layer in front of the board at z -1 and links its piece template by
    // name, so the name here must stay equal to the one given to the template above.
    l.objects.push_back({{"name", "Emitter"},
                         {"position", {x, y, -1}},
                         {"behaviours",
                          {{{"type", "SamLazEngine"},
                            {"fields", {{"brd", "Hub"}, {"prefly4", "piece"}, {"player", "Player"}, {"sw", "Sw"}}}}}}});
    return l;
}

// The picture is six rows high and its last row is y 0, so the emitter in the top row is at (2, 5)
// and the free cells below it are y 4 to 1: four cells, four pieces.
TEST(Emitter, FillsTheWholeColumnInOneFrame) {
    ScenetextGame g(emitterLevel({"#.L.#", "#...#", "#...#", "#...#", "#...#", "#####"}, 2, 5));
    g.run(1);
    EXPECT_EQ(piecesNamed(g, "piece"), 4) << "one piece for every free cell below, all in the first frame";
    g.run(1);
    // The arguments are left, bottom, width and height, and the rows come back from the top down.
    // This reads column 2 from y 4 to y 1.
    EXPECT_EQ(g.picture(2, 1, 1, 4), (std::vector<std::string>{"|", "|", "|", "|"}));
    // The fixed pieces right below the emitter go at once (no beam runs on above them) and leave
    // their cells showing beam; the column stays full and no walk makes anything more.
    g.run(1);
    // The count is kept so that the five frames below can show it neither grows nor shrinks, while
    // the board still shows all four cells as beam.
    const int kept = piecesNamed(g, "piece");
    EXPECT_EQ(kept, 2);
    g.run(5);
    EXPECT_EQ(piecesNamed(g, "piece"), kept);
    EXPECT_EQ(g.picture(2, 1, 1, 4), (std::vector<std::string>{"|", "|", "|", "|"}));
}

// The column has a free cell at y 4, stones at y 3 and y 2, and a free cell at y 1. The beam must
// stop at the first stone, and then advance only as the stones are taken off the board.
TEST(Emitter, ExtendsTheBeamOneCellAFrameAsTheCellsBelowComeFree) {
    ScenetextGame g(emitterLevel({"#L#", "#.#", "#S#", "#S#", "#.#", "###"}, 1, 5));
    g.run(3);
    EXPECT_EQ(g.picture(1, 1, 1, 4), (std::vector<std::string>{"|", "S", "S", "."}));
    // The stones below the beam's end go away one after the other.
    g.hub().array2D.set(1, 3, ActCell::Empty);
    g.run(1);
    EXPECT_EQ(piecesNamed(g, "piece"), 1);
    g.hub().array2D.set(1, 2, ActCell::Empty);
    // Both y 2 and y 1 are free during this frame, yet only y 3 shows beam afterwards. The two
    // frames that follow fill y 2 and then y 1.
    g.run(1);
    EXPECT_EQ(g.picture(1, 1, 1, 4), (std::vector<std::string>{"|", "|", ".", "."})) << "one cell a frame";
    g.run(2);
    EXPECT_EQ(g.picture(1, 1, 1, 4), (std::vector<std::string>{"|", "|", "|", "|"}));
}

// The two pictures mirror each other: pushed right, the emitter goes from x 2 to 3, pushed left
// from x 3 to 2. Each direction gets its own game, so nothing carries over between them.
TEST(Emitter, IsKickedAWholeCellAndFillsTheColumnBelowItsNewCell) {
    for (const char* key : {"d", "a"}) {
        const bool right = std::string(key) == "d";
        ScenetextGame g(emitterLevel(right ? std::vector<std::string>{"#@L..#", "#....#", "#....#", "######"}
                                           : std::vector<std::string>{"#..L@#", "#....#", "#....#", "######"},
                                     right ? 2 : 3, 3));
        g.run(3, kDt);
        g.hold(key);
        g.run(1, kDt);
        g.release(key);
        // The player ends up in the cell the emitter left. The board takes both new codes in the
        // frame of the push, long before either object has finished gliding there.
        const int from = right ? 2 : 3, to = right ? 3 : 2;
        EXPECT_EQ(g.at(from, 3), ActCell::Player) << key;
        EXPECT_EQ(g.at(to, 3), ActCell::LaserEmitter) << key;
        EXPECT_EQ(g.trueParam(), right ? "kr1" : "kl1");
        EXPECT_FALSE(g.hub().fgm);
        g.settle();
        // Four quarter-second frames cover the one cell of glide, so only now can the object's
        // position be compared with its new cell. The two free cells below that cell must hold
        // beam by then.
        g.run(4, kDt);
        EXPECT_TRUE(sf::sameSpot(g.e().find("Emitter")->position(), {float(to), 3, -1})) << key;
        EXPECT_EQ(g.at(to, 2), ActCell::BeamDown) << key;
        EXPECT_EQ(g.at(to, 1), ActCell::BeamDown) << key;
    }
}

TEST(Emitter, RefusesAPushIntoAnythingButAirWhileInputIsOffOrThePlayerMoves) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        // A null pointer means the picture alone sets up the refusal. Otherwise the function
        // changes the running game after two frames, just before the key goes down.
        void (*prepare)(ScenetextGame&);
    };
    // The first two rows block cell (3, 2), where the emitter would land. The other two leave it
    // free and spoil a different condition: input switched off, or the hub's player position half
    // a cell away from the player object.
    const std::vector<Case> cases = {
        {"beam beyond", {"#@L|#", "#...#", "#####"}, nullptr},
        {"stone beyond", {"#@LS#", "#...#", "#####"}, nullptr},
        {"no almove", {"#@L.#", "#...#", "#####"}, [](ScenetextGame& g) { g.hub().almove = false; }},
        {"player gliding", {"#@L.#", "#...#", "#####"}, [](ScenetextGame& g) { g.hub().pospl.y += 0.5f; }},
    };
    for (const Case& c : cases) {
        ScenetextGame g(emitterLevel(c.picture, 2, 2));
        g.run(2, kDt);
        if (c.prepare) c.prepare(g);
        g.hold("d");
        g.run(1, kDt);
        // The board code and the emitter's own target are checked separately, because a push that
        // was half carried out could change one and leave the other.
        EXPECT_EQ(g.at(2, 2), ActCell::LaserEmitter) << c.what;
        EXPECT_EQ(g.e().find("Emitter")->get<SamLazEngine>()->target().x, 2) << c.what;
    }
}

// ---- the gun tracks ----

struct TrackCase {
    // One row describes one push: which track and gun types meet, which key is held, where the
    // player stands and what must come out. The player's cell is always (2, 2) minus the push, so
    // he stands behind the gun.
    const char* track;
    const char* gunType;
    const char* key;
    int px, py;           // the player, next to the gun at (2, 2)
    int dx, dy;           // the push
    const char* param;    // with k = 0
};

// Other tests pick rows by position: row 0 for the refused pushes and the beam, row 4 for the pose
// parity. New rows therefore belong at the end. The types ending in 2 appear twice, since they
// push both ways along their axis.
const std::vector<TrackCase> kTrackCases = {
    {"SamLazaBack1", "SamLazBHu3", "d", 1, 2, 1, 0, "right1"},
    {"SamLazaBack3", "SamLazBHu3", "a", 3, 2, -1, 0, "left1"},
    {"SamLazaBack2", "SamLazBHu3", "d", 1, 2, 1, 0, "right1"},
    {"SamLazaBack2", "SamLazBHu3", "a", 3, 2, -1, 0, "left1"},
    {"SamLazaBack11", "SamLazBPRABO", "s", 2, 3, 0, -1, "bot2"},
    {"SamLazaBack13", "SamLazBPRABO", "w", 2, 1, 0, 1, "top2"},
    {"SamLazaBack12", "SamLazBPRABO", "w", 2, 1, 0, 1, "top2"},
    {"SamLazaBack12", "SamLazBPRABO", "s", 2, 3, 0, -1, "bot2"},
    {"SamLazaBack21", "SamLazBLEBO", "s", 2, 3, 0, -1, "bot2"},
    {"SamLazaBack23", "SamLazBLEBO", "w", 2, 1, 0, 1, "top2"},
    {"SamLazaBack22", "SamLazBLEBO", "w", 2, 1, 0, 1, "top2"},
    {"SamLazaBack22", "SamLazBLEBO", "s", 2, 3, 0, -1, "bot2"},
};

// Gives the board code a gun leaves in its cell. Any type other than the first two named falls
// through to LaserLeft, so a new gun type in the table needs its own branch here.
ActCell gunCode(const std::string& gunType) {
    return gunType == "SamLazBHu3" ? ActCell::LaserDown : gunType == "SamLazBPRABO" ? ActCell::LaserRight : ActCell::LaserLeft;
}

// A 5 x 5 room with the gun at (2, 2) on a track cell, the player beside it; no beam template
// is needed, the gun's beam is blocked by the wall of a one-cell pocket.
ScenetextLevel trackLevel(const TrackCase& c, bool withBeam = false) {
    ScenetextLevel l;
    l.picture = {"#####", "#...#", "#...#", "#...#", "#####"};
    // Picture rows run from the top down while y runs up, so the row is 4 minus y: a player at y 3
    // goes into row 1.
    l.picture[std::size_t(4 - c.py)][std::size_t(c.px)] = '@';
    l.templates.push_back(segmentTemplate("seg", c.gunType == std::string("SamLazBHu3") ? "Ly4Obj"
                                                 : c.gunType == std::string("SamLazBPRABO") ? "Ly4Right"
                                                                                            : "Ly4Left"));
    sf::Json gunFields = {{"brd", "Hub"}, {"loseMenuUI", "LosePanel"}, {"LazUI", "CauseUI"}};
    // The template is in the level either way, but only this link lets the gun make a beam from
    // it.
    if (withBeam) gunFields["prefly4"] = "seg";
    l.objects.push_back({{"name", "Gun"}, {"position", {2, 2, -1}}, {"behaviours", {{{"type", c.gunType}, {"fields", gunFields}}}}});
    // Up and down tracks take their gun through the field smlp, sideways ones through sml. The
    // wrong field would leave the track without a gun.
    const bool vertical = c.dy != 0;
    sf::Json trackFields = {{vertical ? "smlp" : "sml", "Gun"}, {"player", "Player"}, {"sw", "Sw"}, {"brd", "Hub"}};
    l.objects.push_back({{"name", "Track"}, {"position", {2, 2, 0}}, {"behaviours", {{{"type", c.track}, {"fields", trackFields}}}}});
    // A second track of the same type lies in the cell the gun is pushed to, linked to the same
    // gun. It is the third object in the list, after the gun and the first track, and a later test
    // relies on that order.
    l.objects.push_back({{"name", "Track2"}, {"position", {2 + c.dx, 2 + c.dy, 0}},
                         {"behaviours", {{{"type", c.track}, {"fields", trackFields}}}}});
    return l;
}

// Runs each row through the whole push: first the board codes, the hub's flags, the pose name and
// the counter k right after the key frame, then the resting positions of gun and player once the
// glide is over.
TEST(Track, MovesItsGunOneCellAndThePlayerIntoItsOldCell) {
    for (const TrackCase& c : kTrackCases) {
        ScenetextGame g(trackLevel(c));
        g.run(1, kDt);
        const std::string what = std::string(c.track) + " " + c.key;
        g.hold(c.key);
        g.run(1, kDt);
        g.release(c.key);
        EXPECT_EQ(g.at(c.px, c.py), ActCell::Empty) << what;
        EXPECT_EQ(g.at(2, 2), ActCell::Player) << what;
        EXPECT_EQ(g.at(2 + c.dx, 2 + c.dy), gunCode(c.gunType)) << what;
        EXPECT_FALSE(g.hub().fg) << what;
        EXPECT_TRUE(g.hub().fgm && g.hub().fgf) << what;
        EXPECT_EQ(g.trueParam(), c.param) << what;
        // A vertical push counts k up from 0 to 1, a sideways one leaves it at 0.
        EXPECT_EQ(g.hub().k, c.dy != 0 ? 1 : 0) << what;
        g.settle();
        g.run(4, kDt);
        EXPECT_TRUE(sf::sameSpot(g.e().find("Gun")->position(), {float(2 + c.dx), float(2 + c.dy), -1})) << what;
        EXPECT_TRUE(sf::sameSpot(g.player().position(), {2, 2, -2})) << what;
    }
}

// With k at 3 the push takes bot1 and leaves k at 4; with k at 4 it takes bot2 and leaves 5. That
// agrees with the table above, where an even k of 0 gives bot2.
TEST(Track, VerticalPushesTakeTheOtherPoseFromTheHubsParity) {
    const TrackCase& down = kTrackCases[4];   // SamLazaBack11
    for (int k : {3, 4}) {
        ScenetextGame g(trackLevel(down));
        g.hub().k = k;
        g.run(1, kDt);
        g.hold("s");
        g.run(1, kDt);
        EXPECT_EQ(g.trueParam(), k % 2 ? "bot1" : "bot2") << k;
        EXPECT_EQ(g.hub().k, k + 1);
    }
}

TEST(Track, PushesAfterAKillButNotWhileTheGunGlidesOrWhenTheWayIsShut) {
    struct Case {
        const char* what;
        void (*prepare)(ScenetextGame&);
        bool moves;
    };
    // Only the first row expects the gun to move: unlike the emitter and the frost block, a track
    // still pushes with almove off. The gliding row shifts the object to x 1.5 while the gun's own
    // pos stays at 2, and that difference is what counts as gliding.
    const std::vector<Case> cases = {
        {"after a kill", [](ScenetextGame& g) { g.hub().almove = false; }, true},
        {"gun gliding", [](ScenetextGame& g) { g.e().find("Gun")->setPosition({1.5f, 2, -1}); }, false},
        {"beam beyond", [](ScenetextGame& g) { g.hub().array2D.set(3, 2, ActCell::BeamDown); }, false},
        {"wall beyond", [](ScenetextGame& g) { g.hub().array2D.set(3, 2, ActCell::Rock); }, false},
        {"a move under way", [](ScenetextGame& g) { g.hub().fgf = false; }, false},
    };
    for (const Case& c : cases) {
        ScenetextGame g(trackLevel(kTrackCases[0]));
        g.run(1, kDt);
        c.prepare(g);
        g.hold("d");
        g.run(1, kDt);
        EXPECT_EQ(g.at(3, 2) == ActCell::LaserDown, c.moves) << c.what;
        EXPECT_EQ(g.e().find("Gun")->get<SamLazBHu3>()->pos.x, c.moves ? 3 : 2) << c.what;
    }
}

TEST(TrackFault, MovesOnlyItsOwnGunStandingInItsCell) {
    // The gun stands elsewhere; a wind machine (the same code) stands in the track's cell.
    for (bool shuffled : {false, true}) {
        ScenetextGame g(trackLevel(kTrackCases[0]));
        if (shuffled) g.e().setFrameOrder(sf::FrameOrder::Shuffle, 5);
        g.run(1, kDt);
        // Both the gun's pos and its object position are moved, so the gun is at rest in its new
        // cell. Changing just one would look like a glide, which refuses the push for another
        // reason.
        g.e().find("Gun")->get<SamLazBHu3>()->pos = {3, 1, -1};
        g.e().find("Gun")->setPosition({3, 1, -1});
        g.hub().array2D.set(2, 2, ActCell::WindMachine);
        g.hold("d");
        g.run(3, kDt);
        EXPECT_EQ(g.at(2, 2), ActCell::WindMachine) << shuffled;
        EXPECT_EQ(g.at(3, 2), ActCell::Empty) << shuffled;
        EXPECT_EQ(g.e().find("Gun")->get<SamLazBHu3>()->pos.x, 3) << shuffled;
        EXPECT_EQ(g.at(1, 2), ActCell::Player) << shuffled;
    }
}

TEST(TrackFault, AMissingGunLinkWarnsOnceAndNothingMoves) {
    ScenetextLevel l = trackLevel(kTrackCases[0]);
    // Entry 1 is the track beside the player. Its gun link is cleared and the second track is
    // removed, so only one object is left that can warn about sml.
    l.objects[1]["behaviours"][0]["fields"]["sml"] = nullptr;
    l.objects.erase(2);
    ScenetextGame g(l);
    g.hold("d");
    g.run(10, kDt);
    int aboutSml = 0;
    // Looks for the field name in brackets, so warnings about other links do not disturb the
    // count. One in ten frames with the key held shows that the warning is not repeated.
    for (const auto& w : g.e().log().warnings()) aboutSml += w.find("(sml)") != std::string::npos;
    EXPECT_EQ(aboutSml, 1);
    EXPECT_EQ(g.at(2, 2), ActCell::LaserDown);
}

// The gun at (2, 2) has one free cell below it, so its beam is a single piece at (2, 1). After the
// push the gun is at (3, 2) and the beam must be at (3, 1).
TEST(Track, TheBeamFollowsTheGun) {
    TrackCase c = kTrackCases[0];
    ScenetextGame g(trackLevel(c, true));
    g.run(3, kDt);
    EXPECT_EQ(g.at(2, 1), ActCell::BeamDown);
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    g.settle();
    g.run(4, kDt);
    EXPECT_EQ(g.at(2, 1), ActCell::Empty) << "the old beam collapsed";
    EXPECT_EQ(g.at(3, 1), ActCell::BeamDown) << "and a new one started below the gun at rest";
}

// ---- the frost-laser block ----

ScenetextLevel frostLevel(const std::vector<std::string>& picture, int x, int y, bool right = true) {
    ScenetextLevel l;
    l.picture = picture;
    // The block needs a template for each side, because its head can turn round. The flag r sets
    // the side it faces at the start.
    l.templates.push_back(segmentTemplate("frostL", "WDLy4BLeBo"));
    l.templates.push_back(segmentTemplate("frostR", "WDLy4BPRaBo"));
    l.objects.push_back({{"name", "Frost"},
                         {"position", {x, y, -1}},
                         {"sound", {{"clip", "stonerolls"}, {"length", 0.5}}},
                         {"behaviours",
                          {{{"type", "WDLaz"},
                            {"fields", {{"brd", "Hub"}, {"prflBLb", "frostL"}, {"prflBPR", "frostR"}, {"r", right},
                                        {"loseMenuUI", "LosePanel"}, {"LazXolUI", "CauseUI"}, {"player", "Player"},
                                        {"sw", "Sw"}}}}}}});
    return l;
}

// Returns the cell the block is heading for, not where its object is drawn, so a test can check a
// decision in the very frame it was made.
sf::Vec3 frostTarget(ScenetextGame& g) { return g.e().find("Frost")->get<WDLaz>()->target(); }

TEST(FrostBlock, RollsOffAStoneCarryingItsHeadThenFalls) {
    ScenetextGame g(frostLevel({"x....x", "x....x", "x....x", "xxS..x", "xxxxxx"}, 2, 2));
    g.run(1, kDt);
    // The block shows as S with its head in the cell above. Resting on the stone at (2, 1), it
    // rolled from (2, 2) to (3, 2), and the head went along from (2, 3) to (3, 3).
    EXPECT_EQ(g.picture(2, 1, 2, 3), (std::vector<std::string>{".>", ".S", "S."}));
    EXPECT_TRUE(sf::sameSpot(frostTarget(g), {3, 2, -1}));
    EXPECT_TRUE(g.e().events().has("sound", "Frost play stonerolls"));
    g.run(12, kDt);
    EXPECT_TRUE(sf::sameSpot(frostTarget(g), {3, 1, -1}));
    EXPECT_EQ(g.picture(3, 1, 1, 2), (std::vector<std::string>{">", "S"}));
}

TEST(FrostBlock, FallsOntoADiamondAndRollsInTheSameFrame) {
    // The block starts at (1, 3) with the diamond at (1, 1). It drops to (1, 2), finds the diamond
    // beneath it and rolls on to (2, 2) without waiting for another frame.
    ScenetextGame g(frostLevel({"x..x", "x..x", "x..x", "xd.x", "xxxx"}, 1, 3));
    g.run(1, kDt);
    EXPECT_TRUE(sf::sameSpot(frostTarget(g), {2, 2, -1})) << "one down and one sideways at once";
    EXPECT_EQ(g.picture(1, 1, 2, 3), (std::vector<std::string>{".>", ".S", "d."}));
}

// Both boards are alike except for the beam in cell (1, 1) below the block. With the sideways beam
// it takes that cell, with the down beam it stays at (1, 2).
TEST(FrostBlock, FallsThroughASidewaysBeamButNotADownBeam) {
    ScenetextGame g(frostLevel({"x.x", "x.x", "x=x", "xxx"}, 1, 2));
    g.run(1, kDt);
    EXPECT_TRUE(sf::sameSpot(frostTarget(g), {1, 1, -1}));
    ScenetextGame h(frostLevel({"x.x", "x.x", "x|x", "xxx"}, 1, 2));
    h.run(1, kDt);
    EXPECT_TRUE(sf::sameSpot(frostTarget(h), {1, 2, -1}));
}

TEST(FrostBlock, FiresAtRestAndItsBeamGrowsAndKills) {
    ScenetextGame g(frostLevel({"x.....x", "x.....x", "xxxxxxx"}, 1, 1));
    g.run(6, kDt);
    // The row read is y 2, one above the block at (1, 1), since the beam starts from the head.
    // Four free cells fill up to the wall at x 6.
    EXPECT_EQ(g.picture(1, 2, 6, 1), (std::vector<std::string>{">====x"}));
    EXPECT_EQ(logged(g, "Tbl YMEP"), 0);
}

// A push to the right moves the block from x 2 to 3 and turns its head left, back toward the
// player. The beam must then run the other way, over cells 2 and 1.
TEST(FrostBlock, KickTurnsTheHeadTowardThePlayerAndTheOldBeamGoes) {
    ScenetextGame g(frostLevel({"x......x", "x@.....x", "xxxxxxxx"}, 2, 1));
    g.run(8, kDt);
    EXPECT_EQ(g.picture(1, 2, 7, 1), (std::vector<std::string>{".>====x"}));
    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    // The old rightward beam lost its source: its segments, stepping after the block, go.
    EXPECT_EQ(g.picture(1, 1, 7, 2), (std::vector<std::string>{"..<...x", ".@S...x"}));
    EXPECT_EQ(g.trueParam(), "kr1");
    EXPECT_FALSE(g.e().find("Frost")->get<WDLaz>()->r);
    EXPECT_EQ(piecesNamed(g, "frostL"), 0) << "a block that moved this frame does not fire";
    g.settle();
    g.run(12, kDt);
    // A leftward one runs from the new head, toward the player's side.
    EXPECT_EQ(g.picture(1, 2, 7, 1), (std::vector<std::string>{"--<...x"}));
}

TEST(FrostBlock, RefusesAKickWhoseHeadWouldMeetAnOpposingBeamOrWhileInputIsOff) {
    for (int i = 0; i < 2; ++i) {
        // Pushed right, the block would go to (3, 1) and its head to (3, 2). The first pass puts a
        // leftward beam in that head cell, the second leaves the cell alone and switches input
        // off.
        ScenetextGame g(frostLevel({"x.....x", "x@....x", "xxxxxxx"}, 2, 1));
        g.run(1, kDt);
        if (i == 0)
            g.hub().array2D.set(3, 2, ActCell::BeamLeft);
        else
            g.hub().almove = false;
        g.hold("d");
        g.run(1, kDt);
        EXPECT_TRUE(sf::sameSpot(frostTarget(g), {2, 1, -1})) << i;
        EXPECT_EQ(g.at(1, 1), ActCell::Player) << i;
    }
}

TEST(FrostBlock, KillsAPlayerInFrontOfTheHeadEvenWhileHeMoves) {
    ScenetextGame g(frostLevel({"x.@..x", "x....x", "xxxxxx"}, 1, 1));
    g.run(1, kDt);
    EXPECT_EQ(g.at(2, 2), ActCell::Player);
    EXPECT_EQ(logged(g, "Tbl YMEP"), 1);
    g.hold("d");   // input is off: he stays, and the block kills again every frame
    g.run(5, kDt);
    // One kill from the first frame and one from each of the five after it make six, so the block
    // keeps killing for as long as the player stands in front of its head.
    EXPECT_EQ(logged(g, "Tbl YMEP"), 6);
    EXPECT_TRUE(g.e().find("CauseUI")->activeSelf());
}

}  // namespace
}  // namespace stonefall::testing
