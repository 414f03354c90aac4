// The heavy box and the cart: each rule of their chains (landing hit, last-life kill, hook,
// push cycle, the cart's wheels) shown on a small board, and one tour whose outcome does not
// depend on the order the objects run in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checkpoint/cart.hpp"
#include "checkpoint/heavy_box.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

CheckpointLevel level(Picture picture) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"falling"};
    l.hubFields = {{"stone", "stone"}, {"box2", "box2"}, {"telega", "telega"}};
    return l;
}

std::vector<std::string> plays(CheckpointGame& g) { return g.e().events().texts("anim.play"); }

int playsOf(CheckpointGame& g, const std::string& what) {
    auto p = plays(g);
    return int(std::count(p.begin(), p.end(), what));
}

struct Kind {
    const char* name;   // the template, which names the object
    char glyph;
    PlrCell code;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

const Kind kHeavyBox{"box2", 'B', PlrCell::HeavyBox};
const Kind kCart{"telega", 'T', PlrCell::Cart};

Picture withGlyph(Picture p, char glyph) {
    for (auto& row : p) std::replace(row.begin(), row.end(), 'K', glyph);
    return p;
}

class HeavyMovers : public ::testing::TestWithParam<Kind> {};

// After a fall of one cell onto the player: one life, the stone hit, and the mover stays above.
TEST_P(HeavyMovers, LandingOnThePlayerTakesALife) {
    const Kind& k = GetParam();
    CheckpointGame g(level(withGlyph({"###", "#K#", "#.#", "#@#", "###"}, k.glyph)));
    g.run(60);
    EXPECT_EQ(g.hub().life, 2);
    EXPECT_TRUE(g.hub().mig);
    EXPECT_EQ(playsOf(g, "Player plrHitStone"), 1);
    EXPECT_EQ(g.at(1, 1), PlrCell::Player);
    EXPECT_EQ(g.at(1, 2), k.code);
    EXPECT_FALSE(g.hub().dead);
}

// On the last life it crushes him: it moves into his cell and he dies under it.
TEST_P(HeavyMovers, LandingOnTheLastLifeKills) {
    const Kind& k = GetParam();
    CheckpointGame g(level(withGlyph({"###", "#K#", "#.#", "#@#", "###"}, k.glyph)));
    g.hub().life = 1;
    g.run(60);
    EXPECT_TRUE(g.hub().dead);
    EXPECT_FALSE(g.hub().almove);
    EXPECT_EQ(playsOf(g, "Player DieStone"), 1);
    EXPECT_EQ(g.at(1, 1), k.code);
    EXPECT_EQ(g.at(1, 2), PlrCell::Empty);
}

// Pushed right along a corridor, each push shows the next pose of the push cycle.
TEST_P(HeavyMovers, PushesWalkThroughTheCycle) {
    const Kind& k = GetParam();
    CheckpointGame g(level(withGlyph({"##########", "#@K......#", "##########"}, k.glyph)));
    g.run(1);
    std::vector<std::string> poses;
    for (int push = 0; push < 4; ++push) {
        g.hold("d");
        g.run(1);
        g.release("d");
        g.settle();
        g.run(2);
    }
    const std::vector<std::string> cycle = {"New State 19", "New State 20", "New State 21"};
    for (const auto& p : plays(g))
        if (p.rfind("Player ", 0) == 0 && std::count(cycle.begin(), cycle.end(), p.substr(7))) poses.push_back(p.substr(7));
    EXPECT_EQ(poses, (std::vector<std::string>{"New State 19", "New State 20", "New State 21", "New State 20"}));
    EXPECT_EQ(g.picture(0, 1, 10, 1)[0], std::string("#....@") + k.glyph + "..#");
    EXPECT_EQ(playsOf(g, std::string(k.name) + " ТележкаAnimationRight"), k.code == PlrCell::Cart ? 4 : 0)
        << "only the cart turns its wheels";
}

INSTANTIATE_TEST_SUITE_P(Kinds, HeavyMovers, ::testing::Values(kHeavyBox, kCart),
                         [](const auto& info) { return std::string(info.param.name); });

// Pushed left, the cart turns its wheels the other way.
TEST(Cart, PushedLeftTurnsItsWheelsLeft) {
    CheckpointGame g(level({"######", "#..T@#", "######"}));
    g.run(1);
    g.hold("a");
    g.run(1);
    g.release("a");
    g.settle();
    EXPECT_EQ(g.picture(0, 1, 6, 1)[0], "#.T@.#");
    EXPECT_EQ(playsOf(g, "telega ТележкаAnimationLeft"), 1);
    EXPECT_EQ(playsOf(g, "telega ТележкаAnimationRight"), 0);
}

// The hook pulls a heavy box one cell toward the player.
TEST(HeavyBox, TheHookPullsItTowardThePlayer) {
    CheckpointGame g(level({"#######", "#@..B.#", "#######"}));
    g.run(1);
    g.hub().cruck = true;
    g.hold("d");
    g.run(1);
    g.release("d");
    g.hub().cruck = false;
    g.run(30);
    EXPECT_EQ(g.picture(0, 1, 7, 1)[0], "#@.B..#");
}

// A cart carrying a heavy box is pushed along and back: the same board in every order.
class HeavyMoverOrders : public ::testing::TestWithParam<int> {};

TEST_P(HeavyMoverOrders, SameTourInAnyOrder) {
    CheckpointGame g(level({"########", "#..B...#", "#.@T...#", "########"}));
    if (GetParam() > 0) g.e().setFrameOrder(sf::FrameOrder::Shuffle, std::uint32_t(GetParam()));
    g.run(1);
    for (const char* key : {"d", "d", "a"}) {
        g.hold(key);
        g.run(1);
        g.release(key);
        for (int f = 0; f < 40; ++f) g.run(1);
    }
    g.settle();
    g.run(30);
    // Two pushes right carry the box along; then the player steps back left.
    EXPECT_EQ(g.picture(0, 1, 8, 2), (Picture{"#....B.#", "#..@.T.#"})) << "seed " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeavyMoverOrders, ::testing::Values(0, 1, 2, 3, 5, 8));

}  // namespace
