/*
 * Collects one row of times and one allocation count per frame, then reduces them to median, 99th
 * percentile and maximum when the run ends. BeginFrame and EndFrame must be called in pairs: the
 * first stores the starting clock and counter, the second subtracts them and appends the row.
 * Times stay in seconds until Print turns them into milliseconds.
 */
#include "RunStats.h"

#include <sys/resource.h>

#include <algorithm>

#include "AllocationCount.h"
#include "engine/core/World.h"

namespace app {

namespace {

struct Spread {
    double median = 0, p99 = 0, max = 0;
};

// Takes the values by copy because it sorts them, which leaves the recorded frame order alone. An
// empty list gives zeros.
template <class T>
Spread SpreadOf(std::vector<T> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    const size_t last = values.size() - 1;
    // Picks the nearest recorded value and never averages two. For 600 values the last index is
    // 599, so the median is index 300 and p99 is index 593 (593.01 + 0.5, cut off).
    const auto at = [&](double q) {
        return static_cast<double>(
            values[std::min(last, static_cast<size_t>(q * static_cast<double>(last) + 0.5))]);
    };
    return {at(0.5), at(0.99), static_cast<double>(values[last])};
}

}  // namespace

RunStats::RunStats(engine::World& world, int expectedFrames) : _world(world) {
    _world.profile().SetEnabled(true);
    // A negative count becomes 0 and a huge one stops at 1,048,576 rows; 0 then falls back to room
    // for 65,536.
    const size_t reserve = static_cast<size_t>(std::clamp(expectedFrames, 0, 1 << 20));
    _frames.reserve(reserve > 0 ? reserve : 1 << 16);
    _allocations.reserve(_frames.capacity());
}

void RunStats::BeginFrame() {
    _world.profile().TakeFrame();  // what ran between frames is no frame's
    _allocationsAtStart = AllocationCount();
    // The clock is read last, so resetting the profile and reading the counter stay out of the
    // frame's time.
    _frameStart = std::chrono::steady_clock::now();
}

void RunStats::EndFrame() {
    // Clock and counter are read before the row is built, so the bookkeeping below is charged to
    // no frame.
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - _frameStart).count();
    const long long allocations = AllocationCount() - _allocationsAtStart;
    std::array<double, engine::kFrameSections + 1> row{};
    const auto sections = _world.profile().TakeFrame();
    std::copy(sections.begin(), sections.end(), row.begin());
    row[engine::kFrameSections] = whole;
    _frames.push_back(row);
    _allocations.push_back(allocations);
}

void RunStats::Print(std::FILE* out) const {
    // Must have kFrameSections + 1 names in the order of the row's slots, as the loop below
    // indexes it by column.
    static constexpr const char* kNames[] = {"logic", "physics", "navigation", "rendering", "whole frame"};
    std::fprintf(out, "stats: frame time over %zu frames, ms    median      p99      max\n", _frames.size());
    for (size_t c = 0; c <= engine::kFrameSections; ++c) {
        std::vector<double> column;
        column.reserve(_frames.size());
        for (const auto& row : _frames) column.push_back(row[c] * 1000.0);
        const Spread s = SpreadOf(std::move(column));
        std::fprintf(out, "stats:   %-36s %8.3f %8.3f %8.3f\n", kNames[c], s.median, s.p99, s.max);
    }
    if (AllocationsCounted()) {
        const Spread all = SpreadOf(_allocations);
        // The first frames start components and fill caches; a steady frame should allocate nothing.
        const size_t warm = std::min<size_t>(_allocations.size(), 10);
        const Spread steady = SpreadOf(std::vector<long long>(
            _allocations.begin() + static_cast<std::ptrdiff_t>(warm), _allocations.end()));
        std::fprintf(
            out,
            "stats: heap allocations per frame: median %.0f, p99 %.0f, max %.0f; after the first %zu "
            "frames: median %.0f, max %.0f\n",
            all.median, all.p99, all.max, warm, steady.median, steady.max);
    } else {
        std::fprintf(out, "stats: heap allocations per frame: not counted in this build\n");
    }
    const auto& loads = _world.profile().sceneLoads();
    if (loads.empty()) std::fprintf(out, "stats: scene load: none\n");
    for (const auto& load : loads)
        std::fprintf(out, "stats: scene load %s: %.1f ms\n", load.name.c_str(), load.seconds * 1000.0);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the single division by 1024.
    std::fprintf(out, "stats: peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(out);
}

}  // namespace app
