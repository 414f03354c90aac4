// A level left standing keeps what it holds: the engine's record, the log and the objects stay
// as they were however long it is played, and so does the process's memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "app/runner.hpp"
#include "checkpoint/level_statics.hpp"
#include "support/game_fixture.hpp"

namespace {

using stonefall::testing::TestGame;

// Resident memory of this process in bytes, 0 when it cannot be read.
long long residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct Held {
    std::size_t events, lines, warnings, sounds, objects;
    bool operator==(const Held&) const = default;
};

Held held(sf::Engine& e) {
    return {e.events().all().size(), e.log().lines().size(), e.log().warnings().size(), e.sound().plays().size(),
            e.objects().size()};
}

std::ostream& operator<<(std::ostream& os, const Held& h) {
    return os << h.events << " events, " << h.lines << " log lines, " << h.warnings << " warnings, " << h.sounds
              << " sounds, " << h.objects << " objects";
}

void freshStatics() {
    stonefall::resetCheckpointStatics();
}

// As `play` runs a level (no record kept): a hundred thousand frames leave the log within its
// bound, make no objects for good and keep the resident memory where it was. Hazards go on
// moving, drops fall and the player may die meanwhile.
class PlayedLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayedLevel, HundredThousandFramesKeepTheLogTheObjectsAndTheMemory) {
    freshStatics();
    auto g = TestGame::withGameContent();
    g->e().events().recording = false;
    g->e().loadSceneNow(GetParam());
    g->run(1000);
    const std::size_t objects = g->e().objects().size();
    const long long rssBefore = residentBytes();
    g->run(100000);
    const Held after = held(g->e());
    EXPECT_EQ(after.events, 0u);
    EXPECT_LE(after.objects, objects);
    EXPECT_LT(after.lines, 2 * sf::Log::kKept);
    EXPECT_LT(after.warnings, 2 * sf::Log::kKept);
    EXPECT_LT(after.sounds, 2 * sf::Log::kKept);
    if (!kSanitized && rssBefore > 0) {
        EXPECT_LT(residentBytes() - rssBefore, 1 << 20) << "resident memory grew by a megabyte or more";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlayedLevel,
                         ::testing::Values("azt1", "azt2", "azt3", "csd8", "secondhub", "level1", "hazards"),
                         [](const auto& info) { return std::string(info.param); });

// With the record on, as tests and `run --dump events` have it, on the levels whose boards stand
// still: the player asks for his idle pose every frame, which adds nothing once it plays.
class StillLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(StillLevel, HundredThousandIdleFramesAddNothingToTheRecord) {
    freshStatics();
    auto g = TestGame::withGameContent();
    g->e().loadSceneNow(GetParam());
    g->run(1000);
    const Held before = held(g->e());
    g->run(100000);
    EXPECT_EQ(held(g->e()), before);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StillLevel, ::testing::Values("azt1", "csd8", "secondhub", "level1"),
                         [](const auto& info) { return std::string(info.param); });

// A run that prints neither objects nor events keeps no record on the way.
TEST(FlatMemory, RunWithNoDumpReportsOnlyTheSceneAndTime) {
    std::ostringstream out, err;
    ASSERT_EQ(stonefall::runCommand({"azt1", "--frames", "300", "--dump", "none", "--json"}, out, err), 0) << err.str();
    const sf::Json r = sf::Json::parse(out.str());
    EXPECT_EQ(r["scene"], "azt1");
    EXPECT_EQ(r["frames"], 300);
    EXPECT_FALSE(r.contains("objects"));
    EXPECT_FALSE(r.contains("events"));
}

}  // namespace
