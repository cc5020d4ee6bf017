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

    void Initialize(Character& character);
    /// One step: input x = "Horizontal", z = "Vertical".
    void Move(const engine::Vector3& input);
    /// Locks movement; the lock ends `timeInMilliseconds` after the latest call.
    void LockMovement(int timeInMilliseconds);
    void SetPosition(const engine::Vector3& position);

    bool isLockMovement() const { return _isLockMovement; }
    const engine::Vector3& groundNormal() const { return _groundNormal; }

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
