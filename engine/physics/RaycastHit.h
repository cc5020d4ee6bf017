#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a query met. The pointers stay valid until the collider's object is destroyed.
struct RaycastHit {
    Vector3 point{0};    ///< world space
    Vector3 normal{0};   ///< world space, unit, facing the query
    float distance = 0;  ///< metres along the query from its origin
    Collider* collider = nullptr;
    /// The transform of the collider's rigid body if it has one, else the collider's own.
    Transform* transform = nullptr;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
