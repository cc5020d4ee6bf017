// Memory across level loads, drawn as the window draws them (a GL context on whatever GL is
// here, Mesa's software rasteriser on a headless machine), each started through the loading
// panel and three seconds of it rendered:
//   level:0   the first level again and again;
//   level:-1  every level in turn, twice round.
// The first time a level loads, its templates and assets are read and uploaded to the GPU, and
// they stay for the world's life (the window's memory rises with each new level); after that
// warm-up (the first load, or the first round) memory should stay flat. Counters: resident
// memory after the warm-up and at the end, and the highest after the warm-up against it.
// Budget: growth < 5 %. Each frame ends with glFinish, as a buffer swap does: without it the
// driver keeps every frame's orphaned buffers and memory climbs by hundreds of MB per load.
// Full figures: bench_render_level_reload (STILLHOUSE_RELOADS sets the loads, default 8 of the
// first level; STILLHOUSE_HOUSE_FRAMES the frames drawn per load, default 180; the rounds are
// always two).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"
#include "game/level/DirectStart.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

void BM_ReloadLevel(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Error);
    const int level = static_cast<int>(state.range(0));
    constexpr int kLevels = 7;
    const char* wanted = std::getenv("STILLHOUSE_RELOADS");
    const int loads = level < 0 ? 2 * kLevels : wanted ? std::max(2, std::atoi(wanted)) : 8;
    const int warmup = level < 0 ? kLevels : 1;
    const char* frameText = std::getenv("STILLHOUSE_HOUSE_FRAMES");
    const int frames = frameText ? std::max(1, std::atoi(frameText)) : 180;
    engine::gl::HeadlessContext context;
    engine::gl::RenderTarget target;
    std::string error;
    if (!context.Create(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto renderer = std::make_unique<engine::gl::GlRenderer>();
    if ((!renderer->Init(engine::gl::GlslDialect::Core330, error) && !error.empty()) ||
        !target.Create(kWidth, kHeight, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto data =
        std::filesystem::temp_directory_path() / ("stillhouse-bench-reload-" + std::to_string(::getpid()));
    RegisterGameComponents(engine::ComponentRegistry::Instance());
    double warm = 0, last = 0, peakAfter = 0;
    for (auto _ : state) {
        auto world =
            std::make_unique<engine::World>(engine::WorldOptions{1, STILLHOUSE_CONTENT_DIR, data.string()});
        world->MakeCurrent();
        world->Get<engine::Screen>().SetResolution(kWidth, kHeight);
        if (!engine::PrepareWorldAndLoad(*world, "Menu", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        target.Bind();
        for (int i = 0; i < loads; ++i) {
            if (!StartLevelThroughLoader(*world, level < 0 ? i % kLevels : level, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            for (int f = 0; f < frames; ++f) {
                world->Step(1.0f / 60.0f);
                renderer->Render(*world, kWidth, kHeight);
                glFinish();  // as a buffer swap does: the driver frees what the frame used
            }
            const double now = ResidentMb();
            if (i + 1 == warmup) warm = now;
            if (i >= warmup) peakAfter = std::max(peakAfter, now);
            last = now;
            if (std::getenv("STILLHOUSE_RELOAD_TRACE"))
                std::fprintf(stderr, "load %d: %.1f MB\n", i + 1, now);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    state.counters["warm_mb"] = warm;
    state.counters["last_mb"] = last;
    state.counters["growth_pct"] = warm > 0 ? (peakAfter - warm) * 100.0 / warm : 0;
}
BENCHMARK(BM_ReloadLevel)->ArgName("level")->Arg(0)->Arg(-1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
