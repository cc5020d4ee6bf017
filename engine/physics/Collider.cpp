/*
 * Turns a collider's local shape into what other systems need: a scaled copy, a world-space box
 * and world-space triangles, and keeps the physics world told of changes. Setters end in
 * ShapeChanged, which reaches the physics world only while the collider holds a proxy, that is
 * between OnEnable and OnDisable. Bounds and triangles are worked out afresh from shape() and the
 * transform on each call and use no proxy, so they also work on a disabled collider. Spheres and
 * capsules go through ScaledShape in both, so the box and the triangles follow the same scaling
 * rule.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace physics_detail {

ColliderShape ScaledShape(const ColliderShape& s, const Vector3& lossyScale) {
    // Mirroring scales are negative, so only their size counts here.
    const Vector3 a = glm::abs(lossyScale);
    ColliderShape out = s;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            out.size = glm::abs(s.size) * a;
            break;
        case ColliderShape::Kind::Sphere:
            out.radius = std::abs(s.radius) * std::max({a.x, a.y, a.z});
            break;
        case ColliderShape::Kind::Capsule: {
            const int d = std::clamp(s.direction, 0, 2);
            float side = 0;
            for (int i = 0; i < 3; ++i) {
                if (i != d) side = std::max(side, a[i]);
            }
            out.direction = d;
            out.radius = std::abs(s.radius) * side;
            // Raising the height to two radii keeps the cylinder's half length from going
            // negative. Radius 0.5 and height 2 along Y under scale (3, 1, 1) give radius 1.5 and
            // height max(2, 3) = 3, which is a sphere.
            out.height = std::max(std::abs(s.height) * a[d], 2 * out.radius);
            break;
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    return out;
}

}  // namespace physics_detail

namespace {

// Maps a shape built along +Y onto the capsule's axis, keeping handedness.
Vector3 AlongAxis(const Vector3& v, int direction) {
    if (direction == 0) return {v.y, -v.x, v.z};
    if (direction == 2) return {v.x, -v.z, v.y};
    return v;
}

// A coarse round shape along +Y: a sphere of `radius` split at the equator by a cylinder of
// half length `halfCylinder`. Rings at 45 degree steps, 8 segments.
void AppendRound(float radius, float halfCylinder, std::vector<Vector3>& verts, std::vector<int>& tris) {
    constexpr int Segments = 8;
    const float c45 = radius * 0.70710678f;
    struct Ring {
        float y, r;
    };
    // A sphere has one equator ring; a capsule has one at each end of its cylinder.
    const Ring all[] = {{c45 + halfCylinder, c45},
                        {halfCylinder, radius},
                        {-halfCylinder, radius},
                        {-c45 - halfCylinder, c45}};
    Ring rings[4];
    int ringCount = 0;
    for (const Ring& r : all) {
        // Only a ring strictly below the last one is kept, which drops repeats that would make
        // flat triangles. With halfCylinder 0 the two equators coincide, leaving 3 rings; a
        // capsule with a cylinder keeps 4.
        if (ringCount == 0 || r.y < rings[ringCount - 1].y) rings[ringCount++] = r;
    }
    // Indices are absolute in verts, which may already hold other shapes. The order is top pole,
    // rings from top to bottom, bottom pole.
    const int base = static_cast<int>(verts.size());
    verts.push_back({0, radius + halfCylinder, 0});
    for (int i = 0; i < ringCount; ++i) {
        for (int j = 0; j < Segments; ++j) {
            const float a = 6.2831853f * static_cast<float>(j) / Segments;
            verts.push_back({rings[i].r * std::cos(a), rings[i].y, rings[i].r * std::sin(a)});
        }
    }
    verts.push_back({0, -radius - halfCylinder, 0});
    const int top = base, bottom = base + 1 + ringCount * Segments, last = ringCount - 1;
    // The modulo joins the last segment back to the first: j + 1 = 8 gives vertex 0 of the ring.
    auto at = [&](int ring, int j) { return base + 1 + ring * Segments + (j % Segments); };
    for (int j = 0; j < Segments; ++j) {
        tris.insert(tris.end(), {top, at(0, j), at(0, j + 1)});
        for (int r = 0; r < last; ++r) {
            tris.insert(tris.end(), {at(r, j), at(r + 1, j), at(r + 1, j + 1)});
            tris.insert(tris.end(), {at(r, j), at(r + 1, j + 1), at(r, j + 1)});
        }
        tris.insert(tris.end(), {bottom, at(last, j + 1), at(last, j)});
    }
}

// Convex shapes only: turns each triangle so that its normal faces away from the interior point.
void FaceOutward(const Vector3& inside, std::vector<Vector3>& verts, std::vector<int>& tris,
                 size_t firstIndex) {
    // Starting at firstIndex leaves triangles appended earlier alone, since they belong to shapes
    // with another interior point.
    for (size_t i = firstIndex; i + 2 < tris.size(); i += 3) {
        const Vector3& a = verts[static_cast<size_t>(tris[i])];
        const Vector3& b = verts[static_cast<size_t>(tris[i + 1])];
        const Vector3& c = verts[static_cast<size_t>(tris[i + 2])];
        // The normal is compared with the direction from the interior point to the triangle's
        // centroid; a negative dot means it faces inward, and swapping two corners flips it.
        // Testing the final positions also corrects winding reversed by a mirroring scale.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - inside) < 0)
            std::swap(tris[i + 1], tris[i + 2]);
    }
}

}  // namespace

void Collider::SetCenter(const Vector3& c) {
    _center = c;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider::SetFriction(float value) {
    _friction = value < 0 ? 0 : value;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (_proxy) world().Get<PhysicsWorld>().ColliderChanged(*this);
}

void Collider::OnEnable() {
    world().Get<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    // Find may give null, in which case there is nothing to leave.
    if (auto* pw = world().Find<PhysicsWorld>()) pw->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>()) {
            // A disabled body does not end the search; a parent further up can still be the one
            // attached.
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const ColliderShape s = physics_detail::ScaledShape(shape(), t.lossyScale());
    const Vector3 c = t.TransformPoint(_center);
    const glm::mat3 r = glm::mat3_cast(t.rotation());
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Taking absolute values of the rotation's columns adds up each local axis's largest
            // reach along each world axis. Half extents of (1, 1, 1) turned 45 degrees about Y
            // give about (1.41, 1, 1.41).
            const glm::mat3 a(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
            return {c, a * (s.size * 0.5f)};
        }
        case ColliderShape::Kind::Sphere:
            return {c, Vector3(s.radius)};
        case ColliderShape::Kind::Capsule: {
            Vector3 axis(0);
            // This is the centre of one cap; the rotated offset plus the radius on every axis
            // bounds both caps. Height 2 and radius 0.5 upright give extents (0.5, 1, 0.5).
            axis[s.direction] = s.height * 0.5f - s.radius;
            return {c, glm::abs(r * axis) + Vector3(s.radius)};
        }
        case ColliderShape::Kind::Mesh: {
            // Without a vertex, lo and hi would keep their inverted starting limits.
            if (!s.vertices || s.vertices->empty()) return {c, Vector3(0)};
            Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const Vector3& v : *s.vertices) {
                // ScaledShape leaves mesh vertices unscaled, so the transform applies the scale
                // here. Each call walks all the vertices.
                const Vector3 w = t.TransformPoint(v + _center);
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {c, Vector3(0)};
}

void Collider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    const Transform& t = transform();
    const ColliderShape local = shape();
    const size_t firstVertex = vertices.size(), firstIndex = indices.size();
    const int base = static_cast<int>(firstVertex);
    switch (local.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 h = glm::abs(local.size) * 0.5f;
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i pick the positive side in x, y and z, so corner 5 is (+x,
                // -y, +z). The face table relies on this numbering. Size is unscaled because
                // TransformPoint brings the scale in.
                const Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                vertices.push_back(t.TransformPoint(_center + corner));
            }
            // Two triangles per face; FaceOutward fixes the winding.
            static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                            {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
            for (const auto& f : faces) {
                indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
                indices.insert(indices.end(), {base + f[0], base + f[2], base + f[3]});
            }
            FaceOutward(t.TransformPoint(_center), vertices, indices, firstIndex);
            break;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule: {
            // Scale is applied to the radius and height first, and the points are then only
            // rotated and moved. Passing them through TransformPoint would squash a sphere under
            // uneven scale.
            const ColliderShape s = physics_detail::ScaledShape(local, t.lossyScale());
            const float halfCylinder =
                s.kind == ColliderShape::Kind::Capsule ? s.height * 0.5f - s.radius : 0.0f;
            std::vector<int> tris;
            AppendRound(s.radius, halfCylinder, vertices, tris);
            const Vector3 c = t.TransformPoint(_center);
            const Quaternion r = t.rotation();
            for (size_t i = firstVertex; i < vertices.size(); ++i) {
                // AppendRound builds around the origin along +Y, so the axis mapping must come
                // before the rotation. A sphere passes 1, which leaves the point as it is.
                vertices[i] =
                    c + r * AlongAxis(vertices[i], s.kind == ColliderShape::Kind::Capsule ? s.direction : 1);
            }
            indices.insert(indices.end(), tris.begin(), tris.end());
            // Runs after the vertices reach world space, because c is a world-space point.
            FaceOutward(c, vertices, indices, firstIndex);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!local.vertices || !local.indices) break;
            const int n = static_cast<int>(local.vertices->size());
            // All vertices are appended, even ones no triangle uses, so base + idx[i] stays
            // correct when triangles are skipped below.
            for (const Vector3& v : *local.vertices) vertices.push_back(t.TransformPoint(v + _center));
            const auto& idx = *local.indices;
            // One or two indices left over at the end are ignored, and a triangle with an index
            // outside 0 to n - 1 is dropped whole. Winding stays as the mesh gives it, since
            // FaceOutward suits convex shapes only.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] < 0 || idx[i] >= n || idx[i + 1] < 0 || idx[i + 1] >= n || idx[i + 2] < 0 ||
                    idx[i + 2] >= n)
                    continue;
                indices.insert(indices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
            }
            break;
        }
    }
}

}  // namespace engine
