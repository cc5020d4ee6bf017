#pragma once
// A half-line in world space: camera picking rays and physics queries share it.

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  ///< unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
