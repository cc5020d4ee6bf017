// Per-frame cost of the tween and timer phases at scale: 10,000 running tweens (ns per tween)
// and 10,000 pending timers none of which is due (ns per timer), with the allocations a frame
// makes (none expected once running).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/time/Timers.h"
#include "engine/time/TweenTargets.h"
#include "engine/time/Tweens.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using namespace engine;

constexpr int kCount = 10'000;
constexpr float kFrame = 1.0f / 60.0f;

struct Fader : Component, IFadeTarget {
    float alpha = 1;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    const Object* TweenOwner() const override { return this; }
};

/// Runs `frame` once per iteration; reports wall ns per item and allocations per frame
/// (counted inside the frames only, not in the harness around them).
template <class F>
void Measure(benchmark::State& state, int items, F&& frame) {
    long long allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long long before = bench::AllocationCount();
        frame();
        allocations += bench::AllocationCount() - before;
    }
    const auto ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ns_per_item"] = ns / (frames * items);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// Fades on widget stand-ins, all endless yoyo loops so none ends while measured.
void BM_RunningFadeTweens(benchmark::State& state) {
    log::Init(log::Level::Warn);
    World world;
    std::vector<Fader*> faders;
    for (int i = 0; i < kCount; ++i) {
        faders.push_back(world.CreateGameObject("f")->AddComponent<Fader>());
        Tweens::DOFade(faders.back(), 0.f, 0.5f + 0.0001f * i)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
    }
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    Measure(state, kCount, [&] { world.Step(kFrame); });
    benchmark::DoNotOptimize(faders.front()->alpha);
}
BENCHMARK(BM_RunningFadeTweens)->Unit(benchmark::kMicrosecond);

// A mix of the kinds the game runs most: local moves, rotations, scales and plain floats.
void BM_RunningMixedTweens(benchmark::State& state) {
    log::Init(log::Level::Warn);
    World world;
    std::vector<float> values(kCount / 4, 0.f);
    for (int i = 0; i < kCount; ++i) {
        Transform& t = world.CreateGameObject("t")->transform();
        const float d = 0.5f + 0.0001f * i;
        Tween tw;
        switch (i % 4) {
            case 0:
                tw = Tweens::DOLocalMove(&t, {1, 2, 3}, d);
                break;
            case 1:
                tw = Tweens::DOLocalRotate(&t, {0, 90, 0}, d);
                break;
            case 2:
                tw = Tweens::DOScale(&t, 1.2f, d);
                break;
            default: {
                float* v = &values[static_cast<size_t>(i / 4)];
                tw = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, d);
            }
        }
        tw.SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    Measure(state, kCount, [&] { world.Step(kFrame); });
    benchmark::DoNotOptimize(values.front());
}
BENCHMARK(BM_RunningMixedTweens)->Unit(benchmark::kMicrosecond);

// Short tweens and two-step sequences that end and are made again every few frames, as the
// heartbeat's pulse and the HUD's fades are: once warm, their slots and buffers are reused.
void BM_RemadeTweensAndSequences(benchmark::State& state) {
    log::Init(log::Level::Warn);
    World world;
    std::vector<Transform*> icons;
    std::vector<Fader*> faders;
    for (int i = 0; i < 100; ++i) {
        icons.push_back(&world.CreateGameObject("icon")->transform());
        faders.push_back(world.CreateGameObject("f")->AddComponent<Fader>());
    }
    int frame = 0;
    const auto step = [&] {
        // Each frame one tenth of the objects starts a new pulse and a new fade.
        for (size_t i = static_cast<size_t>(frame % 10); i < icons.size(); i += 10) {
            Tweens::NewSequence()
                .Append(Tweens::DOScale(icons[i], 1.2f, 0.05f))
                .Append(Tweens::DOScale(icons[i], 1.0f, 0.05f));
            Tweens::DOFade(faders[i], frame % 20 < 10 ? 0.f : 1.f, 0.1f);
        }
        ++frame;
        world.Step(kFrame);
    };
    for (int i = 0; i < 120; ++i) step();
    Measure(state, static_cast<int>(icons.size()), step);
}
BENCHMARK(BM_RemadeTweensAndSequences)->Unit(benchmark::kMicrosecond);

// Timers far in the future on both clocks: a frame only looks at the heads of the heaps.
void BM_PendingTimers(benchmark::State& state) {
    log::Init(log::Level::Warn);
    World world;
    Timers& timers = world.Get<Timers>();
    int fired = 0;
    for (int i = 0; i < kCount; ++i) {
        const auto clock = i % 2 ? TimerClock::Unscaled : TimerClock::Game;
        if (i % 3 == 0) {
            timers.Every(
                1e6 + i, [&fired] { ++fired; }, clock);
        } else {
            timers.After(
                1e6 + i, [&fired] { ++fired; }, clock);
        }
    }
    world.Step(kFrame);
    Measure(state, kCount, [&] { world.Step(kFrame); });
    if (fired != 0) state.SkipWithError("a timer fired");
}
BENCHMARK(BM_PendingTimers);

}  // namespace

BENCHMARK_MAIN();
