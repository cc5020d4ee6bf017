/*
 * Checks the camera's projections, its rays and the choice of main camera, using a screen and
 * position that give round numbers. The camera sits at (1, 2, 3) looking along +Z, and expected
 * points are worked out from there by hand. Main-camera lookups go through the current world,
 * which the fixture sets before each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    World world;
    Camera* cam = nullptr;
    void SetUp() override {
        world.MakeCurrent();
        // Gives an aspect of 2. With the 90 degree vertical field of view, the visible half height
        // at distance d is d and the half width is 2d: 5 and 10 at distance 5.
        world.Get<Screen>().SetResolution(800, 400);
        GameObject* go = world.CreateGameObject("cam");
        go->transform().SetPosition({1, 2, 3});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 90;  // tan(45°) = 1 keeps the numbers round
    }
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CameraTest, ProjectsPointsAgainstTheViewportAndScreen) {
    // Straight ahead lands in the middle at its distance; the frustum edges land on 0 and 1.
    ExpectNear(cam->WorldToViewportPoint({1, 2, 8}), {0.5f, 0.5f, 5});
    ExpectNear(cam->WorldToViewportPoint({1, 2 + 5, 8}), {0.5f, 1, 5});   // top edge
    ExpectNear(cam->WorldToViewportPoint({1 - 10, 2, 8}), {0, 0.5f, 5});  // left edge (aspect 2)
    // Half of the half width to the right is 0.75 of 800, and half of the half height down is 0.25
    // of 400, so screen y grows upwards.
    ExpectNear(cam->WorldToScreenPoint({1 + 5, 2 - 2.5f, 8}), {600, 100, 5});
    EXPECT_LT(cam->WorldToViewportPoint({1, 2, -1}).z, 0) << "behind the camera";
    // This point has depth 0, where a plain perspective divide would give infinity.
    EXPECT_TRUE(std::isfinite(cam->WorldToViewportPoint({5, 2, 3}).x)) << "in the camera plane";

    // Turned to look along +X, a point on +X is straight ahead.
    cam->transform().SetEulerAngles({0, 90, 0});
    ExpectNear(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndInvertProjection) {
    cam->transform().SetEulerAngles({20, 30, 0});
    const Vector3 target{4, -1, 12};
    const Vector3 screen = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(screen);
    const Vector3 toTarget = glm::normalize(target - cam->transform().position());
    ExpectNear(ray.direction, toTarget);
    // Measured along the forward axis: the origin of an off-centre ray lies on the near plane but
    // farther than nearClipPlane from the camera itself.
    EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), cam->transform().forward()),
                cam->nearClipPlane, 1e-4f);
    ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(target)), target);
}

TEST_F(CameraTest, MainCameraFollowsTagsActivityAndEnabledFlag) {
    EXPECT_EQ(Camera::main(), nullptr) << "untagged";
    cam->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);

    GameObject* hintGo = world.CreateGameObject("hint");
    auto* hint = hintGo->AddComponent<Camera>();
    hintGo->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam) << "first one wins";

    // The hint-camera swap: retag and deactivate the player's camera.
    cam->gameObject().SetTag("Untagged");
    cam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), hint);
    hint->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The hint camera is still disabled, so the player's camera is the only candidate once it is
    // active and tagged again.
    cam->gameObject().SetActive(true);
    cam->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), cam);
    world.Destroy(&cam->gameObject());
    EXPECT_EQ(Camera::main(), nullptr) << "destroyed cameras are gone at once";
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    world.Get<Screen>().SetResolution(0, -5);  // nonsense from a minimised window
    // A screen without a usable size falls back to a square aspect, which keeps the projection
    // below finite.
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_TRUE(std::isfinite(cam->WorldToViewportPoint({1, 2, 8}).x));
}

}  // namespace
