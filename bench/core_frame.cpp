// One frame of the engine over 10,000 components whose per-frame step does nothing: the fixed
// cost the frame loop adds per component (target: at most 20 ns per component per frame), and
// the heap allocations a frame makes (target: none).
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/World.h"

STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

struct Idle : engine::Component {
    void Update() override {}
};

void BM_FrameOverIdleComponents(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int perObject = 10;
    engine::World world;
    for (int i = 0; i < components / perObject; ++i) {
        engine::GameObject* go = world.CreateGameObject("idle");
        for (int k = 0; k < perObject; ++k) {
            go->AddComponent<Idle>();
        }
    }
    world.Step(1.f / 60.f);  // first frame: starts run once
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        world.Step(1.f / 60.f);
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * components);
    // Seconds per component per frame (shown with an SI prefix, "n" = nanoseconds).
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(components),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOverIdleComponents)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
