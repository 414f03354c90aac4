// What drawing one frame of the largest level costs in the window, as a share of a 60 Hz frame.
//
// Needs a display: under a virtual one with the software renderer, as the window's tests run,
//   SDL_RENDER_DRIVER=software xvfb-run -a ./build/release/bench_window_draw
// The aim is under 10 % of one core (1.67 ms of each 16.7 ms frame). The renderer named in
// SDL_RENDER_DRIVER is the one used, and the software one shows its frames without GL.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/register_all.hpp"
#include "app/window_view.hpp"
#include "platform/content.hpp"
#include "platform/registry.hpp"

namespace {

void BM_DrawLargestLevel(benchmark::State& state) {
    if (!stonefall::windowPossible()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    sf::Content content = sf::Content::load(STONEFALL_CONTENT_DIR);
    sf::Registry registry;
    stonefall::registerAll(registry);
    sf::Engine engine(content, registry);
    // The scene-text level: a 51 x 51 board with a tile in every cell.
    engine.loadSceneNow("csd8");
    stonefall::Window window(engine, stonefall::WindowOptions{.width = 1280, .height = 720});
    for (int i = 0; i < 30; ++i) window.stepOnce();
    window.draw();   // the pictures are rasterised once, on the first frame
    for (auto _ : state) window.draw();
    state.counters["share_of_60Hz"] =
        benchmark::Counter(double(state.iterations()) / 60.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawLargestLevel)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
