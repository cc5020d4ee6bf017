// The monsters' frame: a 16-room house (4 x 4 rooms of 6 m, a door in every inner wall,
// furniture in every room) with 1, 4, 16 or 64 monsters from the monster template, all
// chasing the player: each computes a full walking path to the player every frame, runs its
// vision test (the sight line included) and its chase step. The player moves to another
// corner room every second so that the paths keep crossing the house.
//
// Reported: the whole frame's median and 99th percentile, the monsters' own part of it (their
// Update and LateUpdate, timed from inside the frame), and heap allocations per steady frame.
// Budgets (release, one core): 1 monster <= 40 us of monster work, 64 monsters <= 2 ms per
// frame, 0 allocations per frame.
// Full figures: bench_monsters --benchmark_min_time=2 (ctest runs a few iterations).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/Assets.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/GameSetup.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;

constexpr int kRooms = 4;
// Frames between the player's moves: often enough that the monsters stay strung out along
// their paths across the house instead of piling up on the player.
constexpr int kMoveEvery = 60;
constexpr float kRoom = 6, kWall = 0.2f, kHeight = 2.6f, kDoor = 1.2f;

// Brackets the monsters' Update and LateUpdate: one made before them, one after, with the same
// execution order, so ties run in creation order around them.
struct MonsterClock {
    Clock::time_point start;
    double micros = 0;
};
MonsterClock g_clock;

struct ClockStart : engine::Component {
    void Update() override { g_clock.start = Clock::now(); }
    void LateUpdate() override { g_clock.start = Clock::now(); }
};
struct ClockStop : engine::Component {
    void Update() override { Add(); }
    void LateUpdate() override { Add(); }
    static void Add() {
        g_clock.micros += std::chrono::duration<double, std::micro>(Clock::now() - g_clock.start).count();
    }
};

void Box(engine::World& world, const Vector3& min, const Vector3& max) {
    engine::GameObject* go = world.CreateGameObject("Box");
    go->transform().SetPosition((min + max) * 0.5f);
    go->AddComponent<engine::BoxCollider>()->SetSize(max - min);
}

/// The house of the navigation benchmark, as static colliders: walls with doors whose place
/// varies so that paths zigzag, outer walls, and a table, a bed and a cupboard in every room.
void BuildHouse(engine::World& world) {
    const float size = kRooms * kRoom;
    Box(world, {0, -0.2f, 0}, {size, 0, size});
    for (int line = 1; line < kRooms; ++line) {
        const float at = line * kRoom;
        for (int cell = 0; cell < kRooms; ++cell) {
            const float lo = cell * kRoom;
            const float door = lo + 1.0f + static_cast<float>((line * 3 + cell * 2) % 4);
            Box(world, {lo, 0, at - kWall / 2}, {door, kHeight, at + kWall / 2});
            Box(world, {door + kDoor, 0, at - kWall / 2}, {lo + kRoom, kHeight, at + kWall / 2});
            Box(world, {at - kWall / 2, 0, lo}, {at + kWall / 2, kHeight, door});
            Box(world, {at - kWall / 2, 0, door + kDoor}, {at + kWall / 2, kHeight, lo + kRoom});
        }
    }
    Box(world, {-kWall, 0, -kWall}, {size + kWall, kHeight, 0});
    Box(world, {-kWall, 0, size}, {size + kWall, kHeight, size + kWall});
    Box(world, {-kWall, 0, 0}, {0, kHeight, size});
    Box(world, {size, 0, 0}, {size + kWall, kHeight, size});
    for (int i = 0; i < kRooms; ++i) {
        for (int j = 0; j < kRooms; ++j) {
            const float x = i * kRoom, z = j * kRoom;
            Box(world, {x + 2.2f, 0, z + 2.4f}, {x + 3.6f, 0.8f, z + 3.4f});  // table
            Box(world, {x + 1.2f, 0, z + 4.0f}, {x + 3.0f, 0.5f, z + 5.0f});  // bed
            Box(world, {x + 4.0f, 0, z + 1.0f}, {x + 4.8f, 2.0f, z + 1.6f});  // cupboard
        }
    }
    engine::GameObject* nav = world.CreateGameObject("Navigation");
    nav->AddComponent<engine::NavMeshSettings>()->settings.agentRadius = 0.3f;
}

/// A clear floor point of room (i, j), `k` varying it within the room.
Vector3 RoomPoint(int i, int j, int k) {
    return {i * kRoom + 1.0f + static_cast<float>(k % 2) * 3.6f, 0,
            j * kRoom + 1.0f + static_cast<float>(k / 2 % 2) * 2.2f};
}

class MonsterHouse {
  public:
    explicit MonsterHouse(int monsters) {
        namespace fs = std::filesystem;
        _dataDir = fs::temp_directory_path() / ("stillhouse-bench-monsters-" + std::to_string(::getpid()));
        fs::remove_all(_dataDir);
        fs::create_directories(_dataDir);
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world = std::make_unique<engine::World>(
            engine::WorldOptions{11, STILLHOUSE_CONTENT_DIR, _dataDir.string()});
        std::string error;
        if (!engine::PrepareWorld(*world, error)) {
            problem = error;
            return;
        }
        // A later level: a chase never ends by distance.
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        BuildHouse(*world);
        world->Get<engine::NavMeshSystem>().BuildFromLoadedScenes();

        engine::Assets& assets = world->Get<engine::Assets>();
        engine::GameObject* player = engine::Instantiate(assets.LoadTemplate("Prefabs/Character"));
        if (!player || !Character::Instance) {
            problem = "no player";
            return;
        }
        _player = &player->transform();
        MovePlayer();

        // Seen from anywhere in the house, so every monster facing the player casts its sight
        // line; never close enough to strike, so every monster keeps chasing.
        auto data = std::make_shared<EnemyData>(*assets.Load<EnemyData>("assets/monster/Default.json"));
        data->VisionDistanse = 1000;
        data->AttackDistance = 0;
        _data = data;

        registry = world->CreateGameObject("Enemies")->AddComponent<EnemyController>();
        world->CreateGameObject("Clock start")->AddComponent<ClockStart>();
        engine::GameObject* holder = world->CreateGameObject("Monsters");
        holder->SetActive(false);
        auto monsterTemplate = assets.LoadTemplate("Prefabs/Monster");
        for (int n = 0; n < monsters; ++n) {
            const int room = (n * 7 + 5) % (kRooms * kRooms);
            engine::GameObject* go =
                engine::Instantiate(monsterTemplate, RoomPoint(room / kRooms, room % kRooms, n / 16),
                                    engine::math::Identity(), &holder->transform());
            if (!go) {
                problem = "no monster";
                return;
            }
            auto* enemy = go->GetComponent<Enemy>();
            enemy->Data = _data;
            enemy->Target = _player;
            registry->Enemies.emplace_back(enemy);
        }
        holder->SetActive(true);
        world->CreateGameObject("Clock stop")->AddComponent<ClockStop>();
        world->Step(1.f / 60.f);
        for (const auto& e : registry->Enemies) {
            if (!e || !e->IsActiveMonster()) {
                problem = "a monster stayed inert";
                return;
            }
            e->SetState(std::make_unique<Assets::Scripts::Enemies::ChaseEnemyState>(*e));
        }
    }
    ~MonsterHouse() {
        world.reset();
        std::filesystem::remove_all(_dataDir);
    }

    /// The player to the next corner room, standing still.
    void MovePlayer() {
        static const int corners[4][2] = {{0, 0}, {3, 3}, {0, 3}, {3, 0}};
        const int* c = corners[_corner++ % 4];
        _player->SetPosition(RoomPoint(c[0], c[1], 0) + Vector3(0, 0.9f, 0));
        if (auto* body = _player->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(Vector3(0));
        }
    }

    void Frame() {
        if (++_frames % kMoveEvery == 0) {
            MovePlayer();
        }
        world->Step(1.f / 60.f);
    }

    std::unique_ptr<engine::World> world;
    EnemyController* registry = nullptr;
    std::string problem;

  private:
    std::filesystem::path _dataDir;
    engine::Transform* _player = nullptr;
    std::shared_ptr<const EnemyData> _data;
    int _corner = 0;
    long _frames = 0;
};

double Percentile(std::vector<double>& v, int p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

void BM_MonstersChasing(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Error);
    const int monsters = static_cast<int>(state.range(0));
    MonsterHouse house(monsters);
    if (!house.problem.empty()) {
        state.SkipWithError(house.problem.c_str());
        return;
    }
    // Warm up through every corner move (the player's four rooms, the monsters crowding round
    // the player between moves), so every buffer has grown to its working size: the physics
    // contact lists grow with the largest crowd.
    for (int i = 0; i < 1500; ++i) {
        house.Frame();
    }
    std::vector<double> frame, monsterWork;
    frame.reserve(1 << 16);
    monsterWork.reserve(1 << 16);
    long long chasing = 0;
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        g_clock.micros = 0;
        const auto t0 = Clock::now();
        house.Frame();
        const auto t1 = Clock::now();
        if (frame.size() < frame.capacity()) {
            frame.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            monsterWork.push_back(g_clock.micros);
        }
    }
    const long long allocations = bench::AllocationCount() - allocationsBefore;
    for (const auto& e : house.registry->Enemies) {
        chasing +=
            e && dynamic_cast<const Assets::Scripts::Enemies::ChaseEnemyState*>(e->CurrentState()) ? 1 : 0;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_median_us"] = Percentile(frame, 50);
    state.counters["frame_p99_us"] = Percentile(frame, 99);
    state.counters["monsters_median_us"] = Percentile(monsterWork, 50);
    state.counters["monsters_p99_us"] = Percentile(monsterWork, 99);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["chasing"] = static_cast<double>(chasing);
}
BENCHMARK(BM_MonstersChasing)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
