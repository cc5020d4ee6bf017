#pragma once
// The view volume of a camera as six planes, for culling what cannot be seen.

#include <array>

#include "engine/math/Math.h"

namespace engine {

struct Frustum {
    /// Left, right, bottom, top, near, far: ax + by + cz + d >= 0 inside, (a, b, c) unit length.
    std::array<Vector4, 6> planes{};

    /// The volume a view-projection matrix (projection * view, clip space -w..w) maps to the
    /// clip cube; planes in world space.
    static Frustum FromViewProjection(const Matrix4& viewProjection);

    /// Whether any part of the sphere may be inside (conservative near corners: a sphere just
    /// outside two planes at once may still count as visible).
    bool SphereVisible(const Vector3& centre, float radius) const;
};

}  // namespace engine
