#pragma once
// A level's patrol points.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"
#include "game/enemies/PointList.h"

class EnemyPoints : public engine::Component {
  public:
    static constexpr const char* TypeName = "EnemyPoints";
    static void Describe(engine::Fields<EnemyPoints>& f);

    /// Warns once, naming the object, for an empty list, a missing entry or a point off the
    /// navigation mesh; the bad entries are never drawn.
    void Start() override;

    /// World position of one point drawn uniformly at random; the zero vector without points.
    engine::Vector3 GetRandomPoint() const;

    std::vector<engine::Ref<engine::Transform>> _points;  ///< the patrol points

  private:
    mutable PointList _checked;
};
