#pragma once
// Smoothed look: yaw turns the player object, pitch the camera; both ease toward stored
// targets each frame. Locks, snaps and timed turns toward a point.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/DisposableSet.h"
#include "engine/time/Ease.h"

class CharacterLook {
  public:
    static constexpr float AmplitudeForXAxis = 90;  ///< pitch limit, degrees both ways
    static constexpr float SmoothTime = 0.45f;      ///< interpolation factor per frame

    /// The body turns about world up, the camera about its local x; either may be null.
    void Initialize(engine::Transform* character, engine::Transform* camera);
    /// One look step: delta.x = "Mouse X" (yaw), delta.y = "Mouse Y" (pitch, up positive), in
    /// degrees added to the targets; pitch stays within AmplitudeForXAxis.
    void Rotate(const engine::Vector3& delta);
    /// Locks look input; the lock ends `timeInMilliseconds` after the latest call.
    void LockCamera(int timeInMilliseconds);
    /// The look targets from where body and camera point now (after a warp moved them).
    void ResetTargets();
    /// Snaps the body to the Euler angles (degrees, world) and levels the camera.
    void SetRotation(const engine::Vector3& rotation);
    /// Turns body and camera to face `direction` (world space) over the time, then calls onComplete.
    void RotateTo(const engine::Vector3& direction, float timeInMilliseconds,
                  std::function<void()> onComplete, engine::Ease ease);

    /// The rotation clamped about its X axis to [minimum, maximum] degrees.
    static engine::Quaternion ClampRotationAroundXAxis(engine::Quaternion q, float minimum, float maximum);

    bool isLockCamera() const { return _isLockCamera; }
    /// The body's yaw target (its rotation in the world).
    const engine::Quaternion& rotationAlongX() const { return _rotationAlongX; }
    /// The camera's pitch target (its rotation local to the body).
    const engine::Quaternion& rotationAlongY() const { return _rotationAlongY; }

  private:
    engine::Quaternion _rotationAlongY{1, 0, 0, 0};  // camera pitch target
    engine::Quaternion _rotationAlongX{1, 0, 0, 0};  // body yaw target
    engine::Ref<engine::Transform> _character, _camera;
    bool _isLockCamera = false;
    engine::DisposableSet _disposables;
};
