#pragma once
// A static triangle mesh collider (walls, stairs, odd floors). Triangles are taken as two-sided
// by queries. Bad indices are skipped with a warning.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  public:
    static constexpr const char* TypeName = "MeshCollider";
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    /// Local-space vertices and three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    ColliderShape shape() const override;
    static void Describe(Fields<MeshCollider>& f);

  private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace engine
