#pragma once
// Result of a point query on the navigation mesh.

#include <limits>

#include "engine/math/Math.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{0};  ///< world space, on the mesh (or on its boundary edge)
    /// FindClosestEdge: from the edge toward the mesh point it was measured from (unit, or zero
    /// when that point lies on the edge). SamplePosition leaves it zero.
    Vector3 normal{0};
    /// Metres: from the query point (SamplePosition) or from the mesh point nearest to it (edge).
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;  ///< area bit of the polygon found
    bool hit = false;
};

}  // namespace engine
