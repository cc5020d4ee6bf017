/*
 * Passes movement values and triggers to the animator and remembers the values last set. Run and
 * the float setters compare with that memory first, while playback speed and triggers bypass it,
 * so repeated calls go through. The memory starts at false and 0 without reading the animator, so
 * setting those values first sends nothing.
 */
#include "game/enemies/MonsterAnimationController.h"

#include <cmath>
#include <limits>

#include "game/enemies/EnemyConsts.h"

namespace Assets::Scripts::Enemies {

MonsterAnimationController::MonsterAnimationController(engine::Animator* animator) : _animator(animator) {}

void MonsterAnimationController::Run(bool value) {
    if (value == _run) {
        return;
    }
    if (engine::Animator* a = _animator.get()) {
        a->SetBool(EnemyConsts::Run, value);
    }
    _run = value;
}

void MonsterAnimationController::WriteFloat(const char* name, float& stored, float value) {
    // The negated test also rejects NaN, since a comparison with NaN is false: such a value is
    // neither sent nor stored.
    if (!(std::fabs(value - stored) > std::numeric_limits<float>::denorm_min())) {
        return;
    }
    if (engine::Animator* a = _animator.get()) {
        a->SetFloat(name, value);
    }
    stored = value;
}

void MonsterAnimationController::MovementSpeed(float value) {
    WriteFloat(EnemyConsts::Speed, _movementSpeed, value);
}

void MonsterAnimationController::Distance(float value) {
    WriteFloat(EnemyConsts::Distance, _distance, value);
}

void MonsterAnimationController::Angle(float value) {
    WriteFloat(EnemyConsts::Angle, _angle, value);
}

void MonsterAnimationController::AnimationSpeed(float value) {
    if (engine::Animator* a = _animator.get()) {
        a->speed = value;
    }
}

void MonsterAnimationController::Attack(std::string_view attackType) {
    if (engine::Animator* a = _animator.get()) {
        a->SetTrigger(attackType);
    }
}

void MonsterAnimationController::Rage() {
    if (engine::Animator* a = _animator.get()) {
        a->SetTrigger(EnemyConsts::Rage);
    }
}

}  // namespace Assets::Scripts::Enemies
