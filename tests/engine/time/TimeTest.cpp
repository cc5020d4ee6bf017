/*
 * Checks the static Time functions against the world behind them: scaled and unscaled time,
 * refused settings, and a wall clock that a test can fix. Frames are stepped by hand with chosen
 * lengths, so game time is predictable.
 */
#include <gtest/gtest.h>

#include <limits>

#include "StandIns.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

using namespace engine;
using timetest::kFrame;

namespace {

TEST(Time, FacadeReadsTheClockOfTheWorldRunningTheFrame) {
    // A second world that never steps; its scale must still be 1 after the current world's is
    // changed.
    World other;
    World world;
    world.MakeCurrent();
    Time::SetTimeScale(0.5f);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Two steps of 0.1 at half speed add up to 0.1 of game time, against 0.2 unscaled.
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.2, 1e-6);
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(other.clock().timeScale, 1.f);
    // Paused: game time stops, and so do fixed steps.
    Time::SetTimeScale(0);
    const double fixedBefore = world.clock().fixedTime;
    world.Step(kFrame);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_EQ(world.clock().fixedTime, fixedBefore);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    // Zero sets no target, which reads back as -1.
    Time::SetTargetFrameRate(0);
    EXPECT_EQ(Time::targetFrameRate(), -1);
}

TEST(Time, NonsenseSettingsAreRefusedWithAWarning) {
    World world;
    log::CaptureSink sink;
    Time::SetTimeScale(-1);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    Time::SetFixedDeltaTime(0);
    // A refused setting leaves the old value in place.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(sink.Count("refused"), 3);
}

TEST(Time, WallClockFollowsTheSystemUnlessAWorldFixesIt) {
    World world;
    const DateTime before = DateTime::SystemNow();
    const DateTime now = Time::Now();
    EXPECT_LE(before, now);
    EXPECT_LT(now - before, TimeSpan::FromSeconds(5));
    WallClock& clock = world.Get<WallClock>();
    // An hour in the past, so a fixed clock cannot be mistaken for the running one, and the check
    // after Release shows that system time is back.
    const DateTime start = before - TimeSpan::FromHours(1);
    clock.Fix(start);
    EXPECT_EQ(Time::Now(), start);
    clock.Advance(TimeSpan::FromSeconds(205.5));
    EXPECT_EQ((Time::Now() - start).ToString(), "00:03:25.5000000");
    clock.Release();
    EXPECT_GE(Time::Now(), before);
    const auto local = Time::Now().ToLocal();
    EXPECT_GE(local.year, 2000);
    EXPECT_EQ(Time::Now().ToString().size(), 19u);
}

}  // namespace
