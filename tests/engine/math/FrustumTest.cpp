#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Frustum.h"

using namespace engine;

namespace {

// A camera at the origin looking down +Z (left-handed, as the renderer's), 90 degrees vertical
// field of view, square aspect, near 1, far 10.
Frustum LookingForward() {
    const Matrix4 proj = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 10.0f);
    const Matrix4 view = glm::lookAtLH(Vector3(0), Vector3(0, 0, 1), Vector3(0, 1, 0));
    return Frustum::FromViewProjection(proj * view);
}

struct SphereCase {
    const char* name;
    Vector3 centre;
    float radius;
    bool visible;
};

TEST(Frustum, SpheresInsideTouchingAndOutside) {
    const Frustum f = LookingForward();
    const SphereCase cases[] = {
        {"ahead", {0, 0, 5}, 0.1f, true},
        {"behind", {0, 0, -2}, 0.5f, false},
        {"behind but reaching past the near plane", {0, 0, -2}, 3.5f, true},
        {"nearer than near", {0, 0, 0.5f}, 0.1f, false},
        {"beyond far", {0, 0, 11}, 0.5f, false},
        {"straddling far", {0, 0, 10.3f}, 0.5f, true},
        {"left of the 45 degree edge", {-6, 0, 5}, 0.5f, false},
        {"overlapping the left edge", {-5.5f, 0, 5}, 0.5f, true},
        {"right", {6, 0, 5}, 0.5f, false},
        {"above", {0, 6, 5}, 0.5f, false},
        {"below but reaching in", {0, -5.2f, 5}, 0.5f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.SphereVisible(c.centre, c.radius), c.visible) << c.name;
    }
}

TEST(Frustum, PlanesAreUnitAndFollowTheCamera) {
    const Matrix4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f);
    // Turned to look down +X from (10, 0, 0).
    const Matrix4 view = glm::lookAtLH(Vector3(10, 0, 0), Vector3(11, 0, 0), Vector3(0, 1, 0));
    const Frustum f = Frustum::FromViewProjection(proj * view);
    for (const auto& p : f.planes) EXPECT_NEAR(glm::length(Vector3(p)), 1.0f, 1e-5f);
    EXPECT_TRUE(f.SphereVisible({30, 0, 0}, 0.1f));
    EXPECT_FALSE(f.SphereVisible({0, 0, 0}, 0.1f));  // behind the turned camera
    EXPECT_FALSE(f.SphereVisible({10, 0, 30}, 0.1f));
    // Signed distance to the near plane: 0.3 m in front of the eye along the view.
    EXPECT_NEAR(glm::dot(Vector3(f.planes[4]), Vector3(10.3f, 0, 0)) + f.planes[4].w, 0.0f, 1e-4f);
}

}  // namespace
