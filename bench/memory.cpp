// Whether a long game keeps its memory flat: every shipped level played headless, as `play` runs
// it (no record kept), for a million frames; the resident memory after them against after the
// first thousand. Exits 1 when a level grew by a megabyte or more.
//
//   ./build/release/bench_memory [FRAMES] [--content DIR]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/register_all.hpp"
#include "app/runner.hpp"
#include "checkpoint/level_statics.hpp"
#include "platform/engine.hpp"

namespace {

long long residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long long pages = 0, resident = 0;
    const int got = std::fscanf(f, "%lld %lld", &pages, &resident);
    std::fclose(f);
    return got == 2 ? resident * ::sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string contentDir = stonefall::defaultContentDir();
    long long frames = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc)
            contentDir = argv[++i];
        else
            frames = std::atoll(argv[i]);
    }
    if (frames < 1000) frames = 1000;
    const sf::Content content = sf::Content::load(contentDir);
    sf::Registry registry;
    stonefall::registerAll(registry);
    bool grew = false;
    std::printf("%-12s %14s %14s %12s\n", "level", "RSS at 1,000", "RSS at end", "growth");
    for (const char* level : {"azt1", "azt2", "azt3", "csd8", "secondhub", "level1", "hazards"}) {
        stonefall::resetCheckpointStatics();
        sf::Engine engine(content, registry);
        engine.events().recording = false;
        engine.loadSceneNow(level);
        for (int f = 0; f < 1000; ++f) engine.step(1.0f / 60.0f);
        const long long before = residentBytes();
        for (long long f = 1000; f < frames; ++f) engine.step(1.0f / 60.0f);
        const long long after = residentBytes();
        const long long growth = after - before;
        std::printf("%-12s %12lld K %12lld K %10lld K\n", level, before / 1024, after / 1024, growth / 1024);
        if (growth >= (1 << 20)) grew = true;
    }
    std::printf("%lld frames a level; goal: less than 1 MB of growth\n", frames);
    return grew ? 1 : 0;
}
