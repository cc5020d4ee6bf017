// A full game frame of the shipped game scene "Development_scene", loaded through the real
// registry with a level started (the second level, tutorial done): the HUD, the player, the
// level's quests and 1, 4, 16 or 64 monsters (clones of the scene's own monster, spread over its
// patrol points). The player walks in a slow circle from the keyboard the whole time.
//   patrol: ghost mode, so the monsters walk their rounds, listening and looking but never
//           finding the player;
//   chase:  every monster hunts the player (sight from anywhere, a full path every frame) and
//           never strikes, so the chase goes on.
// Also the interaction scan on its own: the player's camera ray aimed at a usable object, at
// nothing, and switching between the two every scan (focus and button changes included).
//
// Counters: frame median / p99 (World::Step: logic, physics, navigation; no drawing), the
// profile's split of the median frame, heap allocations per steady frame.
// Full figures: taskset -c 0 bench_level_frame --benchmark_min_time=2 (ctest runs a few).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/boot/ContentSetup.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/Instantiate.h"
#include "engine/store/EncryptedPlayerPrefs.h"
#include "game/GameSetup.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyPoints.h"
#include "game/input/InputSystem.h"
#include "game/interaction/InteractableObject.h"
#include "game/interaction/InteractionScaner.h"
#include "game/level/PlayerData.h"
#include "game/player/Character.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using engine::Vector3;
using Clock = std::chrono::steady_clock;
constexpr float kDelta = 1.f / 60.f;

enum Mode { Patrol = 0, Chase = 1 };

/// The shipped scene with a level running, in a fresh store of its own.
class Level {
  public:
    explicit Level(bool ghost) {
        namespace fs = std::filesystem;
        _data = fs::temp_directory_path() / ("stillhouse-bench-level-" + std::to_string(::getpid()));
        fs::remove_all(_data);
        fs::create_directories(_data);
        RegisterGameComponents(engine::ComponentRegistry::Instance());
        world =
            std::make_unique<engine::World>(engine::WorldOptions{5, STILLHOUSE_CONTENT_DIR, _data.string()});
        world->MakeCurrent();
        std::string error;
        if (!engine::PrepareWorld(*world, error)) {
            problem = error;
            return;
        }
        world->Get<engine::Screen>().SetResolution(1280, 720);
        world->Get<InputSpace::InputSystem>().SetForcedInputType(InputSpace::InputType::Standalone);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::GdprKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::TutorialCompletedKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::CurrentLevelKey, 1);
        engine::EncryptedPlayerPrefs::SetInt(PlayerData::LevelToStartKey, 1);
        PlayerData::SetGhostMode(ghost);
        if (!world->sceneManager().LoadScene("Development_scene")) {
            problem = "Development_scene did not load";
            return;
        }
        Steps(5);
        if (!Character::Instance || !EnemyController::Instance ||
            EnemyController::Instance->Enemies.empty() || !EnemyController::Instance->Enemies[0]) {
            problem = "the scene has no player or no monster";
        }
    }
    ~Level() {
        world.reset();
        std::filesystem::remove_all(_data);
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) world->Step(kDelta);
    }

    /// Clones of the level's live monster (the scene has one per level; only the running
    /// level's is awake) beside it until `count` are live, each at the next patrol point, all
    /// in the registry. False with `problem` set when one does not come alive.
    bool CloneMonsters(int count) {
        auto& enemies = EnemyController::Instance->Enemies;
        Enemy* first = nullptr;
        int live = 0;
        for (const auto& e : enemies) {
            if (e && e->IsActiveMonster()) {
                first = first ? first : e.get();
                ++live;
            }
        }
        if (!first) {
            problem = "no monster of the running level is awake";
            return false;
        }
        const engine::GameObject& original = first->gameObject();
        std::vector<Vector3> points;
        if (EnemyPoints* patrol = first->_pathPoints.get()) {
            for (const auto& p : patrol->_points) {
                if (p) points.push_back(p->position());
            }
        }
        if (points.empty()) points.push_back(original.transform().position());
        for (int n = live; n < count; ++n) {
            const Vector3 at = points[static_cast<size_t>(n) % points.size()] +
                               Vector3(0.4f * static_cast<float>(n / points.size() % 3), 0, 0);
            engine::GameObject* copy = engine::Instantiate(original, at, original.transform().rotation(),
                                                           original.transform().parent());
            Enemy* enemy = copy ? copy->GetComponent<Enemy>() : nullptr;
            if (!enemy) {
                problem = "a clone of the monster has no Enemy";
                return false;
            }
            enemies.emplace_back(enemy);
        }
        Steps(1);
        live = 0;
        for (const auto& e : enemies) live += e && e->IsActiveMonster() ? 1 : 0;
        if (live != count) {
            problem = "a cloned monster stayed inert";
            return false;
        }
        return true;
    }

    /// Every monster sees the player from anywhere, never strikes, and starts chasing.
    void HuntThePlayer() {
        auto& enemies = EnemyController::Instance->Enemies;
        // The monsters' navigation holds on to the tuning they started with, so the shared
        // asset itself is retuned (this world's own copy, made non-const by the loader).
        for (const auto& e : enemies) {
            if (!e || !e->IsActiveMonster()) continue;
            auto& tuning = const_cast<EnemyData&>(*e->Data);
            tuning.VisionDistanse = 1000;
            tuning.AttackDistance = 0;
            e->SetState(std::make_unique<Assets::Scripts::Enemies::ChaseEnemyState>(*e));
        }
    }

    /// The player holds "w" and turns a little every frame: a slow circle.
    void WalkInACircle() {
        engine::Cursor::SetVisible(false);
        world->Get<engine::InputState>().InjectKey("w", true);
    }
    void Frame() {
        world->Get<engine::InputState>().InjectMouseMotion({4, 0});
        world->Step(kDelta);
    }

    std::unique_ptr<engine::World> world;
    std::string problem;

  private:
    std::filesystem::path _data;
};

double Percentile(std::vector<double> v, int p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * static_cast<size_t>(p) / 100)];
}

// state.range(0): monsters; state.range(1): Patrol or Chase.
void BM_LevelFrame(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Error);
    const bool chase = state.range(1) == Chase;
    Level level(!chase);
    if (level.problem.empty()) level.CloneMonsters(static_cast<int>(state.range(0)));
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    if (chase) level.HuntThePlayer();
    level.WalkInACircle();
    // Two laps of the circle first: every buffer grows to its working size, every state the
    // walk reaches has been entered once (the ctest smoke run shortens it).
    const char* warmup = std::getenv("STILLHOUSE_BENCH_WARMUP");
    const int warmupFrames = warmup ? std::max(1, std::atoi(warmup)) : 1200;
    for (int i = 0; i < warmupFrames; ++i) level.Frame();

    engine::FrameProfile& profile = level.world->profile();
    profile.SetEnabled(true);
    profile.TakeFrame();
    std::vector<double> frame;
    std::array<std::vector<double>, engine::kFrameSections> sections;
    frame.reserve(1 << 17);
    for (auto& s : sections) s.reserve(frame.capacity());
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        level.Frame();
        const auto t1 = Clock::now();
        const auto split = profile.TakeFrame();
        if (frame.size() < frame.capacity()) {
            frame.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            for (size_t s = 0; s < split.size(); ++s) sections[s].push_back(split[s] * 1e6);
        }
    }
    const long long allocations = bench::AllocationCount() - allocationsBefore;
    int alive = 0, chasing = 0;
    for (const auto& e : EnemyController::Instance->Enemies) {
        alive += e && e->IsActiveMonster() ? 1 : 0;
        chasing +=
            e && dynamic_cast<const Assets::Scripts::Enemies::ChaseEnemyState*>(e->CurrentState()) ? 1 : 0;
    }
    state.counters["frame_median_us"] = Percentile(frame, 50);
    state.counters["frame_p99_us"] = Percentile(frame, 99);
    state.counters["logic_median_us"] = Percentile(sections[0], 50);
    state.counters["physics_median_us"] = Percentile(sections[1], 50);
    state.counters["nav_median_us"] = Percentile(sections[2], 50);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<long long>(1, state.iterations()));
    state.counters["monsters"] = alive;
    state.counters["chasing"] = chasing;
    state.counters["player_alive"] = Character::Instance && !Character::Instance->isDead() ? 1 : 0;
}
BENCHMARK(BM_LevelFrame)
    ->ArgNames({"monsters", "chase"})
    ->ArgsProduct({{1, 4, 16, 64}, {Patrol, Chase}})
    ->Unit(benchmark::kMicrosecond);

enum Aim { AtObject = 0, AtNothing = 1, Switching = 2 };

// The scanner's per-frame Update with the main camera held still, aimed as state.range(0) says.
void BM_InteractionScan(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Error);
    Level level(true);
    if (!level.problem.empty()) {
        state.SkipWithError(level.problem.c_str());
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    InteractableObject* usable = nullptr;
    for (InteractableObject* o : level.world->FindObjectsOfType<InteractableObject>()) {
        if (o->gameObject().activeInHierarchy() && o->GetComponent<engine::Collider>()) {
            usable = o;
            break;
        }
    }
    if (!camera || !usable) {
        state.SkipWithError("no main camera or no usable object with a collider");
        return;
    }
    // 1.2 m from the object's collider on the player's side, looking at its centre; "nothing"
    // looks up.
    const Vector3 centre = usable->GetComponent<engine::Collider>()->bounds().center;
    Vector3 toPlayer = Character::Instance->transform().position() - centre;
    toPlayer.y = 0;
    const Vector3 eye = centre + glm::normalize(toPlayer) * 1.2f + Vector3(0, 0.3f, 0);
    const engine::Quaternion atIt =
        engine::math::LookRotation(glm::normalize(centre - eye), Vector3(0, 1, 0));
    const engine::Quaternion away = engine::math::LookRotation(Vector3(0, 1, 0), Vector3(0, 0, 1));
    engine::Transform& view = camera->transform();
    view.SetPosition(eye);
    view.SetRotation(state.range(0) == AtNothing ? away : atIt);
    InteractionScaner scanner;
    scanner.Initialize();
    scanner.Update();
    if (state.range(0) != AtNothing && scanner.currentTarget() != usable) {
        state.SkipWithError("the ray from 1.2 m does not find the object");
        return;
    }
    bool aimed = state.range(0) != AtNothing;
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        if (state.range(0) == Switching) {
            aimed = !aimed;
            view.SetRotation(aimed ? atIt : away);
        }
        scanner.Update();
        benchmark::DoNotOptimize(scanner.currentTarget());
    }
    state.counters["allocs_per_scan"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                                        static_cast<double>(std::max<long long>(1, state.iterations()));
}
BENCHMARK(BM_InteractionScan)->ArgName("aim")->Arg(AtObject)->Arg(AtNothing)->Arg(Switching);

}  // namespace

BENCHMARK_MAIN();
