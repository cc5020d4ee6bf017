// Loading the game scene "Development_scene", its navigation mesh built from the scene's
// colliders as part of the load (the way the loading panel loads it):
//   cold: a fresh world each time, so every template and asset is read and parsed again (the
//         first load of a run);
//   warm: the scene loaded again into the same world (a restart after death), templates cached;
//   navmesh: the mesh rebuilt on its own from the loaded scene.
// Counters: load median and maximum in ms, the navigation mesh's own build time, its input
// triangles and polygons, and the scene's objects. Budget: the whole load <= 200 ms.
// Full figures: taskset -c 0 bench_scene_load --benchmark_min_time=2 (ctest runs a few).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kScene = "Development_scene";

/// A world over the shipped content with a data folder of its own.
struct LoadWorld {
    LoadWorld() {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("stillhouse-bench-load-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        RegisterGameComponents(engine::ComponentRegistry::Instance());
    }
    ~LoadWorld() {
        world.reset();
        std::filesystem::remove_all(dir);
    }
    bool Fresh(std::string& error) {
        world.reset();
        world =
            std::make_unique<engine::World>(engine::WorldOptions{1, STILLHOUSE_CONTENT_DIR, dir.string()});
        world->MakeCurrent();
        if (!engine::PrepareWorld(*world, error)) return false;
        world->Get<engine::Screen>().SetResolution(1280, 720);
        return true;
    }
    bool Load(std::string& error) {
        if (!world->sceneManager().LoadScene(kScene)) {
            error = std::string(kScene) + " did not load";
            return false;
        }
        return true;
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
};

void Report(benchmark::State& state, std::vector<double>& ms, const LoadWorld& w) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto& info = w.world->Get<engine::NavMeshSystem>().buildInfo();
    size_t objects = 0;
    for (engine::Scene* s : w.world->loadedScenes()) objects += s->objects().size();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["navmesh_ms"] = info.milliseconds;
    state.counters["nav_triangles"] = info.inputTriangles;
    state.counters["nav_polygons"] = info.polygons;
    state.counters["objects"] = static_cast<double>(objects);
}

enum Kind { Cold = 0, Warm = 1, NavMeshOnly = 2 };

void BM_LoadDevelopmentScene(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Error);
    const auto kind = static_cast<Kind>(state.range(0));
    LoadWorld w;
    std::string error;
    if (!w.Fresh(error) || !w.Load(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        if (kind == Cold) {
            state.PauseTiming();  // tearing down the last world is no part of a load
            w.world.reset();
            state.ResumeTiming();
        }
        const auto t0 = Clock::now();
        bool ok = true;
        if (kind == Cold) ok = w.Fresh(error) && w.Load(error);
        if (kind == Warm) ok = w.Load(error);
        if (kind == NavMeshOnly) {
            auto& nav = w.world->Get<engine::NavMeshSystem>();
            nav.Clear();  // else the same input keeps the mesh it already has
            ok = nav.BuildFromLoadedScenes();
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) {
            state.SkipWithError(error.empty() ? "the navigation mesh did not build" : error.c_str());
            return;
        }
    }
    Report(state, ms, w);
}
BENCHMARK(BM_LoadDevelopmentScene)
    ->ArgName("kind")
    ->Arg(Cold)
    ->Arg(Warm)
    ->Arg(NavMeshOnly)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
