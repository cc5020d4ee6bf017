#pragma once
// --stats: per-frame times split by section, heap allocations per frame, scene load times and
// peak memory, printed when the run ends.

#include <array>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/FrameProfile.h"

namespace engine {
class World;
}

namespace app {

class RunStats {
  public:
    /// Turns the world's frame profile on; call before the first scene loads so its load is
    /// timed. `expectedFrames` reserves room (frames past the reserve are still recorded).
    RunStats(engine::World& world, int expectedFrames);

    /// Around one whole frame (the step, and in a window the events, the drawing and the swap;
    /// not the sleep that holds the frame rate).
    void BeginFrame();
    void EndFrame();

    /// The report: one "stats:" line each, on `out`.
    void Print(std::FILE* out) const;

  private:
    engine::World& _world;
    std::chrono::steady_clock::time_point _frameStart{};
    long long _allocationsAtStart = 0;
    // One row per frame: the sections, then the whole frame, in seconds.
    std::vector<std::array<double, engine::kFrameSections + 1>> _frames;
    std::vector<long long> _allocations;
};

}  // namespace app
