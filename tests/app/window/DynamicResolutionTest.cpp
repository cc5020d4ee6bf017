// The software renderer's render scale steered by frame times from a simulated machine whose
// frame cost grows with the lit pixels.
#include <gtest/gtest.h>

#include "app/window/DynamicResolution.h"

using app::DynamicResolution;

namespace {

// Seconds a frame takes at `scale` on a machine that needs `fullFrame` at full resolution.
double FrameTime(double fullFrame, float scale) {
    return 0.001 + (fullFrame - 0.001) * scale * scale;
}

float Settle(DynamicResolution& d, double fullFrame, int frames = 600) {
    for (int i = 0; i < frames; ++i) d.AfterFrame(FrameTime(fullFrame, d.scale()), 1.0 / 60);
    return d.scale();
}

TEST(DynamicResolution, SettlesOnTheSharpestScaleThatHoldsTheRate) {
    struct Case {
        double fullFrame;  // seconds at scale 1
        float lo, hi;      // where the scale must settle
    } cases[] = {
        {0.005, 1.0f, 1.0f},  // a fast machine: full resolution
        {0.025, 0.6f, 0.8f},  // between: a frame near 80 % of the budget
        {0.200, 0.5f, 0.5f},  // hopeless: the lowest scale and no lower
    };
    for (const Case& c : cases) {
        DynamicResolution d;
        const float s = Settle(d, c.fullFrame);
        EXPECT_GE(s, c.lo) << c.fullFrame;
        EXPECT_LE(s, c.hi) << c.fullFrame;
        if (c.lo < 1.0f && c.hi > 0.5f) {
            EXPECT_LE(FrameTime(c.fullFrame, s), 1.0 / 60) << "the chosen scale misses the frame rate";
        }
    }
}

TEST(DynamicResolution, StaysPutOnceSettledAndIgnoresAHitch) {
    DynamicResolution d;
    const float settled = Settle(d, 0.025);
    for (int i = 0; i < 200; ++i) {
        // One frame in forty stalls (a load, a page fault): the 90th percentile does not see it.
        const double t = i % 40 == 0 ? 0.1 : FrameTime(0.025, d.scale());
        EXPECT_EQ(d.AfterFrame(t, 1.0 / 60), settled);
    }
}

TEST(DynamicResolution, FollowsTheLoadBothWays) {
    DynamicResolution d(1.0f);
    EXPECT_EQ(Settle(d, 0.005), 1.0f);
    const float loaded = Settle(d, 0.04);  // a heavy room
    EXPECT_LT(loaded, 0.8f);
    EXPECT_EQ(Settle(d, 0.005), 1.0f);  // and back
}

}  // namespace
