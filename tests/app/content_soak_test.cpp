// Every scene of the default game, played for a while by a random thumb: no crash, no warning
// about broken scene data, and the checkpoint boards keep exactly one player while he lives.
#include <gtest/gtest.h>

#include <random>

#include "app/terminal_view.hpp"
#include "checkpoint/hub.hpp"
#include "support/game_fixture.hpp"

using namespace stonefall;
using namespace stonefall::testing;

namespace {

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
        if (d(rng_) < 2) {
            auto buttons = visibleButtons(engine_);
            if (!buttons.empty()) in.pressButton(buttons[std::size_t(d(rng_)) % buttons.size()]->name);
        }
    }

private:
    std::mt19937 rng_;
    sf::Engine& engine_;
};

int playerCells(const plrScrpt& hub) {
    int n = 0;
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y) n += hub.array2D.get(x, y) == PlrCell::Player;
    return n;
}

}  // namespace

class ContentSoak : public ::testing::TestWithParam<std::string> {};

TEST_P(ContentSoak, RandomPlayHoldsTheInvariants) {
    for (std::uint32_t seed : {1u, 2u}) {
        resetCheckpointStatics();
        auto g = TestGame::withGameContent();
        g->e().random().seed(seed);
        RandomThumb thumb(seed, g->e());
        g->e().setInputSource(&thumb);
        g->e().loadSceneNow(GetParam());
        for (int f = 0; f < 4000; ++f) {
            g->e().step(1.0f / 30.0f);
            for (const auto& o : g->e().objects()) {
                const plrScrpt* hub = o->get<plrScrpt>();
                if (!hub || hub->dead || hub->mig) continue;
                ASSERT_EQ(playerCells(*hub), 1) << GetParam() << " frame " << f << " seed " << seed;
            }
        }
        for (const auto& w : g->e().log().warnings())
            EXPECT_EQ(w.find("no object"), std::string::npos) << GetParam() << ": " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ContentSoak,
                         ::testing::ValuesIn(sf::Content::load(STONEFALL_CONTENT_DIR).sceneNames()),
                         [](const auto& info) {
                             std::string n;
                             for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });
