/*
 * Drives the player's body by impulses along the ground. Initialize supplies the transform, body
 * and collider; without a transform and body, Move applies no force. Each Move probes the ground,
 * sets the target speed from the input, then pushes along the plane of the ground normal just
 * found. LockMovement makes Move return at once until its timer fires.
 */
#include "game/player/CharacterMove.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/time/Timers.h"
#include "game/player/Character.h"

void CharacterMove::Initialize(Character& character) {
    _transform = &character.transform();
    _body = character.GetComponent<engine::Rigidbody>();
    _collider = character.GetComponent<engine::CapsuleCollider>();
    _isLockMovement = false;
}

void CharacterMove::Move(const engine::Vector3& input) {
    if (_isLockMovement) {
        return;
    }
    // The shake advances before the input check, so it also runs while the player stands still,
    // but not during a lock.
    if (_cameraShake) {
        _cameraShake->Update();
    }
    GroundCheck();
    Settings.UpdateDesiredTargetSpeed(input);
    // The axes are tested separately: with Epsilon 0.5, x = 0.4 and z = 0.4 push nothing, while x
    // = 0.6 and z = 0.1 push using both.
    if (std::fabs(input.x) <= Settings.Epsilon && std::fabs(input.z) <= Settings.Epsilon) {
        return;
    }
    if (!_transform || !_body) {
        return;
    }
    engine::Vector3 desired = _transform->forward() * input.z + _transform->right() * input.x;
    // Normalizing drops the input's size, so a stick pushed to 0.6 gives the same impulse as one
    // pushed to 1.
    desired = engine::math::Normalized(engine::math::ProjectOnPlane(desired, _groundNormal));
    const float speed = Settings.CurrentTargetSpeed;
    const engine::Vector3 v = _body->velocity();
    // Comparing squares avoids a square root; for a target of 2 the push stops once the dot
    // product reaches 4. Vertical velocity counts too, so a fast fall also stops it.
    if (glm::dot(v, v) < speed * speed) {
        float slope = engine::math::Angle(_groundNormal, engine::vec3::up);
        _body->AddForce(desired * speed * Settings.SlopeCurveModifier.Evaluate(slope),
                        engine::ForceMode::Impulse);
    }
}

void CharacterMove::GroundCheck() {
    _groundNormal = engine::vec3::up;
    if (!_transform || !_collider) {
        return;
    }
    const float radius = _collider->radius();
    const float height = _collider->height();
    engine::RaycastHit hit;
    // For radius 0.5 and height 2 with the default settings, the sphere's radius is 0.5 * (1 -
    // 0.8) = 0.1 and the cast length is 1 - 0.5 + 10 = 10.5.
    if (engine::Physics::SphereCast(_transform->position(), radius * (1.f - Settings.ShellOffset),
                                    engine::vec3::down, hit,
                                    height / 2.f - radius + Settings.GroundCheckDistance,
                                    engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore)) {
        _groundNormal = hit.normal;
    }
}

void CharacterMove::LockMovement(int timeInMilliseconds) {
    _isLockMovement = true;
    // Drops the pending unlock first, otherwise an earlier, shorter lock would end this one too
    // soon.
    _timer.Dispose();
    _timer =
        engine::Timers::Current().After(timeInMilliseconds / 1000.0, [this] { _isLockMovement = false; });
}

void CharacterMove::SetPosition(const engine::Vector3& position) {
    if (_transform) {
        _transform->SetPosition(position);
    }
}
