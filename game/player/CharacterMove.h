#pragma once
// Walking by impulses along the ground; a lock stops it for a time.

#include "engine/core/Ref.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Subscription.h"
#include "game/player/CameraShake.h"
#include "game/player/MovementSettings.h"

class Character;

class CharacterMove {
  public:
    explicit CharacterMove(CameraShake* cameraShake) : _cameraShake(cameraShake) {}
    ~CharacterMove() { _timer.Dispose(); }
    CharacterMove(const CharacterMove&) = delete;
    CharacterMove& operator=(const CharacterMove&) = delete;

    /// Finds the body, capsule and transform on the character's object.
    void Initialize(Character& character);
    /// One step: input x = "Horizontal" (right), z = "Vertical" (forward), each -1..1 in the
    /// body's own frame. Pushes by an impulse along the ground while the body is slower than
    /// the target speed (m/s); an axis must pass Settings.Epsilon to count.
    void Move(const engine::Vector3& input);
    /// Locks movement; the lock ends `timeInMilliseconds` after the latest call.
    void LockMovement(int timeInMilliseconds);
    /// Moves the body to `position` (world space) at once.
    void SetPosition(const engine::Vector3& position);

    bool isLockMovement() const { return _isLockMovement; }
    /// World-space normal of the ground under the capsule; up when there is none in reach.
    const engine::Vector3& groundNormal() const { return _groundNormal; }

    /// Speeds and the ground probe; defaults as tuned, not loaded from content.
    MovementSettings Settings;

  private:
    void GroundCheck();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Rigidbody> _body;
    engine::Ref<engine::CapsuleCollider> _collider;
    CameraShake* _cameraShake;
    bool _isLockMovement = false;
    engine::Subscription _timer;
    engine::Vector3 _groundNormal{0, 1, 0};
};
