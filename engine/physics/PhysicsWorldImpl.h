#pragma once
// The physics world's state over Bullet: the proxies, what must be synced before the next
// query or step, and the reused query and trigger machinery. Internal to engine/physics.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

struct PhysicsWorld::Impl {
    using ColliderProxy = physics_detail::ColliderProxy;
    using BodyProxy = physics_detail::BodyProxy;

    explicit Impl(const World& world);

    const World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    physics_detail::PairFilter pairFilter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    bool attachDirty = false;

    physics_detail::TriggerTracker triggers;

    // Parallel to `colliders`: the transform versions last seen, walked on a sync when any
    // transform of the world changed since the last walk.
    struct Watch {
        const Transform* transform;
        unsigned version;
    };
    std::vector<Watch> watch;
    std::uint64_t watchedChanges = 0;     // the world's transform change count at the last walk
    std::vector<ColliderProxy*> pending;  // need a rebuild or a pose whatever their version says

    physics_detail::Cast cast;
    physics_detail::Overlap overlap;
    btSphereShape overlapSphere{1};
    btCollisionObject overlapObject;

    // Membership.
    BodyProxy* FindBody(const Collider& c) const;
    /// Empties a body's compound before any of its shapes change; the body rebuilds before use.
    void DetachChildren(BodyProxy& b);
    void RemoveFromWorld(ColliderProxy& p);
    void MarkRebuild(ColliderProxy& p);

    // Sync.
    void SetPose(ColliderProxy& p);
    void RebuildCollider(ColliderProxy& p);
    void SyncCollider(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void SyncBody(BodyProxy& b);
    /// Brings Bullet up to date with moved transforms, rebuilt shapes and changed bodies.
    void Sync();

    // Stepping.
    void PrepareVelocity(BodyProxy& b, const Vector3& gravity, float dt);
    void WriteBack(BodyProxy& b, float dt);

    // Drawing between steps: the true local poses of the bodies moved for drawing.
    struct Drawn {
        Transform* transform;
        Vector3 localPosition;
        Quaternion localRotation;
    };
    std::vector<Drawn> drawn;
    int drawDepth = 0;  // open draw scopes; only the outermost moves and restores
    void BeginDraw(float alpha);
    void EndDraw();
};

}  // namespace engine
