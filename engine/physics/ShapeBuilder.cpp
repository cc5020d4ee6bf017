/*
 * Turns a collider's shape, at the proxy's scale, into a Bullet shape and a plain copy in p.geom.
 * The old Bullet shape goes first, then one case builds the new one, with small lower limits so
 * that a zero size never gives a flat or empty solid. Meshes also fill p.mesh, which must live as
 * long as the shape.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsProxies.h"

namespace engine::physics_detail {

void BuildShape(ColliderProxy& p) {
    const ColliderShape s = ScaledShape(p.collider->shape(), p.scale);
    p.geom = s;
    // The mesh arrays belong to someone else, so the kept copy holds no pointers to them; the
    // triangles are read through s below.
    p.geom.vertices = nullptr;
    p.geom.indices = nullptr;
    // The shape goes before the mesh because a Bullet triangle shape refers to its mesh without
    // owning it.
    p.shape.reset();
    p.mesh.reset();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 h = ToBt(glm::max(s.size * 0.5f, Vector3(1e-4f)));
            auto box = std::make_unique<btBoxShape>(h);
            box->setMargin(std::min<btScalar>(0.04f, h.minAxis() == 0 ? h.x() : h[h.minAxis()] * 0.5f));
            p.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere:
            p.shape = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
            break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(s.radius, 1e-4f);
            // Bullet wants the distance between the cap centres: height 2 with radius 0.5 gives 1,
            // and height 0.8 gives 0, a plain sphere.
            const float len = std::max(s.height - 2 * s.radius, 0.0f);
            if (s.direction == 0)
                p.shape = std::make_unique<btCapsuleShapeX>(r, len);
            else if (s.direction == 2)
                p.shape = std::make_unique<btCapsuleShapeZ>(r, len);
            else
                p.shape = std::make_unique<btCapsuleShape>(r, len);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const auto& verts = *s.vertices;
            const auto& idx = *s.indices;
            const int n = static_cast<int>(verts.size());
            const Vector3 center = p.collider->center();
            auto mesh = std::make_unique<btTriangleMesh>();
            bool bad = idx.size() % 3 != 0;
            // Adding to i rather than subtracting from the unsigned size keeps an empty list from
            // wrapping. With 7 indices, two triangles are read and the last index is left over.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                    bad = true;
                    continue;
                }
                // The centre is added before scaling, so it scales with the mesh and is baked into
                // the vertices.
                auto at = [&](int k) { return ToBt((verts[static_cast<size_t>(k)] + center) * p.scale); };
                mesh->addTriangle(at(a), at(b), at(c), false);
            }
            if (bad && !p.warnedMesh) {
                p.warnedMesh = true;
                log::Warn(
                    "MeshCollider on '{}': triangle list has indices outside its {} vertices or a "
                    "count not divisible by 3; those triangles are skipped",
                    p.collider->gameObject().name(), n);
            }
            if (mesh->getNumTriangles() == 0) break;  // nothing to collide with
            p.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            p.shape->setMargin(0);
            p.mesh = std::move(mesh);
            break;
        }
    }
}

}  // namespace engine::physics_detail
