/*
 * Pins down the conventions and edge cases of the math helpers: which way positive angles turn,
 * how angles wrap, where interpolation is clamped and what degenerate input returns. Each test
 * stands alone and compares results with values worked out by hand, mostly through the shared
 * ExpectNear. The last test does the same for AnimationCurve, between its keys and outside them.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {
// Compares each component separately, so the distance between the vectors may be a little over
// `eps`. Both vectors are printed in full when one component fails.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << math::ToString(a) << " vs " << math::ToString(b);
    EXPECT_NEAR(a.y, b.y, eps) << math::ToString(a) << " vs " << math::ToString(b);
    EXPECT_NEAR(a.z, b.z, eps) << math::ToString(a) << " vs " << math::ToString(b);
}
}  // namespace

TEST(Math, EulerConventions) {
    // Positive pitch looks down: forward becomes (0, -sin 30, cos 30).
    ExpectNear(math::Euler(30, 0, 0) * vec3::forward, {0, -0.5f, 0.8660254f});
    ExpectNear(math::Euler(0, 90, 0) * vec3::forward, {1, 0, 0});
    ExpectNear(math::Euler(0, 0, 90) * vec3::right, {0, 1, 0});
    ExpectNear(glm::cross(vec3::up, vec3::forward), vec3::right);
}

TEST(Math, EulerRoundTrips) {
    const Vector3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 190, 300}, {0, 0, 0}};
    for (auto e : cases) {
        Vector3 back = math::EulerAngles(math::Euler(e));
        // Compared as rotations, not as angle triples, because different triples can describe the
        // same rotation.
        EXPECT_LT(math::Angle(math::Euler(back), math::Euler(e)), 0.01f) << math::ToString(e);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            EXPECT_LT(back[i], 360.f);
        }
    }
    ExpectNear(math::EulerAngles(math::Euler(-30, 0, 0)), {330, 0, 0});
}

TEST(Math, LookRotationAndFromTo) {
    ExpectNear(math::LookRotation({1, 0, 0}) * vec3::forward, {1, 0, 0});
    ExpectNear(math::LookRotation({1, 0, 0}) * vec3::up, {0, 1, 0});
    // The direction need not be of unit length; one down for one ahead is a pitch of 45 degrees.
    ExpectNear(math::EulerAngles(math::LookRotation({0, -1, 1})), {45, 0, 0});
    // Parallel to up: shortest arc from +Z.
    ExpectNear(math::LookRotation({0, 1, 0}) * vec3::forward, {0, 1, 0});
    EXPECT_EQ(math::LookRotation({0, 0, 0}), math::Identity());
    ExpectNear(math::FromToRotation({1, 0, 0}, {0, 1, 0}) * vec3::right, {0, 1, 0});
    // Opposite vectors leave the axis open, so only the rotated vector is checked.
    ExpectNear(math::FromToRotation({1, 0, 0}, {-1, 0, 0}) * vec3::right, {-1, 0, 0});
}

TEST(Math, VectorHelpers) {
    // Length and direction are blended separately: halfway between lengths 2 and 4 is 3, along the
    // 45 degree diagonal.
    ExpectNear(math::Slerp({2, 0, 0}, {0, 0, 4}, 0.5f), Vector3(0.70710678f, 0, 0.70710678f) * 3.f);
    ExpectNear(math::Slerp({1, 0, 0}, {0, 0, 1}, 2.f), {0, 0, 1});
    // The normal has length 2, so the result is right only if the projection divides by its
    // squared length.
    ExpectNear(math::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3});
    ExpectNear(math::MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(math::MoveTowards(Vector3{0, 0, 0}, Vector3{1, 0, 0}, 3), {1, 0, 0});
    EXPECT_NEAR(math::Angle(Vector3{1, 0, 0}, Vector3{-1, 0, 0}), 180.f, 1e-3f);
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 2, 3), 0.f);
    EXPECT_FLOAT_EQ(math::Clamp01(1.5f), 1.f);
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20.f);
    EXPECT_EQ(math::ToString(Vector3{1, -2.5f, 0}), "(1.00, -2.50, 0.00)");
}

TEST(Math, RotationLerpTakesNearerSide) {
    // The two are 20 degrees apart across 0, so halfway is 0; averaging the plain angles would
    // give 180.
    Quaternion a = math::Euler(0, 10, 0), b = math::Euler(0, 350, 0);
    EXPECT_NEAR(math::Angle(math::Lerp(a, b, 0.5f), math::Identity()), 0.f, 0.05f);
    EXPECT_NEAR(math::Angle(math::Slerp(a, b, 0.5f), math::Identity()), 0.f, 0.05f);
    EXPECT_NEAR(math::Angle(math::Lerp(a, b, 3.f), b), 0.f, 0.05f);  // clamped
}

TEST(AnimationCurve, HermiteBetweenKeysAndHoldsOutside) {
    AnimationCurve flat = AnimationCurve::Flat(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(flat.Evaluate(-1), 0.f);
    EXPECT_FLOAT_EQ(flat.Evaluate(5), 1.f);
    AnimationCurve lin = AnimationCurve::Linear(0, 1, 90, 0.5f);
    // 30 is a third of the way from 0 to 90, so a third of the drop from 1 to 0.5 is gone.
    EXPECT_NEAR(lin.Evaluate(30), 1.f - 0.5f / 3.f, 1e-5f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0.f);
}
