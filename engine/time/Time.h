#pragma once
// Static facade over the clock of the world running the frame, so game code reads
// Time::deltaTime() as the design does. The frame loop itself lives in World::Step.

#include <cstdint>

#include "engine/time/DateTime.h"

namespace engine {

struct Time {
    /// Seconds of game time this frame (the fixed step inside FixedUpdate); 0 while paused.
    static float deltaTime();
    /// Wall seconds between this frame and the last (fixed in headless runs).
    static float unscaledDeltaTime();
    /// 1 = real time, 0 stops game time, timers and tweens on the game clock and fixed steps.
    static float timeScale();
    /// Negative or non-finite scales are refused with a warning.
    static void SetTimeScale(float scale);
    /// Game seconds since the world started.
    static double time();
    /// Wall seconds since the world started.
    static double unscaledTime();
    static std::int64_t frameCount();
    /// Seconds of game time per physics step (0.02 by default).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Frames per second the app aims for; -1 = the platform's default. Stored here, honoured by the app.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Local date and time now (the world's wall clock, see WallClock).
    static DateTime Now();
};

}  // namespace engine
