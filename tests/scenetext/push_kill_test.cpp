/*
 * Drives a small cell board through pushes, refused pushes and deaths, one frame at a time, and
 * checks the board codes, the player's parameter and the hub's flags afterwards. Each test builds
 * a level from a text picture plus one extra object, then holds keys or sets a swipe while the
 * fixture runs frames. The block asks pushStep for a direction whenever it rests, and the hazard
 * calls killPlayer when the player rests in its cell. Both meet the player only through the hub's
 * board, so a block must have run its start before a push can be tried.
 */
#include <gtest/gtest.h>

#include "support/param_names.hpp"

#include <string>
#include <vector>

#include "scenetext/kill.hpp"
#include "scenetext/push.hpp"
#include "shell/swipe.hpp"
#include "support/scenetext_fixture.hpp"

namespace stonefall::testing {
namespace {

// The cells a block may be pushed into. The rule holds a pointer to this set, so it has to outlive
// every call.
inline constexpr ActCodeSet kTestFree{ActCell::Empty, ActCell::Wind};

// A pushed object of the test alone: a box (walk push, four ways) or a stone (kick push,
// sideways), moving a whole cell at the hub's speed.
class TestPushBlock : public sf::BehaviourOf<TestPushBlock> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<Sw> sw;
    bool kick = false;
    // Counts pushes accepted, not cells reached: it grows before the slide begins.
    int pushes = 0;
    static void describe(sf::Describer<TestPushBlock>& d) {
        d.link("brd", &TestPushBlock::brd).link("sw", &TestPushBlock::sw).field("kick", &TestPushBlock::kick);
    }
    // The level picture shows the block's cell as empty, so the block enters its own code on the
    // board here.
    void start() override {
        pos = object().position();
        if (Act1LevManager* h = brd.get()) h->array2D.set(int(pos.x), int(pos.y), code());
    }
    void frame() override {
        Act1LevManager* h = brd.get();
        if (!h) return;
        // A new push is asked for only once the drawn object has caught up with pos, so one slide
        // can't be pushed again halfway.
        if (sf::sameSpot(object().position(), pos)) {
            PushRule rule;
            rule.right = rule.left = true;
            rule.up = rule.down = !kick;
            rule.code = code();
            rule.freeSet = &kTestFree;
            rule.kick = kick;
            // The cases only shift the target by one cell and count the push; this class doesn't
            // write the board after its start.
            switch (pushStep(*h, sw.get(), int(pos.x), int(pos.y), rule)) {
            case KeypadDir::Right: pos.x += 1; ++pushes; break;
            case KeypadDir::Left: pos.x -= 1; ++pushes; break;
            case KeypadDir::Up: pos.y += 1; ++pushes; break;
            case KeypadDir::Down: pos.y -= 1; ++pushes; break;
            default: break;
            }
        }
        // Runs in the same frame as an accepted push, so the slide starts at once.
        object().setPosition(sf::moveTowards(object().position(), pos, engine().deltaTime() * h->speed));
    }

private:
    ActCell code() const { return kick ? ActCell::Stone : ActCell::Box; }
    // The cell the block belongs to, which is ahead of the drawn position during a slide.
    sf::Vec3 pos;
};

// A hazard of the test alone: kills the player standing at rest in its cell.
class TestHazard : public sf::BehaviourOf<TestHazard> {
public:
    sf::Link<Act1LevManager> brd;
    sf::Link<sf::SceneObject> loseMenuUI;
    sf::Link<sf::SceneObject> causeUI;
    static void describe(sf::Describer<TestHazard>& d) {
        d.link("brd", &TestHazard::brd).link("loseMenuUI", &TestHazard::loseMenuUI).link("causeUI", &TestHazard::causeUI);
    }
    // The board shows the player in a cell as soon as he sets off for it, so the rest check keeps
    // him alive until he arrives. Nothing remembers the kill, so the call repeats on every frame
    // he stays.
    void frame() override {
        Act1LevManager* h = brd.get();
        const sf::Vec3 p = object().position();
        if (h && h->cellAt(int(p.x), int(p.y)) == ActCell::Player && h->playerAtRest())
            killPlayer(h, object(), loseMenuUI, causeUI, "player ubit");
    }
};

void registerTestTypes(sf::Registry& r) {
    r.add<TestPushBlock>("TestPushBlock");
    r.add<TestHazard>("TestHazard");
}

sf::Json block(float x, float y, bool kick) {
    return {{"name", "Block"},
            {"position", {x, y, -1}},
            {"behaviours", {{{"type", "TestPushBlock"}, {"fields", {{"brd", "Hub"}, {"sw", "Sw"}, {"kick", kick}}}}}}};
}

ScenetextLevel row(bool kick, const std::vector<std::string>& picture, float bx, float by) {
    ScenetextLevel level;
    level.picture = picture;
    level.registerExtra = registerTestTypes;
    level.objects.push_back(block(bx, by, kick));
    return level;
}

// The player has at least two open cells on each side, one for the block and one for it to move
// into. Pushed left, for example, the block goes from (1, 2) to (0, 2).
const std::vector<std::string> kCorridor = {
    "......#",
    "......#",
    "..@...#",
    "......#",
    "......#",
};

struct PushCase {
    const char* what;
    bool kick;
    const char* key;
    float bx, by;          // the block, next to the player at (2, 2)
    const char* first;     // the player's first-half parameter
    const char* second;
    // The hub flag that must be false while the second half of the move is due.
    bool Act1LevManager::*flag;
    int dx, dy;
    // The hub's k before the push; its parity picks the first-half parameter for vertical moves.
    int kBefore;
};

class Push : public ::testing::TestWithParam<PushCase> {};

TEST_P(Push, ObjectMakesTheFirstHalfAndTheHubTheSecond) {
    const PushCase& c = GetParam();
    ScenetextGame g(row(c.kick, kCorridor, c.bx, c.by));
    g.hub().k = c.kBefore;
    g.run(1);   // the block writes its code at its start
    const ActCell code = c.kick ? ActCell::Stone : ActCell::Box;
    const int bx = int(c.bx), by = int(c.by);
    g.hold(c.key);
    g.run(1);
    // Released after one frame so that exactly one push happens before everything settles.
    g.release(c.key);
    EXPECT_EQ(g.at(2, 2), ActCell::Empty) << c.what;
    EXPECT_EQ(g.at(bx, by), ActCell::Player);
    EXPECT_EQ(g.at(bx + c.dx, by + c.dy), code);
    EXPECT_FALSE(g.hub().*c.flag);
    // Each negation gives 0 or 1, so the sum says that exactly one of the three flags is down.
    EXPECT_EQ(!g.hub().fg + !g.hub().fgf + !g.hub().fgm, 1);
    EXPECT_EQ(g.trueParam(), c.first) << c.what;
    g.run(32);
    EXPECT_EQ(g.trueParam(), c.second) << c.what;
    g.settle();
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {float(bx), float(by), -2})) << c.what;
    EXPECT_TRUE(sf::sameSpot(g.game().obj("Block").position(), {float(bx + c.dx), float(by + c.dy), -1}));
    EXPECT_EQ(g.game().obj("Block").get<TestPushBlock>()->pushes, 1);
    // Only vertical pushes advance k: box up from 1 ends at 2, while box right from 0 stays at 0.
    EXPECT_EQ(g.hub().k, c.kBefore + (c.dy != 0 ? 1 : 0));
}

// An even k gives "top2" and an odd one "top1", and both go on to "topn". Stones have no vertical
// cases because the block's rule allows those only without a kick.
INSTANTIATE_TEST_SUITE_P(
    Pushes, Push,
    ::testing::Values(PushCase{"box right", false, "d", 3, 2, "right1", "right2", &Act1LevManager::fg, 1, 0, 0},
                      PushCase{"box left", false, "a", 1, 2, "left1", "left2", &Act1LevManager::fg, -1, 0, 0},
                      PushCase{"box up, k even", false, "w", 2, 3, "top2", "topn", &Act1LevManager::fg, 0, 1, 0},
                      PushCase{"box up, k odd", false, "w", 2, 3, "top1", "topn", &Act1LevManager::fg, 0, 1, 1},
                      PushCase{"box down", false, "s", 2, 1, "bot2", "botn", &Act1LevManager::fg, 0, -1, 2},
                      PushCase{"stone kicked right", true, "d", 3, 2, "kr1", "kr2", &Act1LevManager::fgm, 1, 0, 0},
                      PushCase{"stone kicked left", true, "a", 1, 2, "kl1", "kl2", &Act1LevManager::fgm, -1, 0, 0}), test_support::CaseName());

TEST(PushRules, RefusedWhenBlockedOrNotReady) {
    // A wall beyond the block, the player not behind it, input off, or a move under way.
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        float bx;
        void (*prepare)(ScenetextGame&);
    };
    const std::vector<Case> cases = {
        {"wall beyond", {"#####", "#.@.x", "#####"}, 3, nullptr},
        {"not adjacent", {"######", "#.@...", "######"}, 4, nullptr},
        {"no almove", {"######", "#.@...", "######"}, 3, [](ScenetextGame& g) { g.hub().almove = false; }},
        {"a second half due", {"######", "#.@...", "######"}, 3, [](ScenetextGame& g) { g.hub().fgf = false; }},
    };
    for (const Case& c : cases) {
        ScenetextGame g(row(false, c.picture, c.bx, 1));
        g.run(1);
        // Applied after the first frame, once the block is on the board, so only the push itself
        // is affected.
        if (c.prepare) c.prepare(g);
        g.hold("d");
        // Kept short because in the "not adjacent" case the held key walks the player towards
        // column 3, where he would be next to the block.
        g.run(3);
        EXPECT_EQ(g.game().obj("Block").get<TestPushBlock>()->pushes, 0) << c.what;
        EXPECT_EQ(g.at(int(c.bx), 1), ActCell::Box) << c.what;
    }
}

TEST(PushRules, SwipeCountsAsTheKeyAndHeldInputPushesAgain) {
    ScenetextGame g(row(false, {"########", "#.@....#", "########"}, 3, 1));
    g.run(1);
    // Set once and never renewed, yet it must last for three pushes: the box goes from column 3 to
    // 6, where the wall at 7 stops it and leaves the player at 5.
    g.e().find("Sw")->get<Sw>()->dir = KeypadDir::Right;
    g.run(200);
    EXPECT_EQ(g.game().obj("Block").get<TestPushBlock>()->pushes, 3);
    EXPECT_EQ(g.picture(0, 1, 8, 1), (std::vector<std::string>{"#....@B#"}));
}

// The hazard leaves the board alone, so its cell at (2, 1) stays open for the player to walk into
// from (1, 1).
ScenetextLevel hazardLevel() {
    ScenetextLevel level;
    level.picture = {"#####", "#@..#", "#####"};
    level.registerExtra = registerTestTypes;
    level.objects.push_back({{"name", "Hazard"},
                             {"position", {2, 1, -1}},
                             {"behaviours",
                              {{{"type", "TestHazard"},
                                {"fields", {{"brd", "Hub"}, {"loseMenuUI", "LosePanel"}, {"causeUI", "CauseUI"}}}}}}});
    return level;
}

TEST(Kill, ShowsBothPanelsStopsInputAndIsFinal) {
    ScenetextGame g(hazardLevel());
    g.hold("d");
    g.run(1);
    g.release("d");
    g.settle();
    g.run(1);
    EXPECT_TRUE(g.e().find("LosePanel")->activeSelf());
    EXPECT_TRUE(g.e().find("CauseUI")->activeSelf());
    EXPECT_FALSE(g.hub().almove);
    EXPECT_TRUE(g.hub().dead);
    // Nothing gives input back to a dead player, and the hazard's line is written again on
    // every frame it finds him: one for each of the frames it has run so far since he stopped.
    g.hub().enableInput();
    EXPECT_FALSE(g.hub().almove);
    auto ubits = [&g] {
        int n = 0;
        for (const auto& l : g.e().log().lines()) n += l == "player ubit";
        return n;
    };
    // Taken as a baseline because the number of frames spent settling isn't fixed here; the next
    // 30 frames must add exactly 30 lines.
    const int before = ubits();
    EXPECT_GE(before, 1);
    g.run(30);
    EXPECT_EQ(ubits(), before + 30);
    g.hold("d");
    g.run(10);
    // The key is held again, but the player's position must stay in the hazard's column.
    EXPECT_FLOAT_EQ(g.hub().pospl.x, 2);
}

TEST(Kill, AMoveUnderWayStillEnds) {
    ScenetextGame g(hazardLevel());
    g.hold("d");
    g.run(1);
    g.release("d");
    // Called one frame into the walk, with empty links and no log text, so the death lands between
    // the two cells.
    killPlayer(&g.hub(), g.game().obj("Hazard"), {}, {}, nullptr);
    EXPECT_EQ(g.e().log().warnings().size(), 2u);   // no lose panel, no cause panel
    g.settle();
    EXPECT_TRUE(sf::sameSpot(g.player().position(), {2, 1, -2}));
    // He is already dead, so the same empty links must add no further warnings.
    killPlayer(&g.hub(), g.game().obj("Hazard"), {}, {}, nullptr);
    EXPECT_EQ(g.e().log().warnings().size(), 2u);
}

}  // namespace
}  // namespace stonefall::testing
