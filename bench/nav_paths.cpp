// Path queries across a house of 16 rooms: mean and 99th percentile per query, and the
// allocations a query makes (none expected: buffers are made once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavFixtures.h"

// Times three uses of the navigation system on a fixture house: finding paths, snapping points to
// the mesh, and building the mesh. The two query benchmarks first build the mesh, then draw start
// and end points from it with a fixed-seed generator, so that work stays outside the timed loop
// and repeats from run to run. The path benchmark also takes its own clock readings around each
// query, because percentiles need the single timings.
STILLHOUSE_COUNT_ALLOCATIONS()

namespace {

using engine::Vector3;

struct Query {
    Vector3 from, to;
};

// Random walkable points of rooms at least three rooms apart (Manhattan), so each path crosses
// the house through several doors.
std::vector<Query> MakeQueries(engine::NavMeshSystem& nav, int count) {
    std::vector<Query> out;
    unsigned seed = 12345;
    // Unsigned arithmetic wraps, which the generator relies on. The top 24 bits fit a float
    // exactly, so the result stays in [0, 1) and next() * 16 never reaches 16.
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    // Rejected pairs add nothing, so the loop ends only after count pairs have been sampled; the
    // mesh must be built beforehand.
    while (static_cast<int>(out.size()) < count) {
        const int a = static_cast<int>(next() * 16), b = static_cast<int>(next() * 16);
        // Rooms are numbered row by row, four to a row: 1 and 14 are 3 rows and 1 column apart, so
        // they pass, while 5 and 10 give 1 + 1 and are drawn again.
        if (std::abs(a / 4 - b / 4) + std::abs(a % 4 - b % 4) < 3) {
            continue;
        }
        auto point = [&](int room) {
            const int row = room / 4, column = room % 4;
            // Rooms repeat every 6 m and the point keeps half a metre from the cell's edges: room
            // 6 gives x from 6.5 to 11.5 and z from 12.5 to 17.5.
            return Vector3(static_cast<float>(row * 6) + 0.5f + next() * 5, 0,
                           static_cast<float>(column * 6) + 0.5f + next() * 5);
        };
        engine::NavMeshHit ha, hb;
        if (!nav.SamplePosition(point(a), ha, 0.5f, engine::NavMesh::AllAreas) ||
            !nav.SamplePosition(point(b), hb, 0.5f, engine::NavMesh::AllAreas)) {
            continue;
        }
        out.push_back({ha.position, hb.position});
    }
    return out;
}

void BM_PathAcrossHouse(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Warn);
    engine::World world;
    engine::NavMeshSystem& nav = world.Get<engine::NavMeshSystem>();
    const navfix::Soup house = navfix::House();
    if (!nav.Build(navfix::Settings(), house.vertices, house.indices)) {
        state.SkipWithError("house navigation mesh did not build");
        return;
    }
    const std::vector<Query> queries = MakeQueries(nav, 4096);
    std::vector<double> micros;
    // Reserved before the allocation count starts, so that storing a timing never allocates inside
    // the loop.
    micros.reserve(1 << 20);
    engine::NavMeshPath path;
    size_t i = 0;
    long long failed = 0, corners = 0;
    const long long allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = nav.CalculatePath(q.from, q.to, engine::NavMesh::AllAreas, path);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(path.corners.data());
        // A query that succeeds without a complete path counts as failed too.
        if (!ok || path.status != engine::NavMeshPathStatus::PathComplete) {
            ++failed;
        }
        corners += static_cast<long long>(path.corners.size());
        // Timings past the reserved capacity are dropped rather than letting the vector grow.
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    // Read before the counters below are filled in, which may allocate themselves.
    const long long allocations = bench::AllocationCount() - allocationsBefore;
    if (micros.empty()) {
        return;
    }
    double sum = 0;
    for (double m : micros) {
        sum += m;
    }
    std::sort(micros.begin(), micros.end());
    const double n = static_cast<double>(state.iterations());
    // Divided by the stored timings, which can be fewer than the iterations.
    state.counters["mean_us"] = sum / static_cast<double>(micros.size());
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["max_us"] = micros.back();
    state.counters["corners"] = static_cast<double>(corners) / n;
    state.counters["allocs_per_query"] = static_cast<double>(allocations) / n;
    state.counters["incomplete"] = static_cast<double>(failed);
}
BENCHMARK(BM_PathAcrossHouse);

void BM_SamplePosition(benchmark::State& state) {
    engine::World world;
    engine::NavMeshSystem& nav = world.Get<engine::NavMeshSystem>();
    const navfix::Soup house = navfix::House();
    nav.Build(navfix::Settings(), house.vertices, house.indices);
    const std::vector<Query> queries = MakeQueries(nav, 1024);
    size_t i = 0;
    engine::NavMeshHit hit;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        // The offset puts the point about 1.06 m from the mesh point, within the 2 m search
        // radius.
        benchmark::DoNotOptimize(nav.SamplePosition(q.to + Vector3(0.3f, 1.0f, -0.2f), hit, 2.0f, -1));
    }
}
BENCHMARK(BM_SamplePosition);

void BM_BuildHouse(benchmark::State& state) {
    engine::World world;
    engine::NavMeshSystem& nav = world.Get<engine::NavMeshSystem>();
    const navfix::Soup house = navfix::House();
    engine::log::SetLevel(engine::log::Level::Warn);
    for (auto _ : state) {
        benchmark::DoNotOptimize(nav.Build(navfix::Settings(), house.vertices, house.indices));
    }
    state.counters["polygons"] = nav.buildInfo().polygons;
    state.counters["triangles"] = nav.buildInfo().inputTriangles;
}
BENCHMARK(BM_BuildHouse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
