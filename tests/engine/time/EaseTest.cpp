#include <gtest/gtest.h>

#include <cmath>

#include "engine/time/Ease.h"

using engine::Ease;
namespace ease = engine::ease;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
    float param = ease::DefaultOvershoot;
    float period = 0;
};

TEST(Ease, StandardCurvesAtKnownPoints) {
    const float r2 = std::sqrt(2.f) / 2;
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - r2},
        {Ease::OutSine, 0.5f, r2},
        {Ease::InOutSine, 0.25f, (1 - r2) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        // Back with the standard overshoot dips below 0 / rises above 1 by ~8.8% at half time.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, 0.125f, 0.f},  // no overshoot: a plain cubic
        // Amplitude 1, period 0.3: the sine term lands on 30 degrees, so the values are exact.
        {Ease::OutElastic, 0.5f, 1.015625f, 1.f, 0.3f},
        {Ease::InElastic, 0.5f, -0.015625f, 1.f, 0.3f},
        // An amplitude below 1 (the look turn uses -10) behaves as amplitude 1.
        {Ease::OutElastic, 0.5f, 1.015625f, -10.f, 0.3f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // Flash with 2 blinks: up, down, up in three even thirds.
        {Ease::Flash, 1.f / 6, 0.5f, 2.f},
        {Ease::Flash, 0.4f, 0.8f, 2.f},
        {Ease::Flash, 0.9f, 0.7f, 2.f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ease::Evaluate(c.ease, c.t, c.param, c.period), c.expected, 2e-5f)
            << ease::Name(c.ease) << " at " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneWithItsName) {
    for (const auto& n : ease::Names()) {
        EXPECT_NEAR(ease::Evaluate(n.value, 0.f), 0.f, 1e-6f) << n.name;
        EXPECT_NEAR(ease::Evaluate(n.value, 1.f), 1.f, 1e-6f) << n.name;
        EXPECT_EQ(ease::Parse(n.name), n.value);
        EXPECT_EQ(ease::Name(n.value), n.name);
    }
    EXPECT_FALSE(ease::Parse("outquad").has_value());
    EXPECT_FALSE(ease::Parse("").has_value());
}

}  // namespace
