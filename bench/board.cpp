// What a frame of a real board costs, per object.
//
// Checkpoint and scene-text boards of 100, 500 and 1,000 falling objects (stones, diamonds and
// soil in a fixed pattern, with a few gaps so that some of them fall and roll first), and every
// shipped level standing idle, each stepped through Engine::step after a settling run. The table
// at the end gives nanoseconds per object per frame and frames per second; the aim on the
// 1,000-object boards is at most 20 ns per object per frame.
//
//   cmake --preset release && cmake --build --preset release -j 6 --target bench_board
//   ./build/release/bench_board [--content DIR] [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.hpp"
#include "app/runner.hpp"
#include "platform/engine.hpp"

namespace {

std::string gContentDir;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleFrames = 600;

// The kind of object in cell (x, y) of a board pattern: 0 stone, 1 diamond, 2 soil. Soil keeps
// whole columns up; the stones and diamonds between them rest on soil or on each other.
int kindAt(int x, int y) { return (x * 7 + y * 3) % 5 < 2 ? 2 : (x + y) % 3 == 0 ? 1 : 0; }

// Which cells of a 32 x 32 board hold an object: `n` of them from the bottom row up, left to
// right, skipping the player's cell (1, 1) and every 17th cell, so the board has a few gaps.
std::vector<std::pair<int, int>> filledCells(int n, int width, int height) {
    std::vector<std::pair<int, int>> cells;
    int i = 0;
    for (int y = 0; y < height && int(cells.size()) < n; ++y)
        for (int x = 0; x < width && int(cells.size()) < n; ++x, ++i) {
            if (x == 1 && y == 1) continue;
            if (i % 17 == 16) continue;
            cells.emplace_back(x, y);
        }
    return cells;
}

struct Game {
    sf::Content content;
    sf::Registry registry;
    std::unique_ptr<sf::Engine> engine;
    int objects = 0;   // what a frame's cost is shared among

    Game() {
        content = sf::Content::load(gContentDir);
        stonefall::registerAll(registry);
        engine = std::make_unique<sf::Engine>(content, registry);
    }
    // Tiles and panels cost a frame nothing; the objects with behaviours share it.
    void countObjects() {
        engine->step(kDt);
        objects = 0;
        for (const auto& o : engine->objects()) objects += !o->behaviours().empty();
    }
    void settle() {
        for (int i = 0; i < kSettleFrames; ++i) engine->step(kDt);
    }
};

// A checkpoint level whose text puts `n` stones, diamonds and soil on the board.
std::unique_ptr<Game> checkpointBoard(int n) {
    auto g = std::make_unique<Game>();
    std::vector<std::vector<int>> code(32, std::vector<int>(32, 0));
    for (auto [x, y] : filledCells(n, 32, 32)) {
        static const int kCodes[] = {5, 2, 6};   // stone, diamond, soil
        code[std::size_t(x)][std::size_t(y)] = kCodes[kindAt(x, y)];
    }
    code[1][1] = 3;   // the player
    std::string text;
    for (int x = 0; x < 32; ++x) {
        for (int y = 0; y < 32; ++y) text += (y ? "," : "") + std::to_string(code[std::size_t(x)][std::size_t(y)]);
        text += '\n';
    }
    g->content.addText("levels/bench", text);
    sf::Json hub = {{"textFile", "levels/bench"}, {"mcamera", "Main Camera"}, {"sw", "Sw"},
                    {"stone", "stone"},           {"grass", "grass"},         {"diamPurple", "diamPurple"}};
    sf::Json scene = {
        {"name", "BenchCheckpoint"},
        {"buildIndex", 990},
        {"include", {"falling", "soil_walls", "diamond"}},
        {"objects",
         {{{"name", "Main Camera"}, {"position", {16, 16, -12}}, {"camera", true}},
          {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}, {"fields", {{"plr", "Player"}}}}}}},
          {{"name", "LosePanel"}, {"active", false}, {"ui", true}},
          {{"name", "Player"},
           {"position", {1, 1, -1}},
           {"sprite", "player"},
           {"animator", "player"},
           {"behaviours", {{{"type", "plrScrpt"}, {"fields", hub}}}}}}},
    };
    g->content.addScene("BenchCheckpoint", 990, scene);
    g->engine->loadSceneNow("BenchCheckpoint");
    g->countObjects();
    return g;
}

// A scene-text level of `n` placed stones, diamonds and soil covers on an empty 51 x 51 board.
std::unique_ptr<Game> scenetextBoard(int n) {
    auto g = std::make_unique<Game>();
    std::string text;
    for (int x = 0; x < 51; ++x) {
        for (int y = 0; y < 51; ++y) text += y ? "," : "";
        text += '\n';
    }
    g->content.addText("benchtext", text);
    sf::Json objects = {
        {{"name", "Main Camera"}, {"position", {16, 16, -12}}, {"camera", true}},
        {{"name", "Sw"}, {"behaviours", {{{"type", "Sw"}}}}},
        {{"name", "loseMenuUI"}, {"active", false}, {"ui", true}},
        {{"name", "StoneUI"}, {"active", false}, {"ui", true}},
        {{"name", "Player"}, {"position", {1, 1, -2}}, {"sprite", "player"}, {"animator", "player"}},
    };
    sf::Json hub = {{"player", "Player"}, {"sw", "Sw"},         {"mcamera", "Main Camera"}, {"edgewall", "edgewall"},
                    {"wall", "wall"},     {"backgr", "backgr"}, {"almove", true},           {"speed", 4}};
    sf::Json manager = {{"type", "Act1LevManager"}, {"fields", hub}};
    objects.push_back({{"name", "LevManager"}, {"behaviours", sf::Json::array({manager})}});
    static const char* const kTemplates[] = {"stoneObj", "actdiamond", "grascover"};
    for (auto [x, y] : filledCells(n, 32, 32))
        objects.push_back({{"name", "o" + std::to_string(x) + "_" + std::to_string(y)},
                           {"from", kTemplates[kindAt(x, y)]},
                           {"position", {x, y, -1}}});
    sf::Json scene = {
        {"name", "benchtext"},
        {"buildIndex", 991},
        {"include", {"scenetext_tiles", "scenetext_stones", "scenetext_diamonds", "scenetext_covers"}},
        {"objects", objects},
    };
    g->content.addScene("benchtext", 991, scene);
    g->engine->loadSceneNow("benchtext");
    g->countObjects();
    return g;
}

std::unique_ptr<Game> shippedLevel(const std::string& name) {
    auto g = std::make_unique<Game>();
    g->engine->loadSceneNow(name);
    g->countObjects();
    return g;
}

void runFrames(benchmark::State& state, Game& g) {
    g.settle();
    for (auto _ : state) {
        g.engine->step(kDt);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = g.objects;
    state.counters["engine objects"] = double(g.engine->objects().size());
    state.SetItemsProcessed(state.iterations() * g.objects);
}

void BM_CheckpointBoard(benchmark::State& state) {
    auto g = checkpointBoard(int(state.range(0)));
    runFrames(state, *g);
}

void BM_ScenetextBoard(benchmark::State& state) {
    auto g = scenetextBoard(int(state.range(0)));
    runFrames(state, *g);
}

void BM_Level(benchmark::State& state, const char* scene) {
    auto g = shippedLevel(scene);
    runFrames(state, *g);
}

BENCHMARK(BM_CheckpointBoard)->Arg(100)->Arg(500)->Arg(1000);
BENCHMARK(BM_ScenetextBoard)->Arg(100)->Arg(500)->Arg(1000);
BENCHMARK_CAPTURE(BM_Level, azt1, "azt1");
BENCHMARK_CAPTURE(BM_Level, azt2, "azt2");
BENCHMARK_CAPTURE(BM_Level, azt3, "azt3");
BENCHMARK_CAPTURE(BM_Level, csd8, "csd8");
BENCHMARK_CAPTURE(BM_Level, secondhub, "secondhub");
BENCHMARK_CAPTURE(BM_Level, level1, "level1");
BENCHMARK_CAPTURE(BM_Level, hazards, "hazards");
BENCHMARK_CAPTURE(BM_Level, level3, "level3");
BENCHMARK_CAPTURE(BM_Level, level15, "level15");
BENCHMARK_CAPTURE(BM_Level, proto, "proto");

// Keeps each benchmark's CPU time per frame and its object count for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    struct Row {
        double secondsPerFrame = 0;
        double objects = 0;
    };
    std::vector<std::pair<std::string, Row>> rows;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            Row row;
            row.secondsPerFrame = r.cpu_accumulated_time / double(r.iterations);
            auto it = r.counters.find("objects");
            row.objects = it == r.counters.end() ? 0 : double(it->second);
            rows.emplace_back(r.run_name.str(), row);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    gContentDir = stonefall::defaultContentDir();
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--content" && i + 1 < argc) {
            gContentDir = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    argc = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&argc, args.data());
    if (benchmark::ReportUnrecognizedArguments(argc, args.data())) return 1;
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-34s %8s %14s %12s\n", "board", "objects", "ns/object/fr", "frames/s");
    for (const auto& [name, row] : reporter.rows) {
        if (row.secondsPerFrame <= 0 || row.objects <= 0) continue;
        std::printf("%-34s %8.0f %14.1f %12.0f\n", name.c_str(), row.objects,
                    row.secondsPerFrame * 1e9 / row.objects, 1.0 / row.secondsPerFrame);
    }
    std::printf("goal: at most 20 ns per object per frame on the 1,000-object boards\n");
    return 0;
}
