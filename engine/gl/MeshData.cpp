/*
 * Builds vertex and index lists on the CPU, either generated for a built-in shape or converted
 * from a mesh asset. The shape builders append vertices first and then pass triangles to
 * AddTriangle, which picks the winding from the vertex normals, so a builder may name corners in
 * either order but must give outward normals. FromMesh skips that step: it keeps the asset's
 * winding, drops triangles with bad indices and rebuilds the normals if one is missing.
 */
#include "engine/gl/MeshData.h"

#include <cmath>

#include "engine/render/Mesh.h"

namespace engine::gl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Our frame is left-handed and the projection keeps it so: a triangle that faces the viewer has
// cross(b - a, c - a) pointing away from the viewer. Every primitive triangle is put in that
// order here, so GL's default counter-clockwise front face and back-face culling just work.
void AddTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3& pa = m.vertices[a].position;
    const Vector3& pb = m.vertices[b].position;
    const Vector3& pc = m.vertices[c].position;
    const Vector3 n = m.vertices[a].normal + m.vertices[b].normal + m.vertices[c].normal;
    // The summed normals stand for the outward direction. In the Quad, a = (-0.5, -0.5), b = (0.5,
    // -0.5) and c = (0.5, 0.5) give a cross product of (0, 0, 1) against a sum of (0, 0, -3); the
    // dot product is -3, so the order stays. A positive one swaps b and c.
    if (glm::dot(glm::cross(pb - pa, pc - pa), n) > 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

std::uint32_t AddVertex(MeshData& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A flat rectangle: centre, outward normal and two half-extent axes.
void AddFace(MeshData& m, Vector3 c, Vector3 n, Vector3 u, Vector3 v) {
    const auto a = AddVertex(m, c - u - v, n, {0, 0});
    const auto b = AddVertex(m, c + u - v, n, {1, 0});
    const auto d = AddVertex(m, c + u + v, n, {1, 1});
    const auto e = AddVertex(m, c - u + v, n, {0, 1});
    AddTriangle(m, a, b, d);
    AddTriangle(m, a, d, e);
}

// Each face has four vertices of its own, 24 in all, because a corner shared by three faces could
// hold only one normal and the edges would shade as if rounded.
MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    AddFace(m, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    AddFace(m, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    AddFace(m, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    AddFace(m, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    AddFace(m, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    AddFace(m, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    return m;
}

// Rings of latitude from the top down. A capsule repeats the equator: the upper half is lifted
// by `halfGap`, the lower half dropped by it, and the strip between the two copies is the side.
MeshData LatLong(float radius, int rings, int segments, float halfGap) {
    struct Ring {
        float theta, shift;
    };
    std::vector<Ring> list;
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // With 16 rings and a gap the equator, r = 8, enters twice and makes 18 rows instead of
        // 17. `rings` has to be even, or rings / 2 would miss the equator and the side would not
        // be vertical.
        if (halfGap > 0 && r == rings / 2) {
            list.push_back({theta, halfGap});
            list.push_back({theta, -halfGap});
        } else {
            list.push_back({theta, r < rings / 2 ? halfGap : -halfGap});
        }
    }
    MeshData m;
    // The gap counts towards the height so that v runs from 0 at the bottom to 1 at the top: the
    // capsule's top has p.y = 1 and height 2, hence 0.5 + 1 / 2 = 1.
    const float height = 2 * (radius + halfGap);
    for (const Ring& ring : list) {
        const float y = std::cos(ring.theta);
        const float s = std::sin(ring.theta);
        // The last column repeats the first one's positions with u = 1; sharing the vertices would
        // run the texture backwards across the last segment.
        for (int g = 0; g <= segments; ++g) {
            const float phi = 2 * kPi * static_cast<float>(g) / static_cast<float>(segments);
            const Vector3 n{s * std::cos(phi), y, s * std::sin(phi)};
            const Vector3 p = n * radius + Vector3(0, ring.shift, 0);
            AddVertex(m, p, n, {static_cast<float>(g) / static_cast<float>(segments), 0.5f + p.y / height});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    const int last = static_cast<int>(list.size()) - 1;
    for (int r = 0; r < last; ++r) {
        for (int g = 0; g < segments; ++g) {
            // a lies on the upper row and b straight below it. At the top pole a and a + 1 are the
            // same point, at the bottom b and b + 1 are, so the triangle holding that pair has no
            // area.
            const auto a = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(g);
            const auto b = a + row;
            if (r != 0) AddTriangle(m, a, b, a + 1);  // no slivers at the poles
            if (r != last - 1) AddTriangle(m, a + 1, b, b + 1);
        }
    }
    return m;
}

MeshData Cylinder(int segments) {
    MeshData m;
    const float r = 0.5f, h = 1.0f;
    for (int g = 0; g <= segments; ++g) {
        const float phi = 2 * kPi * static_cast<float>(g) / static_cast<float>(segments);
        const Vector3 n{std::cos(phi), 0, std::sin(phi)};
        const float u = static_cast<float>(g) / static_cast<float>(segments);
        // Top and bottom vertices alternate, top on even indices; the index steps of the next loop
        // rely on it. h is half the height.
        AddVertex(m, n * r + Vector3(0, h, 0), n, {u, 1});
        AddVertex(m, n * r - Vector3(0, h, 0), n, {u, 0});
    }
    for (int g = 0; g < segments; ++g) {
        const auto a = static_cast<std::uint32_t>(2 * g);
        AddTriangle(m, a, a + 1, a + 2);
        AddTriangle(m, a + 2, a + 1, a + 3);
    }
    // The caps repeat the rim with vertical normals, since the side's horizontal ones would light
    // them wrongly.
    for (float side : {1.0f, -1.0f}) {
        const auto centre = AddVertex(m, {0, side * h, 0}, {0, side, 0}, {0.5f, 0.5f});
        const auto first = static_cast<std::uint32_t>(m.vertices.size());
        for (int g = 0; g <= segments; ++g) {
            const float phi = 2 * kPi * static_cast<float>(g) / static_cast<float>(segments);
            const float c = std::cos(phi), s = std::sin(phi);
            AddVertex(m, {c * r, side * h, s * r}, {0, side, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int g = 0; g < segments; ++g) {
            AddTriangle(m, centre, first + static_cast<std::uint32_t>(g),
                        first + static_cast<std::uint32_t>(g) + 1);
        }
    }
    return m;
}

MeshData Plane() {
    MeshData m;
    // A 10×10 grid, so per-vertex quantities (and fog) vary smoothly across a floor.
    const int n = 10;
    for (int z = 0; z <= n; ++z) {
        for (int x = 0; x <= n; ++x) {
            AddVertex(m, {static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                      {static_cast<float>(x) / n, static_cast<float>(z) / n});
        }
    }
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const auto a = static_cast<std::uint32_t>(z * (n + 1) + x);
            const auto b = a + static_cast<std::uint32_t>(n + 1);
            AddTriangle(m, a, a + 1, b + 1);
            AddTriangle(m, a, b + 1, b);
        }
    }
    return m;
}

}  // namespace

MeshData MakePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return Box();
        case PrimitiveType::Sphere:
            return LatLong(0.5f, 16, 24, 0.0f);
        case PrimitiveType::Capsule:
            return LatLong(0.5f, 16, 24, 0.5f);
        case PrimitiveType::Cylinder:
            return Cylinder(24);
        case PrimitiveType::Quad: {
            MeshData m;
            AddFace(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
            return m;
        }
        case PrimitiveType::Plane:
            return Plane();
        case PrimitiveType::None:
            break;
    }
    return {};
}

MeshData FromMesh(const Mesh& mesh) {
    MeshData m;
    const size_t n = mesh.positions.size();
    m.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        m.vertices[i].position = mesh.positions[i];
        // Normal and uv lists may be shorter than the positions; vertices beyond their end keep
        // the zero default, which counts as a missing normal below.
        if (i < mesh.normals.size()) m.vertices[i].normal = mesh.normals[i];
        if (i < mesh.uvs.size()) m.vertices[i].uv = mesh.uvs[i];
    }
    m.indices.reserve(mesh.indices.size());
    bool needNormals = false;
    // A single normal of almost no length makes all of them be recomputed, the supplied ones
    // included.
    for (const auto& v : m.vertices) needNormals |= glm::dot(v.normal, v.normal) < 1e-12f;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const auto a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;  // a broken index must not read past the list
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    if (needNormals) {
        for (auto& v : m.vertices) v.normal = Vector3(0);
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            auto& A = m.vertices[m.indices[t]];
            auto& B = m.vertices[m.indices[t + 1]];
            auto& C = m.vertices[m.indices[t + 2]];
            // Left unnormalised on purpose: the length is twice the triangle's area, so larger
            // faces weigh more where several share a vertex.
            const Vector3 fn = glm::cross(B.position - A.position, C.position - A.position);
            A.normal += fn;
            B.normal += fn;
            C.normal += fn;
        }
    }
    for (auto& v : m.vertices) {
        // A vertex used by no triangle, or whose face normals cancel out, has no direction to
        // scale; it gets straight up instead of a division by zero.
        const float len = glm::length(v.normal);
        v.normal = len > 1e-12f ? v.normal / len : Vector3(0, 1, 0);
    }
    return m;
}

}  // namespace engine::gl
