#pragma once
// Facade over the monster's animator: locomotion parameters from the movement type and the
// chase distance, the attack and rage triggers. A parameter is written to the animator only
// when its value changes; playback speed is written every time.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"

namespace Assets::Scripts::Enemies {

class MonsterAnimationController {
  public:
    /// `animator` may be null (an inert monster): values are stored and nothing is sent.
    explicit MonsterAnimationController(engine::Animator* animator);

    bool Run() const { return _run; }
    void Run(bool value);
    /// Metres per second of the current movement type.
    float MovementSpeed() const { return _movementSpeed; }
    void MovementSpeed(float value);
    /// 0.3 to 1 during a chase, by the remaining path.
    float Distance() const { return _distance; }
    void Distance(float value);
    float Angle() const { return _angle; }
    void Angle(float value);
    /// Playback speed multiplier; written at once, every time.
    void AnimationSpeed(float value);
    /// Fires the trigger named `attackType` ("Attack" or "AttackBed").
    void Attack(std::string_view attackType);
    void Rage();

  private:
    /// Writes `name` when `value` differs from `stored` by more than the smallest float.
    void WriteFloat(const char* name, float& stored, float value);

    bool _run = false;
    float _movementSpeed = 0;
    float _distance = 0;
    float _angle = 0;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Assets::Scripts::Enemies
