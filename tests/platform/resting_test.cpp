// Resting behaviours: a per-frame step that found nothing to do may rest on a board cell's
// stamp; the engine then passes it over until a write near that cell, or until something else
// that may change it wakes it.
#include <optional>

#include "platform/grid.hpp"
#include "tests/platform/probe.hpp"

namespace platform_test {
namespace {

using Board = sf::Grid<int, 8, 8, -1>;

// Which cells' stamps a write at (3, 3) moves on: one column either side, one row below, two above.
TEST(GridStamps, AWriteThatChangesACellMovesOnTheStampsOfTheCellsThatReadIt) {
    Board b;
    auto snapshot = [&] {
        std::vector<sf::CellStamp> s;
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) s.push_back(*b.stamp(x, y));
        return s;
    };
    const auto before = snapshot();
    b.set(3, 3, 0);   // the value it holds: no change
    EXPECT_EQ(snapshot(), before);
    b.set(3, 3, 7);
    const auto after = snapshot();
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            const bool near = x >= 2 && x <= 4 && y >= 2 && y <= 5;
            EXPECT_EQ(after[std::size_t(x * 8 + y)] != before[std::size_t(x * 8 + y)], near) << x << "," << y;
        }
    // At the border the reach is cut, and outside nothing is watched.
    b.set(0, 7, 1);
    EXPECT_EQ(b.stamp(-1, 7), nullptr);
    EXPECT_EQ(b.stamp(0, 8), nullptr);
    // Filling or assigning the board changes every cell.
    const auto mid = snapshot();
    Board other;
    b = other;
    const auto assigned = snapshot();
    for (std::size_t i = 0; i < mid.size(); ++i) EXPECT_NE(assigned[i], mid[i]);
    EXPECT_TRUE(b == other) << "boards compare by their cells";
    b.fill(2);
    EXPECT_NE(snapshot(), assigned);
}

class RestingTest : public EngineTest {
protected:
    RestingTest() {
        g.content.addGraph(sf::parseGraph(json(R"({"name": "g", "start": "idle", "states": ["idle", "walk"]})"), "g.json"));
        g.load(json(R"({"objects": [{"name": "W", "behaviours": [{"type": "Probe"}]},
                                    {"name": "A", "animator": "g", "behaviours": [{"type": "Probe"}]}]})"));
        // A rests on cell (3, 3) after every step it takes; W writes what the test asks.
        hook() = [this](Probe& p, std::string_view step) {
            if (step != "frame") return;
            if (p.object().name == "A") p.restUntilChanged(board.stamp(3, 3));
            if (p.object().name == "W" && write) {
                board.set(write->first, write->second, ++value);
                write.reset();
            }
        };
        frame();
        frame();
    }
    int count(const std::string& line) { return int(std::count(trace().begin(), trace().end(), line)); }

    Board board;
    std::optional<std::pair<int, int>> write;
    int value = 0;
};

TEST_F(RestingTest, ARestingStepIsPassedOverUntilACellNearItChangesAndThenRunsInThatFrame) {
    EXPECT_TRUE(probe("A").resting());
    frame();
    EXPECT_EQ(count("frame A"), 0);
    EXPECT_EQ(count("frame W"), 1);
    write = {{6, 3}};   // out of reach
    frame();
    EXPECT_EQ(count("frame A"), 0);
    write = {{3, 1}};   // two rows below: read by it
    frame();
    EXPECT_EQ(count("frame A"), 1) << "W writes before A's turn: A runs in the same frame";
    frame();
    EXPECT_EQ(count("frame A"), 0) << "and rests again";
}

TEST_F(RestingTest, WakeOperationsAnimatorStatesSwitchingAndNewObjectsEachWakeIt) {
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"wake", [this] { probe("A").wake(); }},
        {"object wake", [this] { g.obj("A").wake(); }},
        {"operation", [this] { e().callOperation(g.obj("A"), "", "Ping", ""); }},
        {"animator state", [this] { g.obj("A").animator->play("walk"); }},
        {"switched off and on",
         [this] {
             g.obj("A").setActive(false);
             g.obj("A").setActive(true);
         }},
        {"a new object", [this] { e().createObject("N"); }},
        {"rest disallowed", [this] { e().setRestAllowed(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e().setRestAllowed(true);
        frame();
        frame();
        ASSERT_TRUE(probe("A").resting());
        c.act();
        if (std::string_view(c.what) == "animator state") frame();   // the state is entered after the steps
        frame();
        EXPECT_EQ(count("frame A"), 1);
    }
    frame();
    EXPECT_EQ(count("frame A"), 1) << "with rest disallowed every step runs";
}

TEST_F(RestingTest, NoStampNoRestAndOnlyFromItsOwnStep) {
    hook() = [this](Probe& p, std::string_view step) {
        if (step == "frame" && p.object().name == "A") p.restUntilChanged(board.stamp(9, 9));
        if (step == "late" && p.object().name == "W") p.restUntilChanged(board.stamp(0, 0));
    };
    probe("A").wake();
    frame();
    frame();
    EXPECT_EQ(count("frame A"), 1);
    EXPECT_FALSE(probe("W").resting());
    EXPECT_EQ(count("frame W"), 1);
}

}  // namespace
}  // namespace platform_test
