#pragma once
// The machinery behind the physics world's queries: which colliders a query sees, the exact
// ray and sphere casts over the broadphase's candidates, and sphere overlaps. Internal to
// engine/physics.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/QueryTriggerInteraction.h"

namespace engine {

struct RaycastHit;

namespace physics_detail {

/// Long enough for a house; longer rays lose precision in the hit fraction.
constexpr float MaxQueryDistance = 1000.0f;

/// Which colliders a query may report.
struct QueryFilter {
    std::uint32_t mask = ~0u;
    bool triggers = true;

    /// Layer, tag and trigger flag are read now, so a layer change counts at once.
    bool Accept(const btCollisionObject* o) const;
};

QueryFilter MakeFilter(std::uint32_t mask, QueryTriggerInteraction qti, bool globalHitsTriggers);

/// Unit direction and a finite length, or false for a query that cannot hit anything.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unit);

struct CastHit {
    float t;
    ColliderProxy* proxy;
    Vector3 normal, point;
};

/// The public answer for a cast hit along unit `dir`; the normal always faces the query.
void FillHit(RaycastHit& hit, const CastHit& h, const Vector3& dir);

/// Walks the broadphase along a ray (or a sphere's path) and tests each candidate exactly.
/// One per physics world, reused, so a query allocates nothing.
struct Cast final : btBroadphaseRayCallback {
    QueryFilter filter;
    Vector3 origin{0}, dir{0};
    float radius = 0;
    float maxT = 0;
    bool collectAll = false;
    bool found = false;
    CastHit best{};
    std::vector<CastHit> hits;
    btSphereShape sphere{1};

    Cast() { hits.reserve(64); }

    void Begin(const QueryFilter& f, const Vector3& o, const Vector3& d, float r, float reach, bool all);
    bool process(const btBroadphaseProxy* proxy) override;

  private:
    bool Test(ColliderProxy& p, CastHit& out);
    bool TestMesh(ColliderProxy& p, CastHit& out);
};

/// Collects the colliders a query object touches or contains, once each.
struct Overlap final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override;
};

}  // namespace physics_detail
}  // namespace engine
