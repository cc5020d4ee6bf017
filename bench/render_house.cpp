// Rendering a generated house at 1280×720 on whatever GL is here (Mesa's software rasteriser on
// a headless machine): a grid of rooms joined by doorways, each with furniture and its own
// lamp, and a camera walking a fixed path through every room. Variants switch one cost off at
// a time (lights, the depth pre-pass, culling, resolution) to show what each one costs.
// For the 2-core figure run with
//   LP_NUM_THREADS=2 taskset -c 0,1 bench_render_house
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRoomsX = 8, kRoomsZ = 5;  // 40 rooms, 40 lamps: ten times the sandbox
constexpr float kRoom = 6.0f, kHeightM = 3.0f, kWall = 0.2f, kDoor = 1.2f;

using engine::Vector3;

struct House {
    engine::gl::HeadlessContext context;
    engine::gl::RenderTarget target;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
    engine::Transform* camera = nullptr;
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<Vector3> path;  // room centres, row by row like a walk through the house
    std::string error;

    engine::GameObject* Box(const Vector3& centre, const Vector3& size, int material) {
        auto* go = world->CreateGameObject("box");
        go->transform().SetPosition(centre);
        go->transform().SetLocalScale(size);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveType::Box;
        r->SetSharedMaterial(materials[static_cast<size_t>(material) % materials.size()]);
        return go;
    }

    // A wall along x (alongX) or z from `a` to `b` at height 0, with a doorway in the middle.
    void WallWithDoor(const Vector3& a, const Vector3& b, bool alongX) {
        const float length = alongX ? b.x - a.x : b.z - a.z;
        const float side = (length - kDoor) * 0.5f;
        for (int half = 0; half < 2; ++half) {
            const float from = half == 0 ? 0.0f : side + kDoor;
            const Vector3 c = alongX ? Vector3(a.x + from + side * 0.5f, kHeightM * 0.5f, a.z)
                                     : Vector3(a.x, kHeightM * 0.5f, a.z + from + side * 0.5f);
            Box(c, alongX ? Vector3(side, kHeightM, kWall) : Vector3(kWall, kHeightM, side), 0);
        }
        const Vector3 lintel = alongX ? Vector3(a.x + length * 0.5f, kHeightM - 0.4f, a.z)
                                      : Vector3(a.x, kHeightM - 0.4f, a.z + length * 0.5f);
        Box(lintel, alongX ? Vector3(kDoor, 0.8f, kWall) : Vector3(kWall, 0.8f, kDoor), 0);
    }

    bool Open() {
        if (!context.Create(error)) return false;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        if (!renderer->Init(engine::gl::GlslDialect::Core330, error) && !error.empty()) return false;
        if (!target.Create(kWidth, kHeight, error)) return false;
        world = std::make_unique<engine::World>(engine::WorldOptions{1, "", ""});
        world->MakeCurrent();
        world->Get<engine::Screen>().SetResolution(kWidth, kHeight);
        world->sceneManager().RegisterScene(
            "House", [](engine::World&, engine::Scene&, std::string&) { return true; });
        if (!world->sceneManager().LoadScene("House")) {
            error = "the empty scene did not load";
            return false;
        }
        const engine::Color colours[] = {{0.55f, 0.5f, 0.45f, 1},
                                         {0.35f, 0.25f, 0.2f, 1},
                                         {0.4f, 0.42f, 0.45f, 1},
                                         {0.5f, 0.3f, 0.3f, 1},
                                         {0.3f, 0.35f, 0.3f, 1}};
        for (const auto& c : colours) {
            auto m = std::make_shared<engine::Material>();
            m->color = c;
            materials.push_back(m);
        }
        for (int z = 0; z < kRoomsZ; ++z) {
            for (int x = 0; x < kRoomsX; ++x) {
                const Vector3 o(x * kRoom, 0, z * kRoom);
                const Vector3 c = o + Vector3(kRoom * 0.5f, 0, kRoom * 0.5f);
                Box(c + Vector3(0, -0.05f, 0), {kRoom, 0.1f, kRoom}, 1);            // floor
                Box(c + Vector3(0, kHeightM + 0.05f, 0), {kRoom, 0.1f, kRoom}, 2);  // ceiling
                WallWithDoor(o, o + Vector3(kRoom, 0, 0), true);
                WallWithDoor(o, o + Vector3(0, 0, kRoom), false);
                if (x == kRoomsX - 1)
                    WallWithDoor(o + Vector3(kRoom, 0, 0), o + Vector3(kRoom, 0, kRoom), false);
                if (z == kRoomsZ - 1)
                    WallWithDoor(o + Vector3(0, 0, kRoom), o + Vector3(kRoom, 0, kRoom), true);
                // Furniture: a bed, a cupboard, a table with four chairs, a few boxes.
                const int m = x + z * kRoomsX;
                Box(c + Vector3(-1.8f, 0.3f, -1.5f), {1.0f, 0.6f, 2.0f}, m + 1);
                Box(c + Vector3(2.3f, 1.0f, 1.8f), {0.8f, 2.0f, 1.2f}, m + 2);
                Box(c + Vector3(0.5f, 0.4f, 0.8f), {1.2f, 0.1f, 0.8f}, m + 3);
                for (int k = 0; k < 4; ++k)
                    Box(c + Vector3(0.5f + (k % 2 ? 0.8f : -0.8f), 0.25f, 0.8f + (k / 2 ? 0.3f : -0.3f)),
                        {0.4f, 0.5f, 0.4f}, m + 4);
                for (int k = 0; k < 4; ++k)
                    Box(c + Vector3(-2.4f + 0.5f * k, 0.2f, 2.4f), {0.4f, 0.4f, 0.4f}, m + k);
                auto* lamp = world->CreateGameObject("lamp");
                lamp->transform().SetPosition(c + Vector3(0, kHeightM - 0.3f, 0));
                auto* light = lamp->AddComponent<engine::Light>();
                light->range = 5.0f;
                light->intensity = 1.2f;
                light->color = {1.0f, 0.85f, 0.6f, 1};
                path.push_back(c + Vector3(0, 1.6f, 0));
            }
        }
        auto* cam = world->CreateGameObject("camera");
        cam->SetTag("MainCamera");
        auto* c = cam->AddComponent<engine::Camera>();
        c->farClipPlane = 60.0f;
        c->backgroundColor = {0.02f, 0.02f, 0.03f, 1};
        camera = &cam->transform();
        world->Step(1.0f / 60.0f);  // start the components
        return true;
    }

    // The camera `t` of the way along the walk through every room's centre, looking ahead
    // and sweeping left and right.
    void Place(double t) {
        const double along = std::fmod(t, 1.0) * static_cast<double>(path.size() - 1);
        const size_t i = static_cast<size_t>(along);
        const float f = static_cast<float>(along - static_cast<double>(i));
        const Vector3 a = path[i], b = path[std::min(i + 1, path.size() - 1)];
        const Vector3 p = a + (b - a) * f;
        const float yaw = static_cast<float>(std::sin(t * 40.0)) * 1.2f;
        Vector3 ahead = b - a;
        if (glm::length(ahead) < 1e-3f) ahead = {1, 0, 0};
        ahead = glm::normalize(ahead);
        const Vector3 look(ahead.x * std::cos(yaw) - ahead.z * std::sin(yaw), -0.1f,
                           ahead.x * std::sin(yaw) + ahead.z * std::cos(yaw));
        camera->SetPosition(p);
        camera->LookAt(p + look);
    }
};

int PathFrames() {
    const char* frames = std::getenv("STILLHOUSE_HOUSE_FRAMES");
    return std::max(1, frames ? std::atoi(frames) : 80);
}

struct Variant {
    float scale = 1.0f;
    int maxLights = 8;
    bool depthPrePass = true;
    bool culling = true;
};

void Run(benchmark::State& state, const Variant& v) {
    engine::log::Init(engine::log::Level::Warn);
    House house;
    if (!house.Open()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    auto& settings = house.renderer->settings;
    settings.renderScale = v.scale;
    settings.maxLights = v.maxLights;
    settings.depthPrePass = v.depthPrePass;
    settings.frustumCulling = v.culling;
    house.target.Bind();
    for (int i = 0; i < std::min(10, PathFrames()); ++i) {  // warm-up: shaders, buffers
        house.Place(i / 10.0);
        house.renderer->Render(*house.world, kWidth, kHeight);
        glFinish();
    }
    // A fixed path: frame n stands at the same place in every run, and every variant walks it
    // whole (STILLHOUSE_HOUSE_FRAMES frames, 80 by default; the smoke run takes a few).
    const int kPathFrames = PathFrames();
    std::vector<double> ms;
    ms.reserve(100000);
    long long allocations = 0;
    double instances = 0, lights = 0;
    int frame = 0;
    for (auto _ : state) {
        house.Place(static_cast<double>(frame++ % kPathFrames) / kPathFrames);
        const auto t0 = std::chrono::steady_clock::now();
        const long long before = bench::AllocationCount();
        house.renderer->Render(*house.world, kWidth, kHeight);
        glFinish();  // the frame is done only when the rasteriser is
        allocations += bench::AllocationCount() - before;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        instances += house.renderer->lastFrame().meshInstances;
        lights += house.renderer->lastFrame().lights;
    }
    if (ms.empty()) return;
    const double n = static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["max_ms"] = ms.back();
    state.counters["instances"] = instances / n;
    state.counters["lights"] = lights / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

void Register(const char* name, Variant v) {
    benchmark::RegisterBenchmark(name, [v](benchmark::State& s) { Run(s, v); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(PathFrames());
}

const int kRegistered = [] {
    Register("BM_RenderHouse/full", {});
    Register("BM_RenderHouse/scale50", {.scale = 0.5f});
    Register("BM_RenderHouse/scale75", {.scale = 0.75f});
    Register("BM_RenderHouse/lights0", {.maxLights = 0});
    Register("BM_RenderHouse/lights1", {.maxLights = 1});
    Register("BM_RenderHouse/lights4", {.maxLights = 4});
    Register("BM_RenderHouse/noPrePass", {.depthPrePass = false});
    Register("BM_RenderHouse/noCulling", {.culling = false});
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
