// Games killed while they write their progress: however often and wherever a writer dies, the
// file left behind parses, and no record it held is lost or lowered. Two writers share the file
// (two games on one machine), each raising records the other raises too.
//
// STONEFALL_KILL_ROUNDS (default 60) chooses how many kills.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/services.hpp"

namespace platform_test {
namespace {

namespace fs = std::filesystem;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// Raises records in turn for ever; only a kill stops it.
[[noreturn]] void writeForever(const fs::path& file, unsigned seed) {
    sf::FilePrefs prefs(file, nullptr, nullptr);
    std::mt19937 rng(seed);
    for (;;) {
        const std::string key = "azt" + std::to_string(rng() % 6);
        prefs.setInt(key, prefs.getInt(key) + 1 + int(rng() % 3));
    }
}

pid_t spawnWriter(const fs::path& file, unsigned seed) {
    pid_t pid = ::fork();
    if (pid == 0) writeForever(file, seed);
    return pid;
}

}  // namespace

TEST(ProgressKillTest, AWriterKilledAtAnyMomentLeavesAFileThatParsesWithEveryRecord) {
    const int rounds = envInt("STONEFALL_KILL_ROUNDS", 60);
    const fs::path dir = fs::temp_directory_path() / ("stonefall-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.json";
    std::mt19937 rng(12345);
    std::map<std::string, int> best;   // every record seen so far, at its highest
    int kills = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t a = spawnWriter(file, unsigned(2 * round + 1));
        pid_t b = spawnWriter(file, unsigned(2 * round + 2));
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        // Kill one at a random moment, the other a little later.
        ::usleep(useconds_t(rng() % 30000));
        ::kill(a, SIGKILL);
        ::usleep(useconds_t(rng() % 3000));
        ::kill(b, SIGKILL);
        for (pid_t p : {a, b}) {
            int status = 0;
            ::waitpid(p, &status, 0);
            kills += WIFSIGNALED(status);
        }
        if (!fs::exists(file)) {
            ASSERT_TRUE(best.empty()) << "round " << round << ": the file is gone";
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(text.str())) << "round " << round << ":\n" << text.str();
        ASSERT_TRUE(j.is_object());
        for (const auto& [k, v] : best) {
            ASSERT_TRUE(j.contains(k)) << "round " << round << ": the record " << k << " was lost";
            ASSERT_GE(j[k].get<int>(), v) << "round " << round << ": the record " << k << " was lowered";
        }
        for (auto& [k, v] : j.items()) best[k] = v.get<int>();
    }
    EXPECT_EQ(kills, 2 * rounds);
    EXPECT_FALSE(best.empty()) << "the writers wrote nothing";
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos) << e.path();
    // A write after all those kills sweeps away what the killed writers left half-made.
    sf::FilePrefs(file, nullptr, nullptr).setInt("azt0", best["azt0"] + 1);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    fs::remove_all(dir);
}

}  // namespace platform_test
