#pragma once
// A path over the navigation mesh: the corners to walk through, from start to end.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  ///< reaches the requested end
    PathPartial,   ///< the end is unreachable: stops at the reachable point nearest to it
    PathInvalid,   ///< no path (start or end off the mesh, or never computed)
};

class NavMeshPath {
  public:
    /// Paths never hold more corners than this; the buffer is reserved up front so that a
    /// query writing into an existing path allocates nothing.
    static constexpr int kMaxCorners = 256;

    NavMeshPath() { corners.reserve(kMaxCorners); }
    NavMeshPath(const NavMeshPath& other) : NavMeshPath() { *this = other; }
    NavMeshPath& operator=(const NavMeshPath& other) = default;

    /// World space; the first is the start, the last the end (both on the mesh).
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    /// World space, on the mesh: the end that was asked for, which a partial path stops short of.
    Vector3 target{0};

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Metres along the corners; 0 for fewer than two.
    float Length() const;
};

}  // namespace engine
