#pragma once
// The world's frame clock: game time is unscaled time multiplied by the time scale.

#include <cstdint>

namespace engine {

struct FrameClock {
    float deltaTime = 0;           ///< seconds of game time this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;   ///< wall seconds this frame
    float timeScale = 1;           ///< 0 stops game time
    double time = 0;               ///< game seconds since the world started
    double unscaledTime = 0;       ///< wall seconds since the world started
    double fixedTime = 0;          ///< game time of the last fixed step
    float fixedDeltaTime = 0.02f;  ///< seconds of game time per physics step
    float maximumDeltaTime = 0.3333f;  ///< game time one frame may consume in fixed steps
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;  ///< stored for the app; -1 = platform default
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

}  // namespace engine
