/*
 * Forwards each call to the frame clock of the current world and keeps no state of its own. The
 * clock is looked up on every call, so values follow whichever world is current.
 */
#include "engine/time/Time.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/WallClock.h"

namespace engine {

namespace {
FrameClock& Clock() {
    return World::Current().clock();
}
}  // namespace

float Time::deltaTime() {
    return Clock().deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::timeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN would pass the sign test alone, so finiteness is checked too. Zero is accepted and stops
    // game time.
    if (!std::isfinite(scale) || scale < 0) {
        log::Warn("Time: time scale {} refused; it stays {}", scale, Clock().timeScale);
        return;
    }
    Clock().timeScale = scale;
}
double Time::time() {
    return Clock().time;
}
double Time::unscaledTime() {
    return Clock().unscaledTime;
}
std::int64_t Time::frameCount() {
    return Clock().frameCount;
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Unlike the time scale, zero is refused: a step of no length cannot advance.
    if (!std::isfinite(seconds) || seconds <= 0) {
        log::Warn("Time: fixed step {} refused; it stays {}", seconds, Clock().fixedDeltaTime);
        return;
    }
    Clock().fixedDeltaTime = seconds;
}
int Time::targetFrameRate() {
    return Clock().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Clock().targetFrameRate = fps <= 0 ? -1 : fps;
}

// Works without a current world, falling back to the system clock.
DateTime Time::Now() {
    if (World* w = World::CurrentOrNull()) {
        if (WallClock* c = w->Find<WallClock>()) return c->Now();
    }
    return DateTime::SystemNow();
}

}  // namespace engine
