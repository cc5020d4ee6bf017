// The window's frame pacing on a simulated clock: held rates, vsync that does not pace, slow frames.
#include <gtest/gtest.h>

#include "app/window/FramePacer.h"

using app::FramePacer;

namespace {

// Runs frames of `work` seconds each (the swap included) for `seconds` of simulated time,
// sleeping as the pacer says; returns the frames run.
int Simulate(FramePacer& pacer, double& now, double seconds, double work, int target, bool idle) {
    const double end = now + seconds;
    int frames = 0;
    while (now < end) {
        now += work;
        const double sleep = pacer.AfterFrame(now, target, idle);
        EXPECT_GE(sleep, 0.0);
        now += sleep;
        ++frames;
    }
    return frames;
}

TEST(FramePacer, HoldsTheRateWithoutVsync) {
    struct Case {
        int target;
        bool idle;
        double work;
        int perSecond;
    } cases[] = {
        {-1, false, 0.002, FramePacer::kDefaultRate},  // no target: the default
        {30, false, 0.002, 30},
        {120, false, 0.0001, 120},
        {60, true, 0.002, FramePacer::kIdleRate},  // paused or in the background
        {60, false, 0.050, 20},                    // slower than the target: never sleeps
    };
    for (const Case& c : cases) {
        FramePacer pacer(false, 60);
        double now = 0;
        const int frames = Simulate(pacer, now, 4.0, c.work, c.target, c.idle);
        EXPECT_NEAR(frames, 4 * c.perSecond, 2) << "target " << c.target << " idle " << c.idle;
    }
}

TEST(FramePacer, StopsTrustingVsyncThatDoesNotPace) {
    FramePacer pacer(true, 60);
    double now = 0;
    // Swaps that return at once: a virtual display. Within a couple of seconds the cap holds.
    Simulate(pacer, now, 2.0, 0.0005, -1, false);
    EXPECT_FALSE(pacer.vsyncInForce());
    EXPECT_NEAR(Simulate(pacer, now, 2.0, 0.0005, -1, false), 120, 2);
}

TEST(FramePacer, LeavesRealVsyncAloneButStillIdlesSlowly) {
    FramePacer pacer(true, 60);
    double now = 0;
    // Each swap waits for the display's refresh.
    EXPECT_NEAR(Simulate(pacer, now, 3.0, 1.0 / 60, -1, false), 180, 2);
    EXPECT_TRUE(pacer.vsyncInForce());
    EXPECT_EQ(pacer.heldRate(), 0);
    EXPECT_NEAR(Simulate(pacer, now, 2.0, 1.0 / 60, -1, true), 2 * FramePacer::kIdleRate, 2);
    EXPECT_TRUE(pacer.vsyncInForce());
}

TEST(FramePacer, ALateFrameIsNotFollowedByABurst) {
    FramePacer pacer(false, 0);
    double now = 0;
    Simulate(pacer, now, 1.0, 0.001, 60, false);
    now += 0.5;  // a stall: a slow load, a dragged window
    pacer.AfterFrame(now, 60, false);
    EXPECT_NEAR(Simulate(pacer, now, 1.0, 0.001, 60, false), 60, 2);
    // Back from the low rate, the next frame waits no longer than one period of the new rate.
    Simulate(pacer, now, 1.0, 0.001, 60, true);
    EXPECT_LE(pacer.AfterFrame(now + 0.001, 60, false), 1.0 / 60 + 1e-9);
}

}  // namespace
