// The menu's cold start: the real game binary started with `--frames 1` on a fresh data folder
// (a first run: consent panel included), timed from the spawn until it exits after its first
// frame. In a window (when DISPLAY names a display) that frame is drawn and swapped; headless
// it is one step. Exit includes the teardown, so the figure is an upper bound of the time to
// the first drawn frame. Budget: <= 500 ms.
// Full figures: bench_cold_start --benchmark_min_time=5 (ctest runs a few).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

enum Mode { Window = 0, Headless = 1 };

/// Runs the binary with `args` (its output to /dev/null); its exit status, or -1.
int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(STILLHOUSE_BINARY));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, STILLHOUSE_BINARY, &io, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&io);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_MenuColdStart(benchmark::State& state) {
    const bool window = state.range(0) == Window;
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: the window run needs a display (Xvfb)");
        return;
    }
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("stillhouse-bench-start-" + std::to_string(::getpid()));
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);  // every start is a first start
        state.ResumeTiming();
        std::vector<std::string> args = {"--frames",    "1",           "--data-dir",
                                         data.string(), "--log-level", "error"};
        if (!window) args.insert(args.begin(), "--headless");
        const auto t0 = std::chrono::steady_clock::now();
        const int code = RunGame(args);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (code != 0) {
            state.SkipWithError("the game did not start and exit cleanly");
            break;
        }
    }
    fs::remove_all(data);
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_MenuColdStart)
    ->ArgName("headless")
    ->Arg(Window)
    ->Arg(Headless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
