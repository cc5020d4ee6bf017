/*
 * Answers ray, sphere, segment and overlap queries against the physics world. A cast checks its
 * input, syncs moved colliders, then walks the broadphase, which offers candidates to a filter and
 * then to an exact test. Boxes, spheres and capsules are tested in the collider's local space from
 * the proxy's own geometry, while meshes go through Bullet. Casts share one Cast object and
 * overlaps one Overlap object, both held by the world, so each query overwrites the state of the
 * one before and two must not run on the same world at once.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCasts.h"

namespace engine {

namespace physics_detail {

namespace {

// A sweep hit this early (as a fraction of the sweep) means the sphere overlapped at its start.
constexpr btScalar StartOverlapFraction = 1e-6f;

// Mesh colliders go through Bullet's own tests; these collect the nearest answer.
struct MeshRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal;
    // Storing the object is what marks a hit: TestMesh reads a null m_collisionObject as a miss.
    // The returned fraction shortens the rest of the ray, so later triangles must be nearer to be
    // reported.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct MeshSweep final : btCollisionWorld::ConvexResultCallback {
    bool found = false;
    btVector3 normal, point;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Contacts at the very start are skipped, and the unchanged fraction is returned so the
        // sweep goes on looking along its full length. On a 1000 unit sweep the threshold is 0.001
        // units.
        if (r.m_hitFraction <= StartOverlapFraction) return m_closestHitFraction;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Bullet gives a convex sweep's point in world space in spite of the field's name, so
        // unlike the normal it is never rotated.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

}  // namespace

// Rigid body compounds share the broadphase with colliders, and ProxyOf turns them away here. The
// layer range is checked before the shift because shifting by a negative amount is undefined. A
// mask of 8 accepts layer 3 alone, and IgnoreRaycast is refused even with every bit set.
bool QueryFilter::Accept(const btCollisionObject* o) const {
    const ColliderProxy* p = ProxyOf(o);
    if (!p) return false;
    const Collider& c = *p->collider;
    if (c.IsDestroyed()) return false;
    if (c.isTrigger() && !triggers) return false;
    const int layer = c.gameObject().layer();
    if (layer < 0 || layer >= Layers::Count || layer == Layers::IgnoreRaycast) return false;
    return ((mask >> layer) & 1u) != 0;
}

QueryFilter MakeFilter(std::uint32_t mask, QueryTriggerInteraction qti, bool globalHitsTriggers) {
    QueryFilter f;
    f.mask = mask;
    // An explicit Collide overrides the world's setting, UseGlobal follows it, and any other value
    // leaves triggers out.
    f.triggers = qti == QueryTriggerInteraction::Collide ||
                 (qti == QueryTriggerInteraction::UseGlobal && globalHitsTriggers);
    return f;
}

bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unit) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN, which compares false with everything, is refused
    // together with zero and negative lengths.
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    unit = direction / len;
    // Changes the caller's variable: an infinite distance becomes 1000, which keeps the ray's end
    // point finite.
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

void FillHit(RaycastHit& hit, const CastHit& h, const Vector3& dir) {
    const ColliderProxy* p = h.proxy;
    hit.collider = p->collider;
    Rigidbody* rb = p->body ? p->body->rb : nullptr;
    // A collider attached to a body reports the body's transform, so a hit on a child shape leads
    // to the object that moves.
    hit.transform = rb ? &rb->transform() : &p->collider->transform();
    hit.point = h.point;
    Vector3 normal = h.normal;
    const float len = glm::length(normal);
    // A zero normal cannot be normalized, so the reversed direction stands in. For dir (0,0,1), a
    // normal of (0,0,0.5) becomes (0,0,1) and is then flipped to (0,0,-1).
    normal = len > 0 ? normal / len : -dir;
    if (glm::dot(normal, dir) > 0) normal = -normal;  // always face the query
    hit.normal = normal;
    hit.distance = h.t;
}

// Must run before each rayTest, since it resets the results as well as the fields Bullet's tree
// walk reads. Clearing the hits keeps their capacity for the next query.
void Cast::Begin(const QueryFilter& f, const Vector3& o, const Vector3& d, float r, float reach, bool all) {
    filter = f;
    origin = o;
    dir = d;
    radius = r;
    maxT = reach;
    collectAll = all;
    found = false;
    hits.clear();
    for (int i = 0; i < 3; ++i) {
        // The walk multiplies by these inverses to find where the ray enters a box, so a zero
        // component gets a huge value instead of a division by zero. The signs pick the near side
        // of the box on each axis.
        m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1.0f / d[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    // As dir has unit length, the walk's limit is a plain distance.
    m_lambda_max = reach;
}

// Candidates come in tree order, not by distance, so the walk continues after a hit. In nearest
// mode each hit shortens maxT for the exact tests that follow; when collecting all hits maxT keeps
// its full reach, and each collider adds at most one hit.
bool Cast::process(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!filter.Accept(o)) return true;
    auto* p = static_cast<ColliderProxy*>(o->getUserPointer());
    CastHit h{};
    if (!Test(*p, h)) return true;
    if (collectAll) {
        hits.push_back(h);
    } else if (!found || h.t < best.t) {
        best = h;
        found = true;
        maxT = h.t;  // nothing farther can win now
    }
    return true;
}

bool Cast::Test(ColliderProxy& p, CastHit& out) {
    using Kind = ColliderShape::Kind;
    if (p.geom.kind == Kind::Mesh) return TestMesh(p, out);
    // The basis is a pure rotation, so its transpose is its inverse. Scale is already in geom, so
    // distances along the ray are the same in local and world space.
    const glm::mat3 toLocal = glm::transpose(p.basis);
    const Vector3 o = toLocal * (origin - p.position), d = toLocal * dir;
    ShapeHit h;
    bool got = false;
    if (p.geom.kind == Kind::Box) {
        got = CastBox(o, d, radius, p.geom.size * 0.5f, maxT, h);
    } else if (p.geom.kind == Kind::Sphere) {
        got = CastSphere(o, d, radius, p.geom.radius, maxT, h);
    } else {
        Vector3 half(0);
        // Half the length of the capsule's inner segment. Height 2 and radius 0.5 give 0.5, so the
        // segment runs from -0.5 to 0.5; a height below the diameter gives 0, which leaves a
        // sphere.
        half[p.geom.direction] = std::max(p.geom.height * 0.5f - p.geom.radius, 0.0f);
        got = CastCapsule(o, d, radius, -half, half, p.geom.radius, maxT, h);
    }
    if (!got) return false;
    out = {h.t, &p, p.basis * h.normal, p.position + p.basis * h.point};
    return true;
}

bool Cast::TestMesh(ColliderProxy& p, CastHit& out) {
    const btQuaternion identity(0, 0, 0, 1);
    // The path ends at maxT, which may already be shortened by a nearer hit, so a fraction must be
    // scaled by maxT to become a distance: 0.5 of a reach of 4 is 2.
    const btTransform from(identity, ToBt(origin)), to(identity, ToBt(origin + dir * maxT));
    if (radius == 0) {
        MeshRay r;
        btCollisionWorld::rayTestSingle(from, to, &p.object, p.shape.get(), p.object.getWorldTransform(), r);
        if (!r.m_collisionObject) return false;
        const float t = r.m_closestHitFraction * maxT;
        out = {t, &p, FromBt(r.normal), origin + dir * t};
        return true;
    }
    sphere.setUnscaledRadius(radius);
    MeshSweep r;
    btCollisionWorld::objectQuerySingle(&sphere, from, to, &p.object, p.shape.get(),
                                        p.object.getWorldTransform(), r, 0);
    if (!r.found) return false;
    out = {r.m_closestHitFraction * maxT, &p, FromBt(r.normal), FromBt(r.point)};
    return true;
}

bool Overlap::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Bullet calls this per contact point and in either object order, so the other object is found by
// comparing with self and a collider already listed is skipped. A positive distance means the
// shapes are close but apart.
btScalar Overlap::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                  const btCollisionObjectWrapper* b, int, int) {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* other =
        a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
    const ColliderProxy* p = ProxyOf(other);
    if (p && std::find(out->begin(), out->end(), p->collider) == out->end()) out->push_back(p->collider);
    return 0;
}

}  // namespace physics_detail

using namespace physics_detail;

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return SphereCast(origin, 0, direction, hit, maxDistance, layerMask, qti);
}

// Equal end points give a zero length, which PrepareRay refuses, so the result is false.
bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                            std::uint32_t layerMask, QueryTriggerInteraction qti) {
    const Vector3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), layerMask, qti);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    Vector3 dir;
    // Checked before Sync so that a refused query does no physics work. On false, hit is left as
    // the caller passed it.
    if (!(radius >= 0) || !PrepareRay(origin, direction, maxDistance, dir)) return false;
    Impl& m = *_impl;
    m.Sync();
    m.cast.Begin(MakeFilter(layerMask, qti, _queriesHitTriggers), origin, dir, radius, maxDistance, false);
    const btVector3 grow(radius, radius, radius);
    // Growing the boxes by the radius turns the swept sphere into a ray for the broadphase;
    // without it, colliders beside the centre line would be missed.
    m.broadphase.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), m.cast, -grow, grow);
    if (!m.cast.found) return false;
    FillHit(hit, m.cast.best, dir);
    return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    hits.clear();
    Vector3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return 0;
    Impl& m = *_impl;
    m.Sync();
    m.cast.Begin(MakeFilter(layerMask, qti, _queriesHitTriggers), origin, dir, 0, maxDistance, true);
    m.broadphase.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), m.cast);
    std::sort(m.cast.hits.begin(), m.cast.hits.end(),
              [](const CastHit& a, const CastHit& b) { return a.t < b.t; });
    for (const CastHit& h : m.cast.hits) {
        RaycastHit out;
        FillHit(out, h, dir);
        hits.push_back(out);
    }
    return static_cast<int>(hits.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& colliders,
                                std::uint32_t layerMask, QueryTriggerInteraction qti) {
    // Cleared before the radius check, so a refused query also leaves an empty list.
    colliders.clear();
    if (!(radius > 0)) return 0;
    Impl& m = *_impl;
    m.Sync();
    m.overlapSphere.setUnscaledRadius(radius);
    m.overlapObject.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), ToBt(center)));
    m.overlap.filter = MakeFilter(layerMask, qti, _queriesHitTriggers);
    m.overlap.self = &m.overlapObject;
    m.overlap.out = &colliders;
    m.dynamics.contactTest(&m.overlapObject, m.overlap);
    return static_cast<int>(colliders.size());
}

}  // namespace engine
