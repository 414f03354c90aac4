// Every scene of the default game, played for a long while by a random thumb (keys, swipes,
// Escape, the scene's buttons) in creation and in shuffled frame order. Each frame holds: at most
// one player code on a board while he lives (exactly one on checkpoint boards, outside the hit
// blink), no object made during play off its board, the object count and the log bounded, no
// warning about broken scene data, and no soft-lock: a living player who lost input gets it
// back, or the level ends.
//
// STONEFALL_SOAK_FRAMES (default 1500) and STONEFALL_SOAK_SEEDS (default 1: seed 1 only) choose
// the length; scripts/soak.sh runs the long version under the sanitizers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

#include "app/terminal_view.hpp"
#include "checkpoint/hub.hpp"
#include "platform/dump.hpp"
#include "shell/level_exit.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    return std::max(1, std::atoi(v));
}

class RandomThumb : public sf::InputSource {
public:
    explicit RandomThumb(std::uint32_t seed, sf::Engine& e) : rng_(seed), engine_(e) {}
    void feed(int, sf::Input& in) override {
        std::uniform_int_distribution<int> d(0, 99);
        static const char* const keys[] = {"w", "a", "s", "d"};
        for (const char* k : keys) {
            int roll = d(rng_);
            if (roll < 4) in.keyPress(k);
            else if (roll < 12) in.keyRelease(k);
        }
        if (d(rng_) == 0) {
            in.keyPress("escape");
            in.keyRelease("escape");
        }
        // A swipe: down, a few moves one way, up.
        if (swipe_ == 0 && d(rng_) < 3) {
            std::uniform_int_distribution<int> px(0, 1079), py(0, 1919), step(-120, 120);
            x_ = float(px(rng_));
            y_ = float(py(rng_));
            dx_ = float(step(rng_));
            dy_ = float(step(rng_));
            swipe_ = 1;
            in.touchEvent(0, sf::TouchPhase::Began, x_, y_);
        } else if (swipe_ > 0 && swipe_ < 4) {
            ++swipe_;
            x_ += dx_;
            y_ += dy_;
            in.touchEvent(0, sf::TouchPhase::Moved, x_, y_);
        } else if (swipe_ == 4) {
            swipe_ = 0;
            in.touchEvent(0, sf::TouchPhase::Ended, x_, y_);
        }
        if (d(rng_) < 2) {
            auto buttons = visibleButtons(engine_);
            if (!buttons.empty()) in.pressButton(buttons[std::size_t(d(rng_)) % buttons.size()]->name);
        }
    }

private:
    std::mt19937 rng_;
    sf::Engine& engine_;
    int swipe_ = 0;
    float x_ = 0, y_ = 0, dx_ = 0, dy_ = 0;
};

// A board of any engine, read through its reported field: its size and its player codes.
struct BoardView {
    int width = 0, height = 0, players = 0;
};

BoardView readBoard(const sf::Json& rows) {
    BoardView b;
    b.height = int(rows.size());
    for (const auto& row : rows) {
        std::istringstream in(row.get<std::string>());
        int w = 0;
        for (std::string code; in >> code; ++w) b.players += code == "3";
        b.width = std::max(b.width, w);
    }
    return b;
}

// A hub of any engine, found by its board field; held weakly, as a hub may go with its object.
struct Hub {
    std::weak_ptr<sf::SceneObject> object;
    std::size_t index;
    const sf::FieldInfo* board;
    const sf::FieldInfo* dead;     // may be null
    const sf::FieldInfo* almove;   // may be null
    const sf::Behaviour* get() const {
        auto o = object.lock();
        return o && !o->removalPending() ? o->behaviours()[index].get() : nullptr;
    }
};

std::vector<Hub> hubsOf(sf::Engine& e) {
    std::vector<Hub> out;
    for (const auto& o : e.objects())
        for (std::size_t i = 0; i < o->behaviours().size(); ++i) {
            const sf::TypeInfo* t = o->behaviours()[i]->typeInfo();
            if (!t) continue;
            if (const sf::FieldInfo* board = t->field("array2D"))
                out.push_back({o, i, board, t->field("dead"), t->field("almove")});
        }
    return out;
}

bool flag(const sf::Behaviour& b, const sf::FieldInfo* f) { return f && f->get(b).get<bool>(); }

// A level exit that fired ends the level: input stays off while its stars are shown.
bool levelEnded(sf::Engine& e) {
    for (const auto& o : e.objects())
        if (const ExitScript* x = o->get<ExitScript>()) {
            const sf::FieldInfo* fm = x->typeInfo()->field("fm");
            if (fm && fm->get(*x).get<bool>()) return true;
        }
    return false;
}

struct SoakCase {
    std::string scene;
    sf::FrameOrder order;
};

}  // namespace

class ContentSoak : public ::testing::TestWithParam<SoakCase> {};

TEST_P(ContentSoak, RandomPlayHoldsTheInvariants) {
    const int frames = envInt("STONEFALL_SOAK_FRAMES", 1500);
    const int seeds = envInt("STONEFALL_SOAK_SEEDS", 1);
    const float dt = 1.0f / 30.0f;
    const std::string& scene = GetParam().scene;
    for (std::uint32_t seed = 1; seed <= std::uint32_t(seeds); ++seed) {
        SCOPED_TRACE(scene + " seed " + std::to_string(seed));
        resetCheckpointStatics();
        auto g = TestGame::withGameContent();
        sf::Engine& e = g->e();
        e.random().seed(seed);
        e.setFrameOrder(GetParam().order, seed);
        RandomThumb thumb(seed, e);
        e.setInputSource(&thumb);
        e.loadSceneNow(scene);

        std::string loaded;            // the scene the counts below belong to
        sf::ObjectId firstPlayId = 0;  // objects from this id on were made during play
        std::size_t objectCap = 0;
        std::vector<Hub> hubs;
        BoardView size;
        float lockedFor = 0;           // game time a living player has been without input
        for (int f = 0; f < frames; ++f) {
            e.step(dt);
            if (e.activeSceneName() != loaded || f == 0) {
                loaded = e.activeSceneName();
                hubs = hubsOf(e);
                firstPlayId = 0;
                for (const auto& o : e.objects()) firstPlayId = std::max(firstPlayId, o->id() + 1);
                size = hubs.empty() || !hubs[0].get() ? BoardView{} : readBoard(hubs[0].board->get(*hubs[0].get()));
                objectCap = e.objects().size() + std::size_t(size.width * size.height) + 200;
                lockedFor = 0;
            }
            const std::string at = " at frame " + std::to_string(f);
            // The checkpoint hub: exactly one player code while he lives, outside the hit blink.
            for (const auto& o : e.objects()) {
                const plrScrpt* hub = o->get<plrScrpt>();
                if (!hub || hub->dead || hub->mig) continue;
                int n = 0;
                for (int x = 0; x < 32; ++x)
                    for (int y = 0; y < 32; ++y) n += hub->array2D.get(x, y) == PlrCell::Player;
                ASSERT_EQ(n, 1) << "checkpoint board" << at;
            }
            // Every board: never two players while he lives (checked every few frames: the
            // reported board is a picture built for the purpose).
            if (f % 5 == 0) {
                for (const Hub& h : hubs) {
                    const sf::Behaviour* b = h.get();
                    if (b && !flag(*b, h.dead)) {
                        ASSERT_LE(readBoard(h.board->get(*b)).players, 1) << b->typeInfo()->name << at;
                    }
                }
            }
            // Objects made during play stand on the board.
            if (size.width > 0)
                for (const auto& o : e.objects()) {
                    if (o->id() < firstPlayId || o->ui) continue;
                    const sf::Vec3 p = o->position();
                    ASSERT_TRUE(p.x >= -1 && p.x <= float(size.width) && p.y >= -1 && p.y <= float(size.height))
                        << o->name << " made during play stands at " << p.x << ", " << p.y << at;
                }
            ASSERT_LE(e.objects().size(), objectCap) << at;
            ASSERT_LE(e.log().lines().size(), std::size_t(100 + 4 * f)) << at;
            ASSERT_LE(e.log().warnings().size(), 500u) << at;
            // No soft-lock: input comes back within a minute of game time, or the level ends.
            bool locked = false;
            for (const Hub& h : hubs)
                if (const sf::Behaviour* b = h.get(); b && h.almove && !flag(*b, h.almove) && !flag(*b, h.dead))
                    locked = true;
            lockedFor = locked && !levelEnded(e) ? lockedFor + e.deltaTime() : 0.0f;
            ASSERT_LT(lockedFor, 60.0f) << "a living player has had no input for a minute" << at;
        }
        for (const auto& w : e.log().warnings())
            EXPECT_EQ(w.find("no object"), std::string::npos) << w;
    }
}

// Objects at rest pass frames over until a cell near them changes; played with and without
// resting, every scene must give the same objects, fields and events, frame for frame.
TEST_P(ContentSoak, RestingObjectsPlayAsIfTheyTookEveryStep) {
    const std::string& scene = GetParam().scene;
    auto play = [&](bool rest) {
        resetCheckpointStatics();
        auto g = TestGame::withGameContent();
        sf::Engine& e = g->e();
        e.setRestAllowed(rest);
        e.random().seed(3);
        e.setFrameOrder(GetParam().order, 3);
        RandomThumb thumb(3, e);
        e.setInputSource(&thumb);
        e.loadSceneNow(scene);
        std::vector<std::string> seen;
        for (int f = 1; f <= 600; ++f) {
            e.step(1.0f / 60.0f);
            if (f % 150 == 0) seen.push_back(sf::dumpObjects(e).dump());
        }
        seen.push_back(sf::dumpEvents(e).dump());
        return seen;
    };
    const auto awake = play(false);
    const auto resting = play(true);
    ASSERT_EQ(awake.size(), resting.size());
    for (std::size_t i = 0; i < awake.size(); ++i) EXPECT_TRUE(awake[i] == resting[i]) << scene << " report " << i;
}

namespace {

std::vector<SoakCase> soakCases() {
    std::vector<SoakCase> out;
    for (const auto& s : sf::Content::load(STONEFALL_CONTENT_DIR).sceneNames())
        for (sf::FrameOrder o : {sf::FrameOrder::Creation, sf::FrameOrder::Shuffle}) out.push_back({s, o});
    return out;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Scenes, ContentSoak, ::testing::ValuesIn(soakCases()), [](const auto& info) {
    std::string n;
    for (char c : info.param.scene) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n + (info.param.order == sf::FrameOrder::Creation ? "_Creation" : "_Shuffle");
});
