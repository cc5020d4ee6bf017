/*
 * Keeps a capsule's local radius, height and axis as given; the rule that height covers both caps
 * is applied later, in ScaledShape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) log::Warn("CapsuleCollider direction {} is not 0, 1 or 2; clamped", axis);
    _direction = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = _radius;
    s.height = _height;
    // Clamped again because Describe exposes _direction itself, so a value can arrive without
    // passing SetDirection.
    s.direction = std::clamp(_direction, 0, 2);
    return s;
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    DescribeCollider(f);
    f.Add("radius", &CapsuleCollider::_radius).Add("height", &CapsuleCollider::_height);
    f.Add("direction", &CapsuleCollider::_direction);
}

}  // namespace engine
