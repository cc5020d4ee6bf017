#pragma once
// A perspective camera looking down its transform's +Z. Viewport coordinates run 0..1 from the
// bottom-left corner of the screen; screen coordinates are pixels from the same corner; the z of
// a projected point is its distance in front of the camera along the view axis (world units).

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/serial/Fields.h"
#include "engine/time/TweenTargets.h"

namespace engine {

class Camera final : public Component, public IFieldOfViewTarget {
  public:
    static constexpr const char* TypeName = "Camera";

    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClipPlane = 0.3f;    ///< world units
    float farClipPlane = 1000.0f;  ///< world units
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Cameras draw in increasing depth; the higher one ends on top.
    float depth = 0.0f;

    static void Describe(Fields<Camera>& f);

    /// The first active, enabled camera tagged "MainCamera" in the world running the frame, or null.
    static Camera* main();
    static Camera* Main(World& world);

    /// Width over height of the screen.
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the viewport point (x, y in 0..1).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    /// A ray from the near plane through the screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// World to camera space (camera space: +X right, +Y up, +Z forward; scale ignored).
    Matrix4 worldToCameraMatrix() const;
    /// Camera space to clip space (left-handed, depth -1..1 as GL expects).
    Matrix4 projectionMatrix() const;

    // Tweens drive the field of view.
    float GetFieldOfView() const override { return fieldOfView; }
    void SetFieldOfView(float degrees) override { fieldOfView = degrees; }
    const Object* TweenOwner() const override { return this; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
