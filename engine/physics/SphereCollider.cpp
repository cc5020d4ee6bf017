/*
 * Keeps the radius unscaled and hands it out by value in shape(), so each new radius must be
 * announced through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = _radius;
    return s;
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    DescribeCollider(f);
    f.Add("radius", &SphereCollider::_radius);
}

}  // namespace engine
