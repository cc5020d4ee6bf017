#pragma once
// The checked list of points behind patrol points and room key points: entries the level left
// empty, and points too far from the navigation mesh, are reported once and never drawn.

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Component;
}

class PointList {
  public:
    /// Checks `points` once (later calls do nothing): one warning naming `owner` and `what`
    /// for an empty list, and one for the bad entries. `checkMesh` also drops points more
    /// than 2 m from the navigation mesh.
    void Check(const engine::Component& owner, const std::vector<engine::Ref<engine::Transform>>& points,
               std::string_view what, bool checkMesh);
    /// A usable point's world position, uniformly at random; the zero vector without any.
    engine::Vector3 Random(const engine::Component& owner) const;

  private:
    std::vector<engine::Ref<engine::Transform>> _usable;
    bool _checked = false;
};
