#pragma once
// What the physics world keeps per collider and per rigid body beside Bullet's objects.
// Internal to engine/physics.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

namespace physics_detail {

// What a Bullet object stands for: one collider (queries, triggers, static contacts) or the
// compound of a rigid body's solid colliders (dynamics only, never seen by queries).
enum ProxyKind : int { KindCollider = 1, KindBody = 2 };

struct BodyProxy;

struct ColliderProxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    std::uint64_t id = 0;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    BodyProxy* body = nullptr;  // the attached rigid body, if any
    size_t slot = 0;            // index in Impl::colliders
    int childIndex = -1;        // in the body's compound
    Vector3 scale{0};
    ColliderShape geom;   // scaled, as built; what the exact query tests use
    Vector3 position{0};  // world pose of the shape, kept beside Bullet's for queries
    glm::mat3 basis{1};
    bool rebuild = true;  // shape, flags or membership changed
    bool inWorld = false;
    bool queued = false;  // in Impl::pending
    bool warnedMesh = false;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    btCompoundShape compound{false};
    std::vector<ColliderProxy*> children;
    size_t slot = 0;
    unsigned version = 0;  // transform version after our last write
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    bool direct = false;  // collides with its one child's shape, not the compound
    // World pose at the start and the end of the last step, to draw the body between them.
    Vector3 stepFrom{0}, stepTo{0};
    Quaternion turnFrom{1, 0, 0, 0}, turnTo{1, 0, 0, 0};
    bool stepped = false;
};

/// The collider proxy a Bullet object stands for, or null for a body or a query's own object.
inline const ColliderProxy* ProxyOf(const btCollisionObject* o) {
    if (!o || o->getUserIndex() != KindCollider) {
        return nullptr;
    }
    return static_cast<const ColliderProxy*>(o->getUserPointer());
}

}  // namespace physics_detail
}  // namespace engine
