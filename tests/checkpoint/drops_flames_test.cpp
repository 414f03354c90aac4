// Drops and flame jets: the spawner's release rhythm, the drop's fall, splash and burn, the
// jet's sweep over its three cells, and the burn's end that every one of them watches.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checkpoint/drops.hpp"
#include "checkpoint/flames.hpp"
#include "support/checkpoint_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

using Picture = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kFrameSlack = 3 * kDt;   // a rule reads the board one frame late, float glides

CheckpointLevel level(Picture picture, sf::Json objects = sf::Json::array()) {
    CheckpointLevel l;
    l.picture = std::move(picture);
    l.include = {"drops_flames"};
    l.objects = std::move(objects);
    l.legend['d'] = "77";   // for pictures only: drops are never in a level text
    return l;
}

sf::Json spawnerAt(const std::string& name, int x, int y, const sf::Json& drop = "drop") {
    sf::Json fields = {{"brd", "Player"}, {"drop", drop}};
    return {{"name", name},
            {"position", {x, y, 0}},
            {"behaviours", sf::Json::array({{{"type", "dropmanager"}, {"fields", fields}}})}};
}

sf::Json flameAt(const std::string& name, int x, int y, bool rightToLeft, const std::string& panel = "LosePanel",
                 bool animated = true) {
    sf::Json fields = {{"brd", "Player"}, {"losepanel", panel}, {"RighttoLeft", rightToLeft}};
    sf::Json o = {{"name", name},
                  {"position", {x, y, 0}},
                  {"behaviours", sf::Json::array({{{"type", "FlameScript"}, {"fields", fields}}})}};
    if (animated) o["animator"] = "flame";
    return o;
}

sf::Json panel(const std::string& name) { return {{"name", name}, {"active", false}, {"ui", true}}; }

std::vector<DropScript*> drops(CheckpointGame& g) {
    std::vector<DropScript*> out;
    for (const auto& o : g.e().objects())
        if (auto* d = o->get<DropScript>(); d && !o->removalPending()) out.push_back(d);
    return out;
}

int warningsWith(CheckpointGame& g, const std::string& part) {
    const auto& w = g.e().log().warnings();
    return int(std::count_if(w.begin(), w.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; }));
}

bool shown(CheckpointGame& g, const std::string& p) { return g.e().events().has("panel", "show " + p); }

std::string playerState(CheckpointGame& g) { return g.hub().anim->currentStateName(); }

int dropCodes(CheckpointGame& g) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += g.at(x, y) == PlrCell::Drop;
    return n;
}

// ---- the spawner and the fall --------------------------------------------------------------------

// A closed shaft under a spawner, its floor a wall.
const Picture kShaft = {
    "#######",
    "###.###",   // y = 7: the spawn cell
    "###.###",
    "###.###",
    "###.###",
    "###.###",
    "###.###",
    "#@#.###",   // y = 1: the lowest cell of the shaft
    "#######",
};

struct DropLife {
    float made = -1, splashed = -1, gone = -1;
};

// Runs the shaft for `seconds`; checks every frame that each falling drop's cell holds its code
// and no other cell does, and returns each drop's times.
std::vector<DropLife> runShaft(sf::FrameOrder order, std::uint32_t seed, float seconds) {
    CheckpointGame g(level(kShaft, sf::Json::array({spawnerAt("Spawner", 3, 7)})));
    g.e().setFrameOrder(order, seed);
    std::map<sf::ObjectId, DropLife> life;
    std::set<sf::ObjectId> alive;
    const int frames = int(seconds / kDt);
    for (int f = 0; f < frames; ++f) {
        g.run(1, kDt);
        const float now = g.e().time();
        std::set<sf::ObjectId> seen;
        int falling = 0;
        for (DropScript* d : drops(g)) {
            const sf::ObjectId id = d->object().id();
            seen.insert(id);
            if (!life.count(id)) life[id].made = now;
            if (!d->f && life[id].splashed < 0) life[id].splashed = now;
            if (!d->started()) continue;
            if (d->f) {
                ++falling;
                EXPECT_EQ(g.at(int(d->pos.x), int(d->pos.y)), PlrCell::Drop) << "at " << now << " s";
            }
            EXPECT_EQ(int(d->pos.x), 3);
        }
        for (sf::ObjectId id : alive)
            if (!seen.count(id)) life[id].gone = now;
        alive = seen;
        EXPECT_EQ(dropCodes(g), falling) << "at " << now << " s";
        EXPECT_LE(int(seen.size()), 3) << "at " << now << " s";
    }
    std::vector<DropLife> out;
    for (auto& [id, l] : life) out.push_back(l);
    return out;
}

TEST(DropSpawner, ReleasesEachDropWhenTheLastHasFallenFourCells) {
    struct Run {
        const char* name;
        sf::FrameOrder order;
        std::uint32_t seed;
    };
    for (const Run& run : {Run{"creation order", sf::FrameOrder::Creation, 1}, Run{"shuffled", sf::FrameOrder::Shuffle, 7},
                           Run{"shuffled again", sf::FrameOrder::Shuffle, 23}}) {
        SCOPED_TRACE(run.name);
        const std::vector<DropLife> lives = runShaft(run.order, run.seed, 11.5f);
        // A drop starts its first fall as it appears, and the next one comes as it starts its
        // fourth: three cells' glides at 2 cells per second apart, and a frame for each start.
        ASSERT_EQ(lives.size(), 8u);
        EXPECT_LE(lives[0].made, 2 * kDt);
        for (std::size_t i = 1; i < lives.size(); ++i) {
            EXPECT_NEAR(lives[i].made - lives[i - 1].made, 1.5f + 1.5f * kDt, kFrameSlack) << "drop " << i;
        }
        for (std::size_t i = 0; i < lives.size() && lives[i].made < 8.0f; ++i) {
            SCOPED_TRACE("drop " + std::to_string(i));
            // Six cells down to the floor at 2 cells per second, then its splash, then it is gone.
            EXPECT_NEAR(lives[i].splashed - lives[i].made, 3.0f, kFrameSlack);
            ASSERT_GT(lives[i].gone, 0);
            EXPECT_NEAR(lives[i].gone - lives[i].splashed, 0.33f, kFrameSlack);
        }
    }
}

TEST(Drop, GlidesTwoCellsPerSecondAndSplashesOnlyOnAWall) {
    CheckpointGame g(level(
        {
            "#####",
            "#...#",   // y = 3: the spawn cell
            "#.:.#",   // soil, with no soil object: the drop hangs over it
            "#@..#",
            "#####",
        },
        sf::Json::array({spawnerAt("Spawner", 2, 3)})));
    g.run(90, kDt);
    ASSERT_EQ(drops(g).size(), 1u);
    DropScript& d = *drops(g)[0];
    EXPECT_TRUE(d.f);
    EXPECT_EQ(g.at(2, 3), PlrCell::Drop);
    EXPECT_EQ(g.at(2, 2), PlrCell::Soil);

    // The cell below clears: the drop falls on, half a cell in a quarter second.
    g.hub().array2D.set(2, 2, PlrCell::Empty);
    g.run(2, kDt);
    EXPECT_EQ(g.picture(2, 1, 1, 3), (Picture{".", "d", "."}));
    const float y0 = d.object().position().y;
    g.run(15, kDt);
    EXPECT_NEAR(y0 - d.object().position().y, 0.5f, 0.04f);
    g.run(30, kDt);
    EXPECT_EQ(g.picture(2, 1, 1, 3), (Picture{".", ".", "d"}));
    EXPECT_TRUE(d.f);
    g.run(30, kDt);
    // On the floor: the splash empties its cell at once.
    EXPECT_FALSE(d.f);
    EXPECT_EQ(g.at(2, 1), PlrCell::Empty);
    EXPECT_EQ(d.object().animator->currentStateName(), "DestroyAnim");
}

TEST(Drop, FallsThroughThePlayersCellLeavingHisCode) {
    CheckpointGame g(level(
        {
            "#####",
            "#...#",   // y = 4: the spawn cell
            "#.@.#",   // the player stands over empty cells
            "#...#",
            "#...#",
            "#####",
        },
        sf::Json::array({spawnerAt("Spawner", 2, 4)})));
    bool dropBelow = false, dropAtFloor = false;
    for (int f = 0; f < 110; ++f) {
        g.run(1, kDt);
        ASSERT_EQ(g.at(2, 3), PlrCell::Player) << "frame " << f;
        dropBelow = dropBelow || g.at(2, 2) == PlrCell::Drop;
        dropAtFloor = dropAtFloor || g.at(2, 1) == PlrCell::Drop;
    }
    EXPECT_TRUE(dropBelow);
    EXPECT_TRUE(dropAtFloor);
    // Struck once on the way through; the drops after it found him blinking.
    EXPECT_EQ(g.hub().life, 2);
}

TEST(DropSpawner, WaitsWhileThePlayerStandsInTheSpawnCell) {
    CheckpointGame g(level(
        {
            "#####",
            "#.@.#",   // y = 2: the spawn cell, with the player in it
            "#...#",
            "#####",
        },
        sf::Json::array({spawnerAt("Spawner", 2, 2)})));
    g.run(60, kDt);
    EXPECT_TRUE(drops(g).empty());
    EXPECT_EQ(g.at(2, 2), PlrCell::Player);
    EXPECT_EQ(g.hub().life, 3);

    g.hold("d");
    g.run(1, kDt);
    g.release("d");
    g.settle();
    g.run(2, kDt);
    ASSERT_EQ(drops(g).size(), 1u);
    EXPECT_EQ(g.picture(1, 1, 3, 2), (Picture{"..@", ".d."}));
    EXPECT_EQ(g.hub().life, 3);
}

// ---- the burn ----------------------------------------------------------------------------------

TEST(Drop, BurnsThePlayerBelowAndSparesHimWhileHeBlinks) {
    CheckpointGame g(level(
        {
            "#####",
            "#...#",   // y = 3: the spawn cell
            "#...#",
            "#.@.#",
            "#####",
        },
        sf::Json::array({spawnerAt("Spawner", 2, 3)})));
    float struckAt = -1;
    bool inputBack = false;
    int entered = 0;   // drops that have fallen into the player's cell
    std::set<sf::ObjectId> inPlayersCell;
    while (g.e().time() < 5.0f) {
        g.run(1, kDt);
        ASSERT_EQ(g.at(2, 1), PlrCell::Player);
        for (DropScript* d : drops(g))
            if (int(d->pos.y) == 1 && inPlayersCell.insert(d->object().id()).second) ++entered;
        if (struckAt < 0 && g.hub().life == 2) {
            struckAt = g.e().time();
            // The strike: a burn, the blink, and no input until the burn is over.
            EXPECT_TRUE(g.hub().mig);
            EXPECT_FALSE(g.hub().almove);
            EXPECT_EQ(entered, 1);
            g.run(1, kDt);
            EXPECT_EQ(playerState(g), "HimOzog");
        }
        if (struckAt > 0 && !inputBack && g.hub().almove) {
            inputBack = true;
            EXPECT_NEAR(g.e().time() - struckAt, 1.0f, kFrameSlack);
        }
        // The drops after it reach him every half second; while he blinks they spare him.
        if (struckAt > 0 && g.e().time() - struckAt < 1.9f) {
            EXPECT_EQ(g.hub().life, 2);
        }
    }
    EXPECT_NEAR(struckAt, 0.5f, 2 * kFrameSlack);
    EXPECT_TRUE(inputBack);
    EXPECT_GE(entered, 3);
    EXPECT_FALSE(g.hub().dead);
}

// On the last life the death waits for the end of the burn, and every drop and jet of the
// level, whichever struck, then shows its own panel.
TEST(Drop, TheLastLifeDiesWhenTheBurnEnds) {
    for (KeypadDir r : {KeypadDir::None, KeypadDir::Left}) {
        SCOPED_TRACE(r == KeypadDir::Left ? "after a step left" : "before any step");
        CheckpointGame g(level(
            {
                "#######",
                "#.....#",   // y = 3: the spawn cell at (2, 3)
                "#.....#",
                "#.@...#",   // a jet at (5, 1) that never reaches the player
                "#######",
            },
            sf::Json::array({spawnerAt("Spawner", 2, 3), flameAt("Flame", 5, 1, true, "FlamePanel"), panel("FlamePanel")})));
        g.hub().life = 1;
        g.hub().r = r;
        float struckAt = -1;
        while (!g.hub().dead && g.e().time() < 3.0f) {
            g.run(1, kDt);
            if (struckAt < 0 && g.hub().life == 0) struckAt = g.e().time();
            if (struckAt > 0 && !g.hub().dead) {
                EXPECT_FALSE(g.hub().almove);
                EXPECT_FALSE(shown(g, "LosePanel"));
            }
        }
        ASSERT_TRUE(g.hub().dead);
        EXPECT_GE(g.e().time() - struckAt, 1.0f - 1e-3f);
        EXPECT_TRUE(shown(g, "LosePanel"));
        EXPECT_TRUE(shown(g, "FlamePanel"));
        g.run(1, kDt);
        EXPECT_EQ(playerState(g), r == KeypadDir::Left ? "DieEnemyLeft" : "DieEnemyRight");
        // Dead for good: drops go on falling onto him, input never comes back.
        for (int f = 0; f < 300; ++f) {
            g.run(1, kDt);
            ASSERT_FALSE(g.hub().almove);
        }
        EXPECT_EQ(g.hub().life, 0);
        EXPECT_EQ(g.at(2, 1), PlrCell::Player);
    }
}

// ---- the flame jet ------------------------------------------------------------------------------

// Which phases burn the player, by where he stands: "f1", "f2", "f3" in that order.
struct SweepCase {
    bool rightToLeft;
    int dx;            // the player's cell, from the jet's own
    const char* burns; // one letter per phase
};

const SweepCase kSweep[] = {
    {true, +1, "YYN"},    // the first cell of a right-to-left jet is its right one
    {true, 0, "NYY"},
    {true, -1, "NNY"},
    {false, -1, "YYN"},   // left to right: the left cell comes first
    {false, 0, "NYY"},
    {false, +1, "NNY"},
};

// A room with the jet at (3, 1) and the player `dx` cells from it.
CheckpointLevel jetRoom(bool rightToLeft, int dx, bool animated = true) {
    Picture p = {"#######", "#.....#", "#######"};
    p[1][std::size_t(3 + dx)] = '@';
    return level(p, sf::Json::array({flameAt("Flame", 3, 1, rightToLeft, "LosePanel", animated)}));
}

TEST(FlameJet, BurnsEachCellInItsPhases) {
    for (const SweepCase& c : kSweep) {
        for (int phase = 0; phase < 3; ++phase) {
            const std::string name = "f" + std::to_string(phase + 1);
            SCOPED_TRACE(std::string(c.rightToLeft ? "right to left" : "left to right") + ", player at " +
                         std::to_string(c.dx) + ", " + name);
            CheckpointGame g(jetRoom(c.rightToLeft, c.dx));
            g.game().obj("Flame").animator->play(name);
            g.run(2, kDt);   // the phase begins, then the jet looks
            const bool burnt = c.burns[phase] == 'Y';
            EXPECT_EQ(g.hub().life, burnt ? 2 : 3);
            EXPECT_EQ(g.hub().mig, burnt);
            EXPECT_EQ(g.hub().almove, !burnt);
            if (burnt) {
                g.run(1, kDt);
                EXPECT_EQ(playerState(g), "Ozog");
            }
            // The jet writes nothing.
            std::string row = "...";
            row[std::size_t(1 + c.dx)] = '@';
            EXPECT_EQ(g.picture(2, 1, 3, 1), Picture{row});
        }
    }
}

// Its own animation, left to run: the jet is quiet for a second, then each cell catches in turn.
TEST(FlameJet, TheFirstBurnComesWithThePhaseThatReachesThePlayer) {
    const struct {
        int dx;
        const char* phase;
    } kCases[] = {{+1, "f1"}, {0, "f2"}, {-1, "f3"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.phase);
        CheckpointGame g(jetRoom(true, c.dx));
        while (g.hub().life == 3 && g.e().time() < 3.0f) g.run(1, kDt);
        ASSERT_EQ(g.hub().life, 2);
        EXPECT_EQ(g.game().obj("Flame").animator->currentStateName(), c.phase);
        EXPECT_GE(g.e().time(), 1.0f);
    }
}

TEST(FlameJet, SparesABlinkingPlayer) {
    CheckpointGame g(jetRoom(true, 0));
    g.run(1, kDt);
    g.hub().mig = true;
    g.hub().pressedSpaceTime = g.e().time();
    g.game().obj("Flame").animator->play("f2");
    g.run(30, kDt);
    EXPECT_EQ(g.hub().life, 3);
    EXPECT_TRUE(g.hub().almove);
}

// ---- the border and missing scene data -----------------------------------------------------------

TEST(DropsAndFlames, AtTheBorderNothingIsWrittenOffTheBoard) {
    // A spawner in the top row works, one above the board releases nothing, and jets whose
    // sweep runs past the sides burn only in their cells on the board.
    Picture p(32, std::string(32, '.'));
    p[31 - 5][1] = '@';    // (1, 5): the last cell of the left jet
    p[31 - 28][20] = '#';  // the floor under the top spawner's drops
    CheckpointGame g(level(p, sf::Json::array({spawnerAt("Top", 20, 31), spawnerAt("Above", 9, 32),
                                               flameAt("Left", 0, 5, false), flameAt("Right", 31, 5, true)})));
    for (int f = 0; f < 280; ++f) {
        g.run(1, kDt);
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                if (x != 20) {
                    ASSERT_NE(g.at(x, y), PlrCell::Drop) << x << "," << y;
                }
    }
    EXPECT_EQ(warningsWith(g, "\"Above\" stands outside the board"), 1);
    EXPECT_TRUE(g.e().events().has("anim.play", "drop DestroyAnim"));
    EXPECT_EQ(g.hub().life, 2);   // the left jet's "f3"
    EXPECT_EQ(g.at(1, 5), PlrCell::Player);
}

TEST(DropsAndFlames, MissingSceneDataSkipsWithOneWarning) {
    // A spawner without its template or hub, and a jet without its animator or hub.
    {
        CheckpointGame g(level(kShaft, sf::Json::array({spawnerAt("Spawner", 3, 7, nullptr)})));
        g.run(120, kDt);
        EXPECT_TRUE(drops(g).empty());
        EXPECT_EQ(warningsWith(g, "has no drop template"), 1);
    }
    {
        sf::Json s = spawnerAt("Spawner", 3, 7);
        s["behaviours"][0]["fields"]["brd"] = nullptr;
        CheckpointGame g(level(kShaft, sf::Json::array({s})));
        g.run(120, kDt);
        EXPECT_TRUE(drops(g).empty());
        EXPECT_EQ(warningsWith(g, "has no hub link"), 1);
    }
    {
        CheckpointGame g(jetRoom(true, 0, false));
        g.run(180, kDt);
        EXPECT_EQ(g.hub().life, 3);
        EXPECT_EQ(warningsWith(g, "has no animator; it never burns"), 1);
    }
    {
        sf::Json f = flameAt("Flame", 3, 1, true);
        f["behaviours"][0]["fields"]["brd"] = nullptr;
        CheckpointGame g(level({"#######", "#..@..#", "#######"}, sf::Json::array({f})));
        g.run(180, kDt);
        EXPECT_EQ(g.hub().life, 3);
        EXPECT_EQ(warningsWith(g, "has no hub link"), 1);
    }
}

TEST(Drop, WithoutAnAnimatorGoesAtOnceWhenItSplashes) {
    CheckpointLevel l = level(kShaft, sf::Json::array({spawnerAt("Spawner", 3, 7, "plainDrop")}));
    l.templates = sf::Json::array(
        {{{"name", "plainDrop"},
          {"sprite", "drop"},
          {"behaviours", sf::Json::array({{{"type", "DropScript"}, {"fields", {{"brd", "Player"}, {"losepanel", "LosePanel"}}}}})}}});
    CheckpointGame g(l);
    std::set<sf::ObjectId> seen;
    while (g.e().time() < 3.5f) {
        g.run(1, kDt);
        for (DropScript* d : drops(g)) {
            seen.insert(d->object().id());
            EXPECT_TRUE(d->f);   // never seen splashed: it goes in the frame it lands
        }
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(drops(g).size(), 2u);
    EXPECT_EQ(g.at(3, 1), PlrCell::Empty);
    EXPECT_GE(warningsWith(g, "has no animator; it goes at once"), 1);
}

}  // namespace
