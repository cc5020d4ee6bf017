/*
 * Keeps a yaw target for the body and a pitch target for the camera; Rotate adds input to the
 * targets and moves each transform part of the way there. Whatever else turns the player must
 * bring the targets along, or the next Rotate pulls the view back: SetRotation and RotateTo set
 * them, and ResetTargets rereads them from the transforms.
 */
#include "game/player/CharacterLook.h"

#include <cmath>

#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

void CharacterLook::Initialize(engine::Transform* character, engine::Transform* camera) {
    _character = character;
    _camera = camera;
    if (camera) {
        _rotationAlongY = camera->localRotation();
    }
    if (character) {
        _rotationAlongX = character->localRotation();
    }
    _isLockCamera = false;
}

Quaternion CharacterLook::ClampRotationAroundXAxis(Quaternion q, float minimum, float maximum) {
    // For a turn about x alone, x / w is the tangent of half the angle. At 120 degrees it is 1.73;
    // clamped to 90 it becomes 1, and normalizing restores unit length. A w of 0 is a half turn,
    // which cannot be divided and is returned unclamped.
    if (q.w == 0) {
        return q;
    }
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    float angle = 2.f * math::Rad2Deg * std::atan(q.x);
    angle = math::Clamp(angle, minimum, maximum);
    q.x = std::tan(0.5f * math::Deg2Rad * angle);
    return glm::normalize(q);
}

void CharacterLook::Rotate(const Vector3& delta) {
    if (_isLockCamera) {
        return;
    }
    _rotationAlongX = _rotationAlongX * math::AngleAxis(delta.x, engine::vec3::up);
    if (engine::Transform* body = _character.get()) {
        // Plain difference of the Euler y angles: no wrap-around, as the feel was tuned.
        float gap = std::fabs(math::EulerAngles(_rotationAlongX).y - math::EulerAngles(body->rotation()).y);
        // The body rests only when both gap and input are small. Slow input still gathers in the
        // target, and the body follows once the gap reaches 0.7 degrees.
        if (!(gap < 0.7f && std::fabs(delta.x) < 0.1f)) {
            body->SetRotation(math::LerpUnclamped(body->rotation(), _rotationAlongX, SmoothTime));
        }
    }
    _rotationAlongY = _rotationAlongY * math::AngleAxis(-delta.y, engine::vec3::right);
    _rotationAlongY = ClampRotationAroundXAxis(_rotationAlongY, -AmplitudeForXAxis, AmplitudeForXAxis);
    if (engine::Transform* cam = _camera.get()) {
        cam->SetLocalRotation(math::Slerp(cam->localRotation(), _rotationAlongY, SmoothTime));
    }
}

void CharacterLook::LockCamera(int timeInMilliseconds) {
    _isLockCamera = true;
    // Drops the earlier timer, which would otherwise end the new lock too soon.
    _disposables.Clear();
    _disposables.Add(
        engine::Timers::Current().After(timeInMilliseconds / 1000.0, [this] { _isLockCamera = false; }));
}

void CharacterLook::ResetTargets() {
    if (_character) {
        _rotationAlongX = _character->localRotation();
    }
    if (_camera) {
        _rotationAlongY = _camera->localRotation();
    }
}

void CharacterLook::SetRotation(const Vector3& rotation) {
    _rotationAlongX = math::Euler(rotation);
    if (_character) {
        _character->SetLocalRotation(_rotationAlongX);
    }
    // Target and transform both become level, leaving nothing to ease.
    _rotationAlongY = math::Identity();
    if (_camera) {
        _camera->SetLocalRotation(_rotationAlongY);
    }
}

void CharacterLook::RotateTo(const Vector3& direction, float timeInMilliseconds,
                             std::function<void()> onComplete, engine::Ease ease) {
    const float yaw = math::EulerAngles(math::LookRotation(direction, engine::vec3::up)).y;
    const Quaternion bodyTarget = math::Euler(0, yaw, 0);
    const float duration = timeInMilliseconds / 1000.f;
    if (_character) {
        // Completion hangs on the body's tween alone; without a body onComplete is not called.
        engine::Tweens::DOLocalRotate(_character.get(), {0, yaw, 0}, duration)
            .SetEase(ease, -10.f)
            .OnComplete(std::move(onComplete));
    }
    // The target jumps to the final yaw at once, so look input after the turn continues from
    // there.
    _rotationAlongX = bodyTarget;
    const float pitch = math::EulerAngles(math::LookRotation(direction, engine::vec3::right)).x;
    const Quaternion cameraTarget =
        ClampRotationAroundXAxis(math::Euler(pitch, 0, 0), -AmplitudeForXAxis, AmplitudeForXAxis);
    if (_camera) {
        engine::Tweens::DOLocalRotate(_camera.get(), math::EulerAngles(cameraTarget), duration)
            .SetEase(ease, -10.f);
    }
    _rotationAlongY = cameraTarget;
}
