// Hostile content costs little before it is refused:
//   terms:   reading a table of N terms grows linearly in N (the fitted complexity is printed);
//   fan:     a scene placing a fan of templates ten wide and seven deep (1,111,111 objects, past
//            the cap of 1,000,000) fails; counters give the milliseconds and the growth of the
//            peak resident memory over the whole run so far, in MB.
// Full figures: bench_content_limits --benchmark_min_time=1 (ctest runs a few).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serial/ContentScenes.h"
#include "engine/text/TermTable.h"

namespace {

namespace fs = std::filesystem;

std::string Terms(int n) {
    std::string text = "{\n";
    for (int i = 0; i < n; ++i) {
        text += "  \"#term_" + std::to_string(i) + "\": {\"en\": \"Text " + std::to_string(i) +
                "\", \"ru\": \"Текст " + std::to_string(i) + "\"}" + (i + 1 < n ? ",\n" : "\n");
    }
    return text + "}\n";
}

void BM_ReadTerms(benchmark::State& state) {
    const std::string text = Terms(static_cast<int>(state.range(0)));
    engine::TermTable table;
    std::string error;
    for (auto _ : state) {
        if (!table.Parse(text, "terms.json", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(table.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadTerms)
    ->RangeMultiplier(10)
    ->Range(100, 100'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void BM_OverCapFan(benchmark::State& state) {
    engine::log::Init(engine::log::Level::Off);
    const fs::path root = fs::temp_directory_path() / ("stillhouse-bench-fan-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write(root / "Resources/Fan/F0.json", "{\"id\": \"r\"}");
    for (int i = 1; i < 7; ++i) {
        std::string children;
        for (int k = 0; k < 10; ++k) {
            children += std::string(k ? ", " : "") + "{\"id\": \"c" + std::to_string(k) +
                        "\", \"template\": \"Fan/F" + std::to_string(i - 1) + "\"}";
        }
        Write(root / ("Resources/Fan/F" + std::to_string(i) + ".json"),
              "{\"id\": \"r\", \"children\": [" + children + "]}");
    }
    Write(root / "scenes/Fan.json", "{\"objects\": [{\"id\": \"f\", \"template\": \"Fan/F6\"}]}");
    const double before = PeakMb();
    double ms = 0;
    for (auto _ : state) {
        engine::World world({1, root.string(), {}});
        engine::UseContentScenes(world);
        const auto t0 = std::chrono::steady_clock::now();
        if (world.sceneManager().LoadScene("Fan")) {
            state.SkipWithError("the fan loaded past the cap");
            break;
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms"] = ms;
    state.counters["peak_growth_mb"] = PeakMb() - before;
    fs::remove_all(root);
}
BENCHMARK(BM_OverCapFan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
