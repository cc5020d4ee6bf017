// Physics queries and one step on a house-sized scene built in code: 16 rooms of 5 x 5 m in a
// 4 x 4 grid, each with floor, ceiling, walls with doorways, furniture and a room trigger
// volume (over 300 colliders in all). Each benchmark also reports heap allocations per call.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using namespace engine;

constexpr int RoomLayer = 8;
constexpr int WallLayer = 9;
constexpr float RoomSize = 5;
constexpr float RoomHeight = 3;
// What the monster's sight line uses: everything but rooms and layer 2.
constexpr std::uint32_t SightMask = ~((1u << RoomLayer) | (1u << 2));

struct House {
    World world;
    PhysicsWorld& physics;
    int colliders = 0;
    std::vector<Vector3> eyes;  // one per room, eye height
    Rigidbody* player = nullptr;

    House() : physics(world.Get<PhysicsWorld>()) {
        world.MakeCurrent();
        for (int rx = 0; rx < 4; ++rx) {
            for (int rz = 0; rz < 4; ++rz) BuildRoom(Vector3(rx * RoomSize, 0, rz * RoomSize));
        }
        GameObject* go = world.CreateGameObject("player");
        go->transform().SetPosition(eyes[0] - Vector3(0, 0.6f, 0));
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        player = go->AddComponent<Rigidbody>();
        player->SetFreezeRotation(true);
        player->SetDrag(5);
        physics.Simulate(0.02f);
    }

    void AddBox(const char* name, const Vector3& centre, const Vector3& size, int layer,
                bool trigger = false) {
        GameObject* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(centre);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        ++colliders;
    }

    void BuildRoom(const Vector3& corner) {
        const float h = RoomSize / 2, t = 0.1f, door = 1.0f;
        const Vector3 c = corner + Vector3(h, 0, h);
        AddBox("floor", c + Vector3(0, -t / 2, 0), {RoomSize, t, RoomSize}, 0);
        AddBox("ceiling", c + Vector3(0, RoomHeight + t / 2, 0), {RoomSize, t, RoomSize}, 0);
        // Each wall in two pieces around a doorway in its middle.
        const float piece = (RoomSize - door) / 2;
        const float offset = door / 2 + piece / 2;
        for (float s : {-1.0f, 1.0f}) {
            AddBox("wall", c + Vector3(-h, RoomHeight / 2, s * offset), {t, RoomHeight, piece}, WallLayer);
            AddBox("wall", c + Vector3(h, RoomHeight / 2, s * offset), {t, RoomHeight, piece}, WallLayer);
            AddBox("wall", c + Vector3(s * offset, RoomHeight / 2, -h), {piece, RoomHeight, t}, WallLayer);
            AddBox("wall", c + Vector3(s * offset, RoomHeight / 2, h), {piece, RoomHeight, t}, WallLayer);
        }
        // Furniture along the walls: beds, cupboards, tables, boxes.
        for (int i = 0; i < 9; ++i) {
            const float along = -h + 0.6f + 0.45f * static_cast<float>(i);
            const Vector3 at = (i % 2) ? Vector3(along, 0.4f, -h + 0.5f) : Vector3(h - 0.5f, 0.4f, along);
            AddBox("prop", c + at, {0.6f, 0.8f, 0.4f}, 0);
        }
        AddBox("room", c + Vector3(0, RoomHeight / 2, 0), {RoomSize - 0.2f, RoomHeight, RoomSize - 0.2f},
               RoomLayer, true);
        eyes.push_back(c + Vector3(0, 1.6f, 0));
    }
};

House& TheHouse() {
    static House house;
    return house;
}

// Precomputed query directions so that each call differs a little.
std::vector<Vector3> Directions(int n) {
    std::vector<Vector3> d;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        d.push_back(glm::normalize(Vector3(std::cos(a), -0.1f, std::sin(a))));
    }
    return d;
}

void ReportAllocations(benchmark::State& state, long long before) {
    state.counters["allocs_per_call"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}

void BM_Raycast2m(benchmark::State& state) {
    House& house = TheHouse();
    const auto dirs = Directions(64);
    RaycastHit hit;
    size_t i = 0;
    int hits = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        // Half the rays start a metre out from the room's middle, so they reach walls and props.
        const Vector3& d = dirs[i % dirs.size()];
        const Vector3 eye = house.eyes[i % house.eyes.size()] + d * ((i & 1) ? 1.0f : 0.0f);
        hits += house.physics.Raycast(eye, d, hit, 2.0f, SightMask) ? 1 : 0;
        ++i;
    }
    ReportAllocations(state, before);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.counters["colliders"] = house.colliders;
}
BENCHMARK(BM_Raycast2m);

void BM_Linecast5m(benchmark::State& state) {
    House& house = TheHouse();
    const auto dirs = Directions(64);
    RaycastHit hit;
    size_t i = 0;
    int hits = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        const Vector3& eye = house.eyes[i % house.eyes.size()];
        hits += house.physics.Linecast(eye, eye + dirs[i % dirs.size()] * 5.0f, hit, SightMask,
                                       QueryTriggerInteraction::Collide)
                    ? 1
                    : 0;
        ++i;
    }
    ReportAllocations(state, before);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Linecast5m);

void BM_SphereCast10m(benchmark::State& state) {
    House& house = TheHouse();
    const auto dirs = Directions(64);
    RaycastHit hit;
    size_t i = 0;
    int hits = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        const Vector3 from = house.eyes[i % house.eyes.size()] - Vector3(0, 0.6f, 0);
        hits += house.physics.SphereCast(from, 0.25f, dirs[i % dirs.size()], hit, 10.0f, SightMask,
                                         QueryTriggerInteraction::Ignore)
                    ? 1
                    : 0;
        ++i;
    }
    ReportAllocations(state, before);
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SphereCast10m);

// One fixed step: the walking player body against the static house (and the room triggers).
void BM_PhysicsStep(benchmark::State& state) {
    House& house = TheHouse();
    Transform& t = house.player->transform();
    const Vector3 home = t.position();
    int n = 0;
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        // Walk back and forth inside the first room.
        if (++n % 100 == 0) t.SetPosition(home);
        house.player->AddForce(Vector3(0.3f, 0, 0.2f), ForceMode::Impulse);
        house.physics.Simulate(0.02f);
    }
    ReportAllocations(state, before);
    state.counters["colliders"] = house.colliders + 1;
}
BENCHMARK(BM_PhysicsStep);

// What every query pays up front to notice moved colliders when nothing moved.
void BM_SyncNothingMoved(benchmark::State& state) {
    House& house = TheHouse();
    for (auto _ : state) house.physics.SyncTransforms();
}
BENCHMARK(BM_SyncNothingMoved);

}  // namespace

BENCHMARK_MAIN();
