// Rendering a generated house at 1280×720 on whatever GL is here (Mesa's software rasteriser on
// a headless machine): a grid of culling rooms joined by doorways (open along the rows, shut
// between them but where the walk turns), each with furniture and its own lamp, and a camera
// walking a fixed path through every room. Variants switch one cost off at a time (lights, the
// depth pre-pass, room culling, all culling, resolution) to show what each one costs.
// For the 2-core figure run with
//   LP_NUM_THREADS=2 taskset -c 0,1 bench_render_house
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/HeadlessContext.h"
#include "engine/gl/RenderTarget.h"
#include "engine/gl/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPortal.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/GameSetup.h"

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

    engine::GameObject* Box(const Vector3& centre, const Vector3& size, int material,
                            engine::Transform* parent = nullptr) {
        auto* go = world->CreateGameObject("box", parent);
        go->transform().SetPosition(centre);
        go->transform().SetLocalScale(size);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveType::Box;
        r->SetSharedMaterial(materials[static_cast<size_t>(material) % materials.size()]);
        return go;
    }

    // One room's side of a wall along x (alongX) or z from `a` to `b`, `inward` metres thick
    // towards the room centre, with a doorway in the middle: every room owns the faces it sees,
    // so a wall never vanishes with the room behind it.
    void WallWithDoor(const Vector3& a, const Vector3& b, bool alongX, float inward,
                      engine::Transform* room) {
        const float length = alongX ? b.x - a.x : b.z - a.z;
        const float side = (length - kDoor) * 0.5f;
        const float half = kWall * 0.25f;
        const Vector3 shift =
            alongX ? Vector3(0, 0, inward > 0 ? half : -half) : Vector3(inward > 0 ? half : -half, 0, 0);
        for (int k = 0; k < 2; ++k) {
            const float from = k == 0 ? 0.0f : side + kDoor;
            const Vector3 c = alongX ? Vector3(a.x + from + side * 0.5f, kHeightM * 0.5f, a.z)
                                     : Vector3(a.x, kHeightM * 0.5f, a.z + from + side * 0.5f);
            Box(c + shift,
                alongX ? Vector3(side, kHeightM, kWall * 0.5f) : Vector3(kWall * 0.5f, kHeightM, side), 0,
                room);
        }
        const Vector3 lintel = alongX ? Vector3(a.x + length * 0.5f, kHeightM - 0.4f, a.z)
                                      : Vector3(a.x, kHeightM - 0.4f, a.z + length * 0.5f);
        Box(lintel + shift, alongX ? Vector3(kDoor, 0.8f, kWall * 0.5f) : Vector3(kWall * 0.5f, 0.8f, kDoor),
            0, room);
    }

    // The doorway in the middle of the wall from `a` to `b`, joining two rooms; a shut door
    // gets a leaf below it.
    void Doorway(const Vector3& a, const Vector3& b, bool alongX, engine::RenderRoom* one,
                 engine::RenderRoom* other, bool open) {
        auto* go = world->CreateGameObject("doorway");
        go->transform().SetPosition((a + b) * 0.5f + Vector3(0, (kHeightM - 0.8f) * 0.5f, 0));
        auto* portal = go->AddComponent<engine::RenderPortal>();
        portal->size =
            alongX ? Vector3(kDoor, kHeightM - 0.8f, kWall) : Vector3(kWall, kHeightM - 0.8f, kDoor);
        portal->rooms = {engine::Ref<engine::RenderRoom>(one), engine::Ref<engine::RenderRoom>(other)};
        portal->open = open;
        if (!open) {
            Box(go->transform().position(),
                alongX ? Vector3(kDoor, kHeightM - 0.8f, 0.05f) : Vector3(0.05f, kHeightM - 0.8f, kDoor), 3,
                &go->transform());
        }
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
        std::vector<engine::RenderRoom*> rooms;
        for (int z = 0; z < kRoomsZ; ++z) {
            for (int x = 0; x < kRoomsX; ++x) {
                const Vector3 o(x * kRoom, 0, z * kRoom);
                const Vector3 c = o + Vector3(kRoom * 0.5f, 0, kRoom * 0.5f);
                auto* root = world->CreateGameObject("room");
                root->transform().SetPosition(c + Vector3(0, kHeightM * 0.5f, 0));
                auto* room = root->AddComponent<engine::RenderRoom>();
                room->size = {kRoom, kHeightM + 0.2f, kRoom};  // to the walls' middles, floor and ceiling in
                rooms.push_back(room);
                engine::Transform* t = &root->transform();
                Box(c + Vector3(0, -0.05f, 0), {kRoom, 0.1f, kRoom}, 1, t);            // floor
                Box(c + Vector3(0, kHeightM + 0.05f, 0), {kRoom, 0.1f, kRoom}, 2, t);  // ceiling
                WallWithDoor(o, o + Vector3(kRoom, 0, 0), true, 1, t);
                WallWithDoor(o + Vector3(0, 0, kRoom), o + Vector3(kRoom, 0, kRoom), true, -1, t);
                WallWithDoor(o, o + Vector3(0, 0, kRoom), false, 1, t);
                WallWithDoor(o + Vector3(kRoom, 0, 0), o + Vector3(kRoom, 0, kRoom), false, -1, t);
                // Furniture: a bed, a cupboard, a table with four chairs, a few boxes.
                const int m = x + z * kRoomsX;
                Box(c + Vector3(-1.8f, 0.3f, -1.5f), {1.0f, 0.6f, 2.0f}, m + 1, t);
                Box(c + Vector3(2.3f, 1.0f, 1.8f), {0.8f, 2.0f, 1.2f}, m + 2, t);
                Box(c + Vector3(0.5f, 0.4f, 0.8f), {1.2f, 0.1f, 0.8f}, m + 3, t);
                for (int k = 0; k < 4; ++k)
                    Box(c + Vector3(0.5f + (k % 2 ? 0.8f : -0.8f), 0.25f, 0.8f + (k / 2 ? 0.3f : -0.3f)),
                        {0.4f, 0.5f, 0.4f}, m + 4, t);
                for (int k = 0; k < 4; ++k)
                    Box(c + Vector3(-2.4f + 0.5f * k, 0.2f, 2.4f), {0.4f, 0.4f, 0.4f}, m + k, t);
                auto* lamp = world->CreateGameObject("lamp", t);
                lamp->transform().SetPosition(c + Vector3(0, kHeightM - 0.3f, 0));
                auto* light = lamp->AddComponent<engine::Light>();
                light->range = 5.0f;
                light->intensity = 1.2f;
                light->color = {1.0f, 0.85f, 0.6f, 1};
            }
        }
        // Doorways: open along each row, and at the row ends where the walk turns; the other
        // doors between the rows are shut.
        const auto at = [&](int x, int z) { return rooms[static_cast<size_t>(x + z * kRoomsX)]; };
        for (int z = 0; z < kRoomsZ; ++z) {
            for (int x = 0; x < kRoomsX; ++x) {
                const Vector3 o(x * kRoom, 0, z * kRoom);
                if (x + 1 < kRoomsX)
                    Doorway(o + Vector3(kRoom, 0, 0), o + Vector3(kRoom, 0, kRoom), false, at(x, z),
                            at(x + 1, z), true);
                if (z + 1 < kRoomsZ) {
                    const bool turn = x == ((z % 2 == 0) ? kRoomsX - 1 : 0);
                    Doorway(o + Vector3(0, 0, kRoom), o + Vector3(kRoom, 0, kRoom), true, at(x, z),
                            at(x, z + 1), turn);
                }
            }
        }
        // The walk snakes through the rooms' centres, row by row, through the open doorways.
        for (int z = 0; z < kRoomsZ; ++z) {
            for (int k = 0; k < kRoomsX; ++k) {
                const int x = z % 2 == 0 ? k : kRoomsX - 1 - k;
                path.push_back(Vector3(x * kRoom + kRoom * 0.5f, 1.6f, z * kRoom + kRoom * 0.5f));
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

    // From the second room down the row through the open doorways.
    void ShotView() {
        camera->SetPosition({7.0f, 1.6f, 1.4f});
        camera->LookAt(Vector3(7.0f, 1.6f, 1.4f) + Vector3(1.0f, -0.15f, 0.55f));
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

// The shipped house: "Development_scene" loaded from content, every door held open (the most a
// walk can see), the camera walking from room to room through the doorways: depth first over
// the rooms and portals, each room's middle at eye height, each doorway on the way there and
// back. Its HUD draws too.
struct SceneHouse {
    engine::gl::HeadlessContext context;
    engine::gl::RenderTarget target;
    std::unique_ptr<engine::gl::GlRenderer> renderer;
    std::unique_ptr<engine::World> world;
    engine::Transform* camera = nullptr;
    std::vector<Vector3> path;
    std::vector<float> along;  // distance walked at each point of the path
    std::string error;

    static Vector3 EyeIn(const engine::RenderRoom& room) {
        const Vector3 c = room.transform().position();
        return {c.x, c.y - std::abs(room.size.y) * 0.5f + 1.6f, c.z};
    }
    static Vector3 EyeIn(const engine::RenderPortal& portal) {
        const Vector3 c = portal.transform().position();
        const float half = std::abs(portal.size.y) * 0.5f;
        return {c.x, std::min(c.y - half + 1.6f, c.y + half - 0.1f), c.z};
    }
    void Visit(const engine::RenderRoom* room, std::vector<const engine::RenderRoom*>& seen) {
        seen.push_back(room);
        path.push_back(EyeIn(*room));
        for (const engine::RenderPortal* portal : world->Get<engine::RenderScene>().portals()) {
            if (!portal->Joins(room)) continue;
            for (const engine::Ref<engine::RenderRoom>& next : portal->rooms) {
                if (!next || std::find(seen.begin(), seen.end(), next.get()) != seen.end()) continue;
                path.push_back(EyeIn(*portal));
                Visit(next.get(), seen);
                path.push_back(EyeIn(*portal));
                path.push_back(EyeIn(*room));
            }
        }
    }

    bool Open() {
        if (!context.Create(error)) return false;
        renderer = std::make_unique<engine::gl::GlRenderer>();
        if (!renderer->Init(engine::gl::GlslDialect::Core330, error) && !error.empty()) return false;
        if (!target.Create(kWidth, kHeight, error)) return false;
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        // STILLHOUSE_CONTENT measures another copy of the content (a house in the making).
        const char* content = std::getenv("STILLHOUSE_CONTENT");
        world = std::make_unique<engine::World>(
            engine::WorldOptions{1, content ? content : STILLHOUSE_CONTENT_DIR, ""});
        world->MakeCurrent();
        world->Get<engine::Screen>().SetResolution(kWidth, kHeight);
        if (!engine::PrepareWorldAndLoad(*world, "Development_scene", error)) return false;
        world->Step(1.0f / 60.0f);  // start the components: the level's objects come in
        engine::Camera* main = engine::Camera::Main(*world);
        if (!main) {
            error = "the house has no main camera";
            return false;
        }
        camera = &main->transform();
        auto& scene = world->Get<engine::RenderScene>();
        for (engine::RenderPortal* portal : scene.portals()) portal->open = true;
        std::vector<const engine::RenderRoom*> seen;
        for (const engine::RenderRoom* room : scene.rooms()) {
            if (std::find(seen.begin(), seen.end(), room) == seen.end()) Visit(room, seen);
        }
        if (path.size() < 2) {
            error = "the house has no culling rooms to walk through";
            return false;
        }
        along.push_back(0);
        for (size_t i = 1; i < path.size(); ++i)
            along.push_back(along.back() + glm::length(path[i] - path[i - 1]));
        return true;
    }

    // A fifth of the way along the walk, looking ahead.
    void ShotView() { Place(0.2); }

    // The camera `t` of the way along the walk (by distance), looking ahead and sweeping.
    void Place(double t) {
        const float at = static_cast<float>(std::fmod(t, 1.0)) * along.back();
        size_t i = 0;
        while (i + 2 < along.size() && along[i + 1] < at) ++i;
        const float span = std::max(along[i + 1] - along[i], 1e-4f);
        const Vector3 a = path[i], b = path[i + 1];
        const Vector3 p = a + (b - a) * std::clamp((at - along[i]) / span, 0.0f, 1.0f);
        Vector3 ahead(b.x - a.x, 0, b.z - a.z);
        if (glm::length(ahead) < 1e-3f) ahead = {1, 0, 0};
        ahead = glm::normalize(ahead);
        const float yaw = static_cast<float>(std::sin(t * 40.0)) * 1.2f;
        const Vector3 look(ahead.x * std::cos(yaw) - ahead.z * std::sin(yaw), -0.1f,
                           ahead.x * std::sin(yaw) + ahead.z * std::cos(yaw));
        camera->SetPosition(p);
        camera->LookAt(p + look);
    }
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

int PathFrames() {
    const char* frames = std::getenv("STILLHOUSE_HOUSE_FRAMES");
    return std::max(1, frames ? std::atoi(frames) : 80);
}

struct Variant {
    float scale = 1.0f;
    int maxLights = 8;
    bool depthPrePass = true;
    bool culling = true;
    bool rooms = true;
    engine::gl::RenderSettings::RoomLights roomLights = engine::gl::RenderSettings::RoomLights::Own;
    engine::gl::RenderSettings::Shading shading = engine::gl::RenderSettings::Shading::Auto;
    bool baked = true;
};

// With STILLHOUSE_HOUSE_SHOT=<folder>, each variant leaves <folder>/<variant>.png of its house's
// one fixed view.
template <class H>
void Shoot(H& house, const std::string& name) {
    const char* folder = std::getenv("STILLHOUSE_HOUSE_SHOT");
    if (!folder) return;
    house.ShotView();
    house.renderer->Render(*house.world, kWidth, kHeight);
    std::vector<std::uint8_t> pixels;
    engine::gl::ReadPixels(kWidth, kHeight, pixels);
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    std::string error;
    if (!engine::gl::WritePng(std::string(folder) + "/" + file + ".png", kWidth, kHeight, pixels, error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

template <class H>
void Run(benchmark::State& state, const Variant& v, const std::string& name) {
    engine::log::Init(engine::log::Level::Warn);
    H house;
    if (!house.Open()) {
        state.SkipWithError(house.error.c_str());
        return;
    }
    auto& settings = house.renderer->settings;
    settings.renderScale = v.scale;
    settings.maxLights = v.maxLights;
    settings.depthPrePass = v.depthPrePass;
    settings.frustumCulling = v.culling;
    settings.roomCulling = v.rooms;
    settings.roomLights = v.roomLights;
    settings.shading = v.shading;
    settings.bakedLighting = v.baked;
    house.target.Bind();
    // Warm-up over the whole walk, counting samples as the measured frames do: the driver
    // compiles a shader variant the first time it is used (a counted query is part of what it
    // compiles for), which is a loading cost, not a frame's.
    GLuint query = 0;
    glGenQueries(1, &query);
    const int warmUp = PathFrames();
    for (int i = 0; i < warmUp; ++i) {
        house.Place(static_cast<double>(i) / warmUp);
        glBeginQuery(GL_SAMPLES_PASSED, query);
        house.renderer->Render(*house.world, kWidth, kHeight);
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();
    }
    // A fixed path: frame n stands at the same place in every run, and every variant walks it
    // whole (STILLHOUSE_HOUSE_FRAMES frames, 80 by default; the smoke run takes a few).
    const int kPathFrames = PathFrames();
    std::vector<double> ms;
    ms.reserve(100000);
    long long allocations = 0;
    double instances = 0, lights = 0, rooms = 0, overdraw = 0, baked = 0;
    const double cpuBefore = ProcessCpuSeconds();
    int frame = 0;
    for (auto _ : state) {
        house.Place(static_cast<double>(frame++ % kPathFrames) / kPathFrames);
        const auto t0 = std::chrono::steady_clock::now();
        const long long before = bench::AllocationCount();
        glBeginQuery(GL_SAMPLES_PASSED, query);
        house.renderer->Render(*house.world, kWidth, kHeight);
        glEndQuery(GL_SAMPLES_PASSED);
        glFinish();  // the frame is done only when the rasteriser is
        allocations += bench::AllocationCount() - before;
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        instances += house.renderer->lastFrame().meshInstances;
        lights += house.renderer->lastFrame().lights;
        rooms += house.renderer->lastFrame().rooms;
        baked += house.renderer->lastFrame().bakedMeshes;
        GLuint64 samples = 0;  // ready: the frame is finished
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &samples);
        overdraw += static_cast<double>(samples) / (kWidth * kHeight * v.scale * v.scale);
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    glDeleteQueries(1, &query);
    Shoot(house, name);
    if (ms.empty()) return;
    const double n = static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, static_cast<size_t>(n * 0.99))];
    state.counters["max_ms"] = ms.back();
    state.counters["instances"] = instances / n;
    state.counters["lights"] = lights / n;
    state.counters["rooms"] = rooms / n;
    state.counters["baked"] = baked / n;
    // Samples that passed the depth test per pixel drawn, the pre-pass's included.
    state.counters["overdraw"] = overdraw / n;
    // CPU time of every thread (the rasteriser's too) per frame: steadier than the wall clock
    // on a machine shared with other work.
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
}

template <class H>
void Register(const char* name, Variant v) {
    benchmark::RegisterBenchmark(name, [v, n = std::string(name)](benchmark::State& s) { Run<H>(s, v, n); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(PathFrames());
}

const int kRegistered = [] {
    Register<House>("BM_RenderHouse/full", {});
    Register<House>("BM_RenderHouse/scale50", {.scale = 0.5f});
    Register<House>("BM_RenderHouse/scale75", {.scale = 0.75f});
    Register<House>("BM_RenderHouse/lights0", {.maxLights = 0});
    Register<House>("BM_RenderHouse/lights1", {.maxLights = 1});
    Register<House>("BM_RenderHouse/lights4", {.maxLights = 4});
    Register<House>("BM_RenderHouse/fullShading", {.shading = engine::gl::RenderSettings::Shading::Full});
    Register<House>("BM_RenderHouse/noPrePass", {.depthPrePass = false});
    Register<House>("BM_RenderHouse/nextDoorLights",
                    {.roomLights = engine::gl::RenderSettings::RoomLights::NextDoor});
    Register<House>("BM_RenderHouse/everyLight",
                    {.roomLights = engine::gl::RenderSettings::RoomLights::Every});
    Register<House>("BM_RenderHouse/noRooms", {.rooms = false});
    Register<House>("BM_RenderHouse/noCulling", {.culling = false});
    Register<SceneHouse>("BM_RenderDevelopmentScene/full", {});
    Register<SceneHouse>("BM_RenderDevelopmentScene/scale50", {.scale = 0.5f});
    Register<SceneHouse>("BM_RenderDevelopmentScene/scale75", {.scale = 0.75f});
    Register<SceneHouse>("BM_RenderDevelopmentScene/lights0", {.maxLights = 0});
    Register<SceneHouse>("BM_RenderDevelopmentScene/unbaked", {.baked = false});
    // The renderer before the bake and the cheap tier: every lamp per pixel, full shading.
    Register<SceneHouse>("BM_RenderDevelopmentScene/before",
                         {.shading = engine::gl::RenderSettings::Shading::Full, .baked = false});
    Register<SceneHouse>("BM_RenderDevelopmentScene/fullShading",
                         {.shading = engine::gl::RenderSettings::Shading::Full});
    Register<SceneHouse>("BM_RenderDevelopmentScene/noPrePass", {.depthPrePass = false});
    Register<SceneHouse>("BM_RenderDevelopmentScene/nextDoorLights",
                         {.roomLights = engine::gl::RenderSettings::RoomLights::NextDoor});
    Register<SceneHouse>("BM_RenderDevelopmentScene/everyLight",
                         {.roomLights = engine::gl::RenderSettings::RoomLights::Every});
    Register<SceneHouse>("BM_RenderDevelopmentScene/noRooms", {.rooms = false});
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
