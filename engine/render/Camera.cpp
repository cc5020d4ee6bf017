/*
 * Converts points between world, viewport and pixel coordinates for a perspective camera and
 * builds the matching matrices. WorldToViewportPoint and ViewportToWorldPoint hold the projection
 * math and undo each other; the screen variants only scale by the Screen size and delegate to
 * them. OnEnable and OnDisable keep the camera in its world's RenderScene, which is the list Main
 * searches, so a disabled camera cannot be found there.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

namespace {
// A point in the camera's own plane has no projection; keep it finite.
float SafeDepth(float z) {
    if (std::fabs(z) >= 1e-6f) return z;
    // Keeps the sign, so a point just behind the plane still projects as one behind it.
    return z < 0 ? -1e-6f : 1e-6f;
}
}  // namespace

void Camera::Describe(Fields<Camera>& f) {
    f.Add("fieldOfView", &Camera::fieldOfView)
        .Add("nearClipPlane", &Camera::nearClipPlane)
        .Add("farClipPlane", &Camera::farClipPlane)
        .Add("backgroundColor", &Camera::backgroundColor)
        .Add("depth", &Camera::depth);
}

Camera* Camera::main() {
    return Main(World::Current());
}

Camera* Camera::Main(World& world) {
    for (Camera* c : world.Get<RenderScene>().cameras()) {
        // The first match in list order wins; the depth field plays no part.
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void Camera::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void Camera::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

float Camera::aspect() const {
    return world().Get<Screen>().aspect();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    const Transform& t = transform();
    const Vector3 local = glm::inverse(t.rotation()) * (p - t.position());
    const float z = SafeDepth(local.z);
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    // Dividing by z * tanHalf maps the view edge to 1. With a 60 degree view tanHalf is about
    // 0.577, so a point 10 ahead and 5.77 up gives y = 1, which is viewport 1.0, the top edge.
    const float x = local.x / (z * tanHalf * aspect());
    const float y = local.y / (z * tanHalf);
    // Returns the true depth, not the adjusted one. A negative z means the point is behind the
    // camera, and x and y are then mirrored, so callers must check z before using them.
    return {0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    const Vector3 v = WorldToViewportPoint(p);
    const Screen& s = world().Get<Screen>();
    return {v.x * static_cast<float>(s.width()), v.y * static_cast<float>(s.height()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * math::Deg2Rad);
    const Vector3 local{(v.x * 2.0f - 1.0f) * tanHalf * aspect() * v.z, (v.y * 2.0f - 1.0f) * tanHalf * v.z,
                        v.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The caller's v.z is ignored; the near plane distance takes its place.
    const Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    const Vector3 from = transform().position();
    Ray ray;
    ray.origin = onNear;
    const Vector3 d = onNear - from;
    const float len = glm::length(d);
    // With a near plane of 0 both points coincide and there is no direction to normalize, so the
    // view axis is used.
    ray.direction = len > 0 ? d / len : transform().forward();
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    const Screen& screen = world().Get<Screen>();
    return ViewportPointToRay(
        {s.x / static_cast<float>(screen.width()), s.y / static_cast<float>(screen.height()), s.z});
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    Matrix4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
    // The translation applies first, so the rotation turns points about the camera and not about
    // the world origin.
    return rot * glm::translate(Matrix4(1.0f), -t.position());
}

Matrix4 Camera::projectionMatrix() const {
    // nearClipPlane must be above 0: at 0 all points in front would get depth 1.
    return glm::perspectiveLH_NO(fieldOfView * math::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
