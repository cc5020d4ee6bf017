#pragma once
// Exact ray and swept-sphere tests against the convex collider shapes, in the shape's own
// frame. Queries use these instead of Bullet's iterative convex casts: the answers are exact
// and a test costs tens of nanoseconds. Internal to engine/physics.

#include "engine/math/Math.h"

namespace engine::physics_detail {

/// Where a swept sphere (radius 0 for a ray) first touches a shape. `t` is the distance the
/// centre travelled along the unit direction; `normal` faces the sweep; `point` is the contact.
struct ShapeHit {
    float t = 0;
    Vector3 normal{0};
    Vector3 point{0};
};

/// Box of half extents `half` centred at the origin. A sweep that starts touching or inside
/// the box reports nothing.
bool CastBox(const Vector3& origin, const Vector3& dir, float radius, const Vector3& half, float maxT,
             ShapeHit& hit);
/// Sphere of `shapeRadius` at the origin.
bool CastSphere(const Vector3& origin, const Vector3& dir, float radius, float shapeRadius, float maxT,
                ShapeHit& hit);
/// Capsule around the segment a-b.
bool CastCapsule(const Vector3& origin, const Vector3& dir, float radius, const Vector3& a, const Vector3& b,
                 float shapeRadius, float maxT, ShapeHit& hit);

}  // namespace engine::physics_detail
