// Frame cost of the walkable scene at 1280×720 with the GL renderer on whatever GL is here
// (Mesa's software rasteriser on a headless machine): render only, and step + render.
// Counters give the median and 99th-percentile frame time and the heap allocations per frame
// (operator new only; the GL driver's own are not counted). For the 2-core figure run with
//   LP_NUM_THREADS=2 taskset -c 0,1 bench_render_frame --benchmark_min_time=3
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct Stage {
    engine::gl::HeadlessContext context;
    engine::gl::RenderTarget target;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
    std::string error;

    bool Open() {
        if (!context.Create(error)) return false;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        if (!renderer->Init(engine::gl::GlslDialect::Core330, error) && !error.empty()) return false;
        if (!target.Create(kWidth, kHeight, error)) return false;
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(engine::WorldOptions{1, STILLHOUSE_CONTENT_DIR, ""});
        world->MakeCurrent();
        world->Get<engine::Screen>().SetResolution(kWidth, kHeight);
        return engine::PrepareWorldAndLoad(*world, "Sandbox", error);
    }
};

void Report(benchmark::State& state, std::vector<double>& ms, const engine::gl::GlRenderer& r,
            long long allocations) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 =
        ms[std::min(ms.size() - 1, static_cast<size_t>(static_cast<double>(ms.size()) * 0.99))];
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["fps_at_median"] = 1000.0 / median;
    state.counters["draw_calls"] = r.lastFrame().drawCalls;
    state.counters["instances"] = r.lastFrame().meshInstances;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(ms.size());
}

// state.range(0): the world's render scale in percent of 1280×720.
void Run(benchmark::State& state, bool step) {
    engine::log::Init(engine::log::Level::Warn);
    Stage stage;
    if (!stage.Open()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.renderer->settings.renderScale = static_cast<float>(state.range(0)) / 100.0f;
    std::vector<double> ms;
    ms.reserve(100000);
    stage.target.Bind();
    for (int i = 0; i < 10; ++i) {  // warm-up: shaders, textures, caches (and every Start)
        if (step) stage.world->Step(1.0f / 60.0f);
        stage.renderer->Render(*stage.world, kWidth, kHeight);
        glFinish();
    }
    long long allocations = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const long long before = bench::AllocationCount();
        if (step) stage.world->Step(1.0f / 60.0f);
        stage.renderer->Render(*stage.world, kWidth, kHeight);
        glFinish();  // the frame is done only when the rasteriser is
        allocations += bench::AllocationCount() - before;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
    }
    Report(state, ms, *stage.renderer, allocations);
}

void BM_RenderSandbox1280x720(benchmark::State& state) {
    Run(state, false);
}
void BM_StepAndRenderSandbox1280x720(benchmark::State& state) {
    Run(state, true);
}

}  // namespace

BENCHMARK(BM_RenderSandbox1280x720)->Arg(100)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepAndRenderSandbox1280x720)->Arg(100)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
