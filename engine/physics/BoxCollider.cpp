/*
 * Stores a box's full local size, unscaled and unchecked, hands it out through shape() and reports
 * SetSize through ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& s) {
    _size = s;
    ShapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = _size;
    return s;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    DescribeCollider(f);
    f.Add("size", &BoxCollider::_size);
}

}  // namespace engine
