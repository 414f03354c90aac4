// What the engine's frame costs over the bare work of its behaviours.
//
// A scene of N behaviours that each read and write a cell of one shared board per frame, stepped
// through Engine::step, against a plain loop making the same virtual calls on the same behaviour
// objects. The ratio engine/bare at N = 2,000 is printed at the end; the aim is at most 2.
//
//   cmake --preset release && cmake --build --preset release -j 8 && ./build/release/bench_frame_loop

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.hpp"
#include "platform/grid.hpp"

namespace {

using Board = sf::Grid<int, 64, 32, -1>;

// One cell's worth of rule work: look at the cell and its right neighbour, write the cell back.
class BoardTicker : public sf::BehaviourOf<BoardTicker> {
public:
    static Board board;
    int x = 0;
    int y = 0;

    static void describe(sf::Describer<BoardTicker>& d) {
        d.field("x", &BoardTicker::x).field("y", &BoardTicker::y);
    }
    void frame() override {
        int here = board.get(x, y);
        int next = board.get(x + 1, y);
        board.set(x, y, here + (next & 1) + 1);
    }
};

Board BoardTicker::board;

// A scene of `n` tickers built from scene data, as a level would be, and started.
struct TickerScene {
    sf::Content content;
    sf::Registry registry;
    std::unique_ptr<sf::Engine> engine;
    std::vector<sf::Behaviour*> behaviours;

    explicit TickerScene(int n) {
        registry.add<BoardTicker>("BoardTicker");
        sf::Json objects = sf::Json::array();
        for (int i = 0; i < n; ++i) {
            int x = i % Board::width;
            int y = (i / Board::width) % Board::height;
            objects.push_back({{"name", "Ticker " + std::to_string(i)},
                               {"position", {x, y}},
                               {"behaviours", {{{"type", "BoardTicker"}, {"fields", {{"x", x}, {"y", y}}}}}}});
        }
        sf::Json scene = {{"name", "Bench"}, {"buildIndex", 0}, {"objects", objects}};
        content.addScene("Bench", 0, scene);
        engine = std::make_unique<sf::Engine>(content, registry);
        engine->loadSceneData("Bench", 0, scene, "bench scene");
        engine->step(1.0f / 60.0f);   // start steps out of the way
        for (const auto& o : engine->objects())
            for (const auto& b : o->behaviours()) behaviours.push_back(b.get());
        BoardTicker::board.fill(0);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    TickerScene scene(int(state.range(0)));
    if (scene.behaviours.size() != std::size_t(state.range(0))) state.SkipWithError("scene lost behaviours");
    for (auto _ : state) {
        scene.engine->step(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BareLoop(benchmark::State& state) {
    TickerScene scene(int(state.range(0)));
    const std::vector<sf::Behaviour*>& list = scene.behaviours;
    for (auto _ : state) {
        for (sf::Behaviour* b : list) b->frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Interleaved, so that a busy machine weighs on both sides of each ratio alike.
BENCHMARK(BM_EngineFrame)->Arg(100);
BENCHMARK(BM_BareLoop)->Arg(100);
BENCHMARK(BM_EngineFrame)->Arg(2000);
BENCHMARK(BM_BareLoop)->Arg(2000);

// Prints the usual table and keeps each benchmark's CPU time per iteration for the ratio: the
// median of the repetitions when there are several, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                cpu[r.run_name.str()] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Iteration && r.repetitions <= 1)
                cpu[r.run_name.str()] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // One run of each is at the mercy of whatever else the machine does; five and their median
    // give a ratio that holds still. An explicit --benchmark_repetitions wins.
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).starts_with("--benchmark_repetitions")) repetitionsGiven = true;
    static char reps[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    if (!repetitionsGiven) {
        args.insert(args.begin() + 1, aggregatesOnly);
        args.insert(args.begin() + 1, reps);
    }
    argc = int(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char* n : {"100", "2000"}) {
        auto engine = reporter.cpu.find(std::string("BM_EngineFrame/") + n);
        auto bare = reporter.cpu.find(std::string("BM_BareLoop/") + n);
        if (engine == reporter.cpu.end() || bare == reporter.cpu.end() || bare->second <= 0) continue;
        std::printf("engine/bare at N = %s: %.2f%s\n", n, engine->second / bare->second,
                    std::string(n) == "2000" ? " (goal: at most 2)" : "");
    }
    return 0;
}
