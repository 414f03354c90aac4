// Laser guns and their beams, frost beams and the relay, on small boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenetext/beam_segments.hpp"
#include "scenetext/laser_guns.hpp"
#include "scenetext/relay.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// A beam segment template of `type`, linked the way scene data links it.
sf::Json segmentTemplate(const std::string& name, const std::string& type) {
    // A match at position 0 means the type begins with WD. Such frost segments take their cause
    // panel from LazXolUI, the laser ones from LazUI.
    const bool frost = type.rfind("WD", 0) == 0;
    sf::Json fields = {{"brd", "Hub"}, {"player", "Player"}, {"loseMenuUI", "LosePanel"}};
    fields[frost ? "LazXolUI" : "LazUI"] = "CauseUI";
    return {{"name", name}, {"sprite", "beam"}, {"behaviours", {{{"type", type}, {"fields", fields}}}}};
}

// Every gun made here is called Gun, so a level with two of them has to rename one. The template
// name must match a template in the level.
sf::Json gun(const std::string& type, int x, int y, const std::string& tmpl = "seg") {
    return {{"name", "Gun"},
            {"position", {x, y, -1}},
            {"behaviours",
             {{{"type", type},
               {"fields", {{"brd", "Hub"}, {"prefly4", tmpl}, {"loseMenuUI", "LosePanel"}, {"LazUI", "CauseUI"}}}}}}};
}

ScenetextLevel beamLevel(const std::vector<std::string>& picture, const std::string& gunType, int gx, int gy,
                         const std::string& segType) {
    ScenetextLevel l;
    l.picture = picture;
    l.templates.push_back(segmentTemplate("seg", segType));
    // The gun goes in first, so it is entry 0 of the objects; tests that add more objects and then
    // index the list depend on this.
    l.objects.push_back(gun(gunType, gx, gy));
    return l;
}

// Counts pieces by their behaviour class and not by name, so a crossing piece placed as an
// ordinary object counts as well. Templates and objects waiting to be removed do not.
int live(ScenetextGame& g) {
    int n = 0;
    for (const auto& o : g.e().objects())
        if (!o->isTemplate() && !o->removalPending())
            for (const auto& b : o->behaviours()) n += dynamic_cast<const BeamPiece*>(b.get()) != nullptr;
    return n;
}

int logged(ScenetextGame& g, const std::string& line) {
    int n = 0;
    for (const auto& l : g.e().log().lines()) n += l == line;
    return n;
}

// Has to be called before the first frame if the whole run is to use the shuffled order. The same
// value is passed each time, which keeps the two variants of a test comparable.
void useOrder(ScenetextGame& g, bool shuffled) {
    if (shuffled) g.e().setFrameOrder(sf::FrameOrder::Shuffle, 11);
}

// Down, left and right: a gun at the end of a corridor of five free cells ending on a wall.
struct GrowCase {
    const char* gunType;
    const char* segType;
    std::vector<std::string> picture;
    // The gun's cell, then the step from one beam cell to the next. Cell i of the beam lies i
    // steps from the gun, and step 6 is the wall.
    int gx, gy, dx, dy;
    ActCell beam;
};

// The last row puts a frost segment on the same right gun, so growth is checked for both families
// with one gun type.
const std::vector<GrowCase> kGrowCases = {
    {"SamLazBHu3", "Ly4Obj", {"#v#", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}, 1, 6, 0, -1, ActCell::BeamDown},
    {"SamLazBLEBO", "Ly4Left", {"#######", "#.....<", "#######"}, 6, 1, -1, 0, ActCell::BeamLeft},
    {"SamLazBPRABO", "Ly4Right", {"#######", ">.....#", "#######"}, 0, 1, 1, 0, ActCell::BeamRight},
    {"SamLazBPRABO", "WDLy4BPRaBo", {"#######", ">.....#", "#######"}, 0, 1, 1, 0, ActCell::BeamRight},
};

// Each step is checked twice, by living pieces and by board codes, because the two differ by a
// frame: after frame 3 there are three pieces, but only cells 1 and 2 show beam.
TEST(Beam, GrowsOneCellAFrameAndStopsAtTheWallInEitherOrder) {
    for (const GrowCase& c : kGrowCases) {
        for (bool shuffled : {false, true}) {
            ScenetextGame g(beamLevel(c.picture, c.gunType, c.gx, c.gy, c.segType));
            useOrder(g, shuffled);
            for (int frame = 1; frame <= 5; ++frame) {
                g.run(1);
                EXPECT_EQ(live(g), frame) << c.segType << " frame " << frame;
                // What was made in a frame shows on the board from the next one.
                for (int i = 1; i <= 5; ++i)
                    EXPECT_EQ(g.at(c.gx + i * c.dx, c.gy + i * c.dy), i < frame ? c.beam : ActCell::Empty)
                        << c.segType << " frame " << frame << " cell " << i;
            }
            // Five frames more give the last piece every chance to grow on. The count must stay at
            // five, and the wall must keep its code.
            g.run(5);
            EXPECT_EQ(live(g), 5) << c.segType;
            for (int i = 1; i <= 5; ++i) EXPECT_EQ(g.at(c.gx + i * c.dx, c.gy + i * c.dy), c.beam);
            EXPECT_EQ(g.at(c.gx + 6 * c.dx, c.gy + 6 * c.dy), ActCell::EdgeWall);
        }
    }
}

// Counts pieces by where they stand, not by board code. When a newcomer has overwritten a beam
// cell, this is the only way to tell whether the piece is still there.
int piecesAt(ScenetextGame& g, int x, int y) {
    int n = 0;
    for (const auto& o : g.e().objects())
        if (!o->isTemplate() && !o->removalPending() && sf::sameSpot(o->position(), {float(x), float(y), -1}))
            for (const auto& b : o->behaviours()) n += dynamic_cast<const BeamPiece*>(b.get()) != nullptr;
    return n;
}

// A grown left beam of five cells; `code` is moved into its third cell.
struct YieldCase {
    const char* segType;
    // What is put into the beam, and whether the piece in that cell goes. A beam that does not
    // give way keeps its piece beneath the newcomer's code.
    ActCell code;
    bool yields;
    bool feedsOn;   // the code is itself a source of the beam beyond
};

TEST(Beam, GivesWayOnlyToItsOwnSetAndTheBeamBeyondGoes) {
    // The set depends on the segment type: LaserRight makes the frost beam give way but not the
    // laser one, while a stone stops both. A shut gate does not break this left beam, though it
    // does break the down beam tested further on.
    const std::vector<YieldCase> cases = {
        {"Ly4Left", ActCell::Stone, true, false},         {"Ly4Left", ActCell::Box, true, false},
        {"Ly4Left", ActCell::Diamond, true, false},       {"Ly4Left", ActCell::ShutGate, false, false},
        {"Ly4Left", ActCell::TeleportIn, false, false},   {"Ly4Left", ActCell::LaserRight, false, false},
        {"WDLy4BLeBo", ActCell::LaserRight, true, false}, {"WDLy4BLeBo", ActCell::LaserLeft, true, true},
        {"WDLy4BLeBo", ActCell::Stone, true, false},      {"WDLy4BLeBo", ActCell::TeleportOut, false, false},
    };
    for (const YieldCase& c : cases) {
        for (bool shuffled : {false, true}) {
            ScenetextGame g(beamLevel({"#######", "#.....<", "#######"}, "SamLazBLEBO", 6, 1, c.segType));
            useOrder(g, shuffled);
            // Five cells need five frames to be made and a sixth to show, so after seven the beam
            // is complete. Counting from the gun at x 6, cell 3 is the third one.
            g.run(7);
            g.hub().array2D.set(3, 1, c.code);
            g.run(4);
            const std::string what = std::string(c.segType) + " " + std::to_string(int(c.code)) + (shuffled ? " shuffled" : "");
            // The newcomer keeps its code and the beam up to it stays.
            EXPECT_EQ(g.at(3, 1), c.code) << what;
            EXPECT_EQ(g.at(4, 1), ActCell::BeamLeft) << what;
            EXPECT_EQ(g.at(5, 1), ActCell::BeamLeft) << what;
            EXPECT_EQ(piecesAt(g, 3, 1), c.yields ? 0 : 1) << what;
            // Only when the piece gives way does the beam beyond lose its source. LaserLeft is the
            // exception: it is a source itself, so cells 2 and 1 stay lit although the piece at 3
            // has gone.
            if (c.yields) {
                // Beyond it the cells went, one a frame at most, unless the newcomer feeds them.
                const ActCell beyond = c.feedsOn ? ActCell::BeamLeft : ActCell::Empty;
                EXPECT_EQ(g.at(2, 1), beyond) << what;
                EXPECT_EQ(g.at(1, 1), beyond) << what;
            }
            if (std::string(c.segType) == "WDLy4BLeBo") {
                // The frost segments write different lines for the two ways of going. The one
                // pushed out by the newcomer logs the first line once, and the two beyond it, at x
                // 2 and 1, log the second once each.
                EXPECT_EQ(logged(g, "ПblP"), c.yields ? 1 : 0) << what;
                if (c.yields) {
                    EXPECT_EQ(logged(g, "TblP"), c.feedsOn ? 0 : 2) << what;
                }
            }
        }
    }
}

// With the code in the middle cell (1, 2), only the piece at (1, 3) survives. Once the cell is
// free that piece grows the beam back: frame 1 makes the piece for y 2, frame 2 makes the one for
// y 1, and in frame 3 that one shows.
TEST(Beam, DownBeamGivesWayToGatesAndTeleportsAndGrowsBackWhenTheCellIsFree) {
    for (ActCell code : {ActCell::ShutGate, ActCell::TeleportIn, ActCell::TeleportOut, ActCell::Box}) {
        ScenetextGame g(beamLevel({"#v#", "#.#", "#.#", "#.#", "###"}, "SamLazBHu3", 1, 4, "Ly4Obj"));
        g.run(5);
        g.hub().array2D.set(1, 2, code);
        g.run(3);
        EXPECT_EQ(g.at(1, 2), code);
        EXPECT_EQ(g.at(1, 1), ActCell::Empty);
        EXPECT_EQ(live(g), 1) << int(code);
        g.hub().array2D.set(1, 2, ActCell::Empty);
        g.run(3);
        EXPECT_EQ(g.picture(1, 1, 1, 3), (std::vector<std::string>{"|", "|", "|"})) << int(code);
        EXPECT_EQ(live(g), 3);
    }
}

TEST(Beam, AFallingStoneBreaksTheBeamAndLiesInIt) {
    ScenetextLevel l = beamLevel({"#xxSxx#", "#xx.xx#", "#xx.xx#", ">.....#", "#######"}, "SamLazBPRABO", 0, 1,
                                 "Ly4Right");
    // The S in the picture is only a board code; this object is the stone that falls. Both must be
    // at (3, 4) for the two to agree.
    l.objects.push_back({{"name", "Stone"},
                         {"position", {3, 4, -1}},
                         {"behaviours",
                          {{{"type", "StoneDlyaMin"},
                            {"fields", {{"brd", "Hub"}, {"player", "Player"}, {"sw", "Sw"}, {"loseMenuUI", "LosePanel"},
                                        {"StoneUI", "CauseUI"}}}}}}});
    ScenetextGame g(l);
    // Two hundred short frames add up to ten seconds, enough for the stone to drop three cells and
    // come to rest in the beam row.
    g.run(200, 0.05f);
    EXPECT_EQ(g.picture(0, 1, 7, 2), (std::vector<std::string>{"#xx.xx#", ">==S..#"}));
    // The pieces at x 1 and 2 are left, between the gun and the stone. Those at x 3 to 5 went when
    // the stone took its cell.
    EXPECT_EQ(live(g), 2);
}

TEST(Beam, StopsInFrontOfACrossingPiece) {
    ScenetextLevel l = beamLevel({"#v###", ">...#", "#.###", "#####"}, "SamLazBPRABO", 0, 2, "Ly4Right");
    l.templates.push_back(segmentTemplate("down", "Ly4Obj"));
    // The down gun links its own template and is renamed on the next line, since the helper gives
    // every gun the same name.
    l.objects.push_back(gun("SamLazBHu3", 1, 3, "down"));
    l.objects.back()["name"] = "DownGun";
    l.objects.push_back({{"name", "Cross"},
                         {"position", {1, 2, -1}},
                         {"behaviours", {{{"type", "Ly4XRight"}, {"fields", {{"brd", "Hub"}, {"player", "Player"}}}}}}});
    ScenetextGame g(l);
    g.run(10);
    // The right gun at (0, 2) and the down gun at (1, 3) both face the crossing at (1, 2). Neither
    // may put a piece on top of it, and the cells behind it stay empty.
    EXPECT_EQ(g.picture(0, 1, 5, 3), (std::vector<std::string>{"#v###", ">+..#", "#.###"}));
    EXPECT_EQ(live(g), 1);   // the crossing itself; nothing grows past it
}

TEST(Beam, KillsEveryFrameThePlayerRestsInItOrJustAheadWithTheLaserPanel) {
    // In the beam: the player stands in a cell the beam had already taken. Ahead: at its tip.
    struct Case {
        const char* what;
        std::vector<std::string> picture;
    };
    for (const Case& c : {Case{"in the beam", {"#####", "#...<", "#####"}}, Case{"just ahead", {"####x", "#@..<", "#####"}}}) {
        for (bool shuffled : {false, true}) {
            ScenetextGame g(beamLevel(c.picture, "SamLazBLEBO", 4, 1, "Ly4Left"));
            useOrder(g, shuffled);
            g.run(3);
            if (std::string(c.what) == "in the beam") {
                // The board code, the hub's player position and the player object are all set to
                // the same cell. If they differed he would not count as resting, and the segment
                // would wait.
                g.hub().array2D.set(2, 1, ActCell::Player);
                g.hub().pospl = {2, 1, -2};
                g.player().setPosition(g.hub().pospl);
            }
            g.run(1);
            EXPECT_TRUE(g.e().find("LosePanel")->activeSelf()) << c.what;
            EXPECT_TRUE(g.e().find("CauseUI")->activeSelf()) << c.what;
            EXPECT_FALSE(g.hub().almove);
            // Every segment that finds him kills again on every frame (in the beam, the one
            // behind him too): nothing counts the repeats.
            int last = logged(g, "Tbl YMEP");
            g.run(1);
            // The number of kills in one frame depends on the case, so it is measured once here
            // and then has to stay the same through the next twenty frames.
            const int perFrame = logged(g, "Tbl YMEP") - last;
            EXPECT_GE(perFrame, 1) << c.what;
            for (int i = 0; i < 20; ++i) {
                last = logged(g, "Tbl YMEP");
                g.run(1);
                EXPECT_EQ(logged(g, "Tbl YMEP") - last, perFrame) << c.what;
            }
        }
    }
}

TEST(Beam, TheGunKillsAPlayerGlidingInFrontOfItTheSegmentWaitsUntilHeRests) {
    // The player steps down into a beam cell: the segment there waits until he is at rest.
    ScenetextGame g(beamLevel({"#####", "#.@.#", "#...<", "#####"}, "SamLazBLEBO", 4, 1, "Ly4Left"));
    // After four frames all three beam cells show. The player above the middle one then steps down
    // into (2, 1), and ten frames pass while his object is still on its way.
    g.run(4);
    g.hold("s");
    g.run(1);
    g.release("s");
    g.run(10);
    EXPECT_EQ(logged(g, "Tbl YMEP"), 0) << "no kill while he glides";
    EXPECT_EQ(g.at(2, 1), ActCell::Player);
    EXPECT_EQ(g.at(1, 1), ActCell::Empty) << "the beam beyond him collapsed";
    g.settle();
    g.run(1);
    EXPECT_GT(logged(g, "Tbl YMEP"), 0);

    // The player starts into the cell ahead of the gun in the gun's first frame: killed at once.
    ScenetextGame h(beamLevel({"#####", "#.@.<", "#####"}, "SamLazBLEBO", 4, 1, "Ly4Left"));
    // The key is held before the first frame, so the player at (2, 1) heads for (3, 1), right in
    // front of the gun, in the same frame in which the gun first steps. Unlike a segment, the gun
    // does not wait for him to rest.
    h.hold("d");
    h.run(1);
    EXPECT_EQ(logged(h, "Tbl YMEP"), 1);
    EXPECT_FALSE(h.hub().playerAtRest());
    EXPECT_TRUE(h.e().find("CauseUI")->activeSelf());
}

// The mine at x 3 lies two beam cells from the gun, so the tip reaches it in frame 3. Only the
// laser turns it into a blast mark, but neither beam grows past it: two pieces stay two.
TEST(Beam, LaserSetsOffAMineAheadFrostLeavesIt) {
    for (const char* seg : {"Ly4Right", "WDLy4BPRaBo"}) {
        ScenetextGame g(beamLevel({"######", ">..M.#", "######"}, "SamLazBPRABO", 0, 1, seg));
        g.run(3);
        const bool laser = std::string(seg) == "Ly4Right";
        EXPECT_EQ(g.at(3, 1), laser ? ActCell::BlastMark : ActCell::Mine) << seg;
        EXPECT_EQ(g.at(2, 1), ActCell::BeamRight);
        g.run(5);
        EXPECT_EQ(live(g), 2) << seg;
    }
}

// The roles are reversed compared with the mine: here it is the frost tip that changes the cell
// ahead, turning the enemy into a stone, and the laser tip that leaves it as it was.
TEST(Beam, FrostAheadOfASnakeMakesAStoneLaserLeavesIt) {
    for (const char* seg : {"WDLy4BPRaBo", "Ly4Right"}) {
        ScenetextGame g(beamLevel({"######", ">..e.#", "######"}, "SamLazBPRABO", 0, 1, seg));
        g.run(3);
        const bool frost = std::string(seg) == "WDLy4BPRaBo";
        EXPECT_EQ(g.at(3, 1), frost ? ActCell::Stone : ActCell::Enemy) << seg;
        g.run(5);
        EXPECT_EQ(g.at(4, 1), ActCell::Empty) << "the beam does not grow into the frozen snake";
    }
}

// A tip makes a copy; before the copy's start step runs, something else takes the cell.
TEST(BeamFault, ANewSegmentWritesOnlyIntoAFreeCellAndOtherwiseGoes) {
    for (bool shuffled : {false, true}) {
        for (ActCell comer : {ActCell::Player, ActCell::Stone}) {
            ScenetextGame g(beamLevel({"######", ">....#", "######"}, "SamLazBPRABO", 0, 1, "Ly4Right"));
            useOrder(g, shuffled);
            // One piece is on the board at x 1 and the next has been made for x 2 but has not
            // written its cell yet. This gap of one frame is where the newcomer steps in.
            g.run(2);   // the copy for (2, 1) has been made, not started
            g.hub().array2D.set(2, 1, comer);
            g.run(1);
            EXPECT_EQ(g.at(2, 1), comer) << shuffled;
            // Only the piece at x 1 is left. The copy must not overwrite the newcomer, and in the
            // five frames below the beam does not get past it either.
            EXPECT_EQ(live(g), 1) << "the copy went at once";
            g.run(5);
            EXPECT_EQ(g.at(2, 1), comer);
            EXPECT_EQ(g.at(3, 1), ActCell::Empty);
        }
    }
}

TEST(BeamFault, ACollapsingSegmentLeavesAPlayerWhoWalkedIntoItsCell) {
    for (bool shuffled : {false, true}) {
        ScenetextGame g(beamLevel({"######", ">....#", "######"}, "SamLazBPRABO", 0, 1, "Ly4Right"));
        useOrder(g, shuffled);
        g.run(6);
        // The player stands in the third beam cell when the beam behind him is cut.
        g.hub().array2D.set(3, 1, ActCell::Player);
        // The box takes cell 1 beside the gun, so the pieces further on lose their source one
        // after another. Each clears its own beam code as it goes: cells 2 and 4 end up empty,
        // while cell 3 keeps the player's code.
        g.hub().array2D.set(1, 1, ActCell::Box);
        g.run(4);
        EXPECT_EQ(g.picture(0, 1, 6, 1), (std::vector<std::string>{">B.@.#"})) << shuffled;
        EXPECT_EQ(live(g), 0);
    }
}

TEST(BeamFault, ATemplateWithNoSegmentIsALoadErrorNamingSceneAndObject) {
    struct Case {
        const char* what;
        sf::Json object;
    };
    // Each object links the marker through a field that expects a beam segment. The template
    // exists and does have a behaviour, just not one of the required kind, so this differs from a
    // missing link.
    const std::vector<Case> cases = {
        {"gun", gun("SamLazBHu3", 2, 2, "marker")},
        {"emitter", {{"name", "Emitter"}, {"position", {2, 2, -1}},
                     {"behaviours", {{{"type", "SamLazEngine"}, {"fields", {{"brd", "Hub"}, {"prefly4", "marker"}}}}}}}},
        {"relay", {{"name", "Relay"}, {"position", {2, 2, -1}},
                   {"behaviours", {{{"type", "WdLazMakPropyck"}, {"fields", {{"brd", "Hub"}, {"prflBPR", "marker"}}}}}}}},
        {"frost block", {{"name", "Frost"}, {"position", {2, 2, -1}},
                         {"behaviours", {{{"type", "WDLaz"}, {"fields", {{"brd", "Hub"}, {"prflBLb", "marker"}}}}}}}},
    };
    for (const Case& c : cases) {
        ScenetextLevel l;
        l.picture = {"#####", "#...#", "#...#", "#####"};
        l.sceneName = "beamtest";
        l.templates.push_back({{"name", "marker"}, {"behaviours", {{{"type", "Ly4Wniz"}}}}});
        l.objects.push_back(c.object);
        try {
            // The error has to come while the level is being loaded, before any frame runs.
            // Reaching the next line means that nothing was thrown, and any other exception type
            // fails the test as well.
            ScenetextGame g(l);
            ADD_FAILURE() << c.what << " loaded";
        } catch (const sf::SceneDataError& e) {
            const std::string m = e.what();
            const std::string name = c.object["name"];
            // The message must name the scene, the object and the template, so that somebody
            // editing scene data can find the wrong link.
            EXPECT_NE(m.find("scene \"beamtest\""), std::string::npos) << m;
            EXPECT_NE(m.find("object \"" + name + "\""), std::string::npos) << m;
            EXPECT_NE(m.find("\"marker\""), std::string::npos) << m;
        }
    }
}

TEST(BeamFault, AMissingLinkWarnsOnceAndNothingIsMade) {
    ScenetextLevel l;
    l.picture = {"#####", "#..v#", "#...#", "#####"};
    l.objects.push_back(gun("SamLazBHu3", 3, 2, "seg"));
    l.objects.back()["behaviours"][0]["fields"]["prefly4"] = nullptr;
    sf::Json seg = segmentTemplate("seg", "Ly4Obj");
    // Here the segment is placed as an ordinary object instead of a template, without its player
    // link. It is therefore live from the start and does not depend on a gun to make it.
    seg["name"] = "Piece";
    seg["position"] = {1, 1, -1};
    seg["behaviours"][0]["fields"].erase("player");
    l.objects.push_back(seg);
    ScenetextGame g(l);
    // The piece at (1, 1) is a down beam, so a LaserDown code in the cell above keeps it from
    // collapsing before the player's code is put into its cell.
    g.hub().array2D.set(1, 2, ActCell::LaserDown);   // the piece has a source
    g.run(1);
    g.hub().array2D.set(1, 1, ActCell::Player);
    g.run(30);
    // Exactly two, one for the gun's cleared template and one for the piece's missing player,
    // although both objects went through 31 frames.
    EXPECT_EQ(g.e().log().warnings().size(), 2u);
    EXPECT_EQ(g.at(3, 1), ActCell::Empty);
    EXPECT_EQ(logged(g, "Tbl YMEP"), 0) << "without a player link the piece cannot tell he rests";
}

// The relay between a right gun's frost beam and a wall further on.
ScenetextLevel relayLevel(const std::vector<std::string>& picture) {
    // The relay becomes entry 1 of the objects, after the gun, and the edge test moves both by
    // index. Both link the same frost template, so the beam is of one type on either side of the
    // relay.
    ScenetextLevel l = beamLevel(picture, "SamLazBPRABO", 0, 1, "WDLy4BPRaBo");
    l.objects.push_back({{"name", "Relay"},
                         {"position", {3, 1, -1}},
                         {"sprite", "relayDark"},
                         {"behaviours",
                          {{{"type", "WdLazMakPropyck"},
                            {"fields", {{"brd", "Hub"}, {"prflBPR", "seg"}, {"spr1", "relayLit"}, {"spr2", "relayDark"}}}}}}});
    return l;
}

// Gun at x 0, relay at 3, wall at 7: two beam cells feed the relay and three follow it. When dark
// the relay shows as R, when lit it carries the code of a right gun and so acts as a source for
// the cells beyond.
TEST(Relay, LightsPassesTheBeamOnAndGoesDarkWithItsFeed) {
    for (bool shuffled : {false, true}) {
        ScenetextGame g(relayLevel({"########", ">..R...#", "########"}));
        useOrder(g, shuffled);
        g.run(3);
        g.run(2);
        EXPECT_EQ(g.at(3, 1), ActCell::LaserRight) << shuffled;
        EXPECT_EQ(g.e().find("Relay")->sprite->sprite, "relayLit");
        g.run(4);
        EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{">==>===#"}));
        // Cut the feed: the relay goes dark and its beam collapses.
        g.hub().array2D.set(1, 1, ActCell::Box);
        // The box at x 1 removes the first piece, the one at x 2 loses its source, and with that
        // the relay loses its feed and its three pieces go too.
        g.run(6);
        EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{">B.R...#"}));
        EXPECT_EQ(g.e().find("Relay")->sprite->sprite, "relayDark");
        EXPECT_EQ(live(g), 0);
    }
}

TEST(Relay, AStoneInTheRelayedBeamKeepsItAwayUntilTheRelayLightsAgain) {
    ScenetextGame g(relayLevel({"########", ">..R...#", "########"}));
    g.run(12);
    g.hub().array2D.set(4, 1, ActCell::Stone);
    g.run(4);
    EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{">==>S..#"}));
    g.hub().array2D.set(4, 1, ActCell::Empty);
    g.run(4);
    // The relay makes its first segment when it lights, not while it stays lit. With no piece left
    // beyond it, nothing can grow into the freed cell.
    EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{">==>...#"})) << "lit, but makes nothing more";
    // Blocking x 2 for two frames cuts the feed and puts the relay out. Freeing the cell lets the
    // gun's beam grow back and light it again, and that brings a new segment.
    g.hub().array2D.set(2, 1, ActCell::Box);
    g.run(2);
    g.hub().array2D.set(2, 1, ActCell::Empty);
    g.run(8);
    EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{">==>===#"}));
}

TEST(RelayFault, LightingBesideAnOccupiedCellMakesNoSegmentThere) {
    for (bool shuffled : {false, true}) {
        // The stone stands directly beside the relay. The relay still lights, but the only living
        // pieces are the two that feed it.
        ScenetextGame g(relayLevel({"#####", ">..RS", "#####"}));
        useOrder(g, shuffled);
        g.run(10);
        EXPECT_EQ(g.picture(0, 1, 5, 1), (std::vector<std::string>{">==>S"})) << shuffled;
        EXPECT_EQ(live(g), 2);
    }
    // At the board's edge the cell beyond is no cell at all.
    ScenetextLevel edge = relayLevel({"####", ">..R", "####"});
    // Shifting the picture moves its board codes but not the objects, so gun and relay are moved
    // by hand: 0 becomes 47 and 3 becomes 50.
    edge.x0 = 47;
    edge.objects[0]["position"] = {47, 1, -1};
    edge.objects[1]["position"] = {50, 1, -1};
    ScenetextGame g(edge);
    g.run(10);
    EXPECT_EQ(g.at(50, 1), ActCell::LaserRight);
    EXPECT_EQ(live(g), 2);
}

}  // namespace
}  // namespace stonefall::testing
