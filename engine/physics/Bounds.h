#pragma once
// An axis-aligned box in world space (collider bounds).

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 center{0};   ///< world space, metres
    Vector3 extents{0};  ///< half the size on each axis

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
};

}  // namespace engine
