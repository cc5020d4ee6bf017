#pragma once
// The monster's vision and hearing. Vision: the player is near along the walking path, inside
// the cone in front of the eye, and in plain sight along a straight line that no solid or
// trigger volume on a seen layer interrupts (cheap tests first, the line cast last).
// Hearing: the walking distance to a noise is below the sensitivity times its power.

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

class EnemyData;

namespace Assets::Scripts::Enemies {

class EnemyNavigation;

class EnemySensors {
  public:
    /// `transform` is the monster's own (unused by the tests), `headTransform` the eye and
    /// `targetTransform` the player. `data` and `navigation` must outlive the sensors (the
    /// monster owns all three).
    EnemySensors(engine::Transform* transform, engine::Transform* headTransform,
                 engine::Transform* targetTransform, const EnemyData& data, EnemyNavigation& navigation);

    /// The vision test of this frame; uses the walking distance refreshed at its start.
    bool ScanForTarget() const;
    /// The hearing test for a non-global noise at `position` (world space).
    bool IsHearing(const engine::Vector3& position, float noizePower) const;

    /// Every layer but "Slider", "Room", "Ghost" and the one physics queries ignore.
    int layerMask() const { return _layerMask; }

  private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _headTransform;
    engine::Ref<engine::Transform> _targetTransform;
    const EnemyData& _data;
    EnemyNavigation& _navigation;
    int _layerMask = 0;
};

}  // namespace Assets::Scripts::Enemies
