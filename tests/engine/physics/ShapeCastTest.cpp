// The exact ray and sphere casts against an independent answer: march along the query with a
// signed distance function of the shape and find where it first comes within the radius.

#include <algorithm>
#include <cmath>
#include <random>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

enum class Shape { Box, Sphere, Capsule };

struct Placed {
    Shape shape;
    Vector3 position;
    Quaternion rotation;
    Vector3 half;  // box half size; x = radius, y = half cylinder for round shapes
};

float Distance(const Placed& s, const Vector3& world) {
    const Vector3 p = glm::inverse(s.rotation) * (world - s.position);
    switch (s.shape) {
        case Shape::Box: {
            const Vector3 q = glm::abs(p) - s.half;
            return glm::length(glm::max(q, Vector3(0))) + std::min(std::max(q.x, std::max(q.y, q.z)), 0.0f);
        }
        case Shape::Sphere:
            return glm::length(p) - s.half.x;
        case Shape::Capsule: {
            const Vector3 c(0, std::clamp(p.y, -s.half.y, s.half.y), 0);
            return glm::length(p - c) - s.half.x;
        }
    }
    return 0;
}

// First distance along the query where the sphere touches, -1 for none, -2 when the case is
// too close to grazing (or starts touching) to call.
float Oracle(const Placed& s, const Vector3& o, const Vector3& d, float r, float maxT) {
    if (Distance(s, o) <= r + 2e-3f) return -2;
    constexpr float Step = 2e-3f;
    float prev = 0, closest = 1e9f;
    for (float t = Step; t <= maxT + Step; t += Step) {
        const float dist = Distance(s, o + d * t) - r;
        closest = std::min(closest, dist);
        if (dist <= 0) {
            float lo = prev, hi = t;
            for (int i = 0; i < 40; ++i) {
                const float mid = (lo + hi) / 2;
                (Distance(s, o + d * mid) - r <= 0 ? hi : lo) = mid;
            }
            // A real hit goes clearly inside soon after; a graze barely dips.
            float depth = 0;
            for (float k = 0; k < 0.2f; k += Step) depth = std::min(depth, Distance(s, o + d * (hi + k)) - r);
            if (hi > maxT - 5e-3f || depth > -5e-3f) return -2;
            return hi;
        }
        prev = t;
    }
    return closest < 2e-3f ? -2 : -1;
}

using ShapeCasts = PhysicsScene;

TEST_F(ShapeCasts, MatchAMarchedAnswerForRaysAndSpheres) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1), pos(0.2f, 1.5f);
    int hits = 0, misses = 0;
    for (int i = 0; i < 600; ++i) {
        Placed s;
        s.shape = static_cast<Shape>(i % 3);
        s.position = {u(rng) * 2, u(rng) * 2, u(rng) * 2};
        s.rotation = math::Euler(u(rng) * 180, u(rng) * 180, u(rng) * 180);
        GameObject* go = Object("shape", s.position);
        go->transform().SetRotation(s.rotation);
        if (s.shape == Shape::Box) {
            s.half = {pos(rng), pos(rng), pos(rng)};
            go->AddComponent<BoxCollider>()->SetSize(s.half * 2.0f);
        } else if (s.shape == Shape::Sphere) {
            s.half = {pos(rng), 0, 0};
            go->AddComponent<SphereCollider>()->SetRadius(s.half.x);
        } else {
            s.half = {pos(rng) * 0.6f, pos(rng), 0};
            auto* c = go->AddComponent<CapsuleCollider>();
            c->SetRadius(s.half.x);
            c->SetHeight(2 * (s.half.x + s.half.y));
        }
        const Vector3 origin = Vector3(u(rng), u(rng), u(rng)) * 6.0f;
        const Vector3 aim = s.position + Vector3(u(rng), u(rng), u(rng)) * 1.5f;
        const Vector3 dir = glm::normalize(aim - origin);
        const float radius = (i / 3) % 2 ? 0.0f : 0.35f;
        const float reach = 12;
        const float expected = Oracle(s, origin, dir, radius, reach);
        RaycastHit hit;
        const bool got = physics().SphereCast(origin, radius, dir, hit, reach);
        if (expected == -2) {
            // skipped: too close to call
        } else if (expected < 0) {
            EXPECT_FALSE(got) << "case " << i << " hit at " << hit.distance;
            ++misses;
        } else {
            ++hits;
            ASSERT_TRUE(got) << "case " << i << " expected " << expected;
            EXPECT_NEAR(hit.distance, expected, 2e-3f) << "case " << i;
            EXPECT_NEAR(Distance(s, hit.point), 0.0f, 2e-3f) << "case " << i;
            const Vector3 centre = origin + dir * hit.distance;
            EXPECT_NEAR(glm::distance(centre, hit.point), radius, 2e-3f) << "case " << i;
            // The normal points from the contact to the sphere's centre (for a ray: the surface's outward
            // direction there).
            Vector3 expectNormal = centre - hit.point;
            if (radius == 0) {
                const float eps = 1e-3f;
                auto at = [&](const Vector3& off) {
                    return Distance(s, hit.point + off) - Distance(s, hit.point - off);
                };
                expectNormal = {at({eps, 0, 0}), at({0, eps, 0}), at({0, 0, eps})};
            }
            EXPECT_GT(glm::dot(hit.normal, glm::normalize(expectNormal)), 0.99f) << "case " << i;
        }
        world.Destroy(go);
    }
    // The random cases cover both answers well.
    EXPECT_GT(hits, 150);
    EXPECT_GT(misses, 100);
}

}  // namespace
}  // namespace physics_test
