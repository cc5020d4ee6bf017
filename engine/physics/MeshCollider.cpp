/*
 * Owns a mesh's local vertices and triangle indices; SetMesh stores them unchecked and reports the
 * change.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Lends pointers to the members without copying, so the returned shape must not outlive this
    // collider.
    s.vertices = &_vertices;
    s.indices = &_triangles;
    return s;
}

void MeshCollider::Describe(Fields<MeshCollider>& f) {
    DescribeCollider(f);
    f.Add("vertices", &MeshCollider::_vertices).Add("triangles", &MeshCollider::_triangles);
}

}  // namespace engine
