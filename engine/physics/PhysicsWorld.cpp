#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeCasts.h"

namespace engine {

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
};

}  // namespace physics_detail

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::KindBody;
using physics_detail::KindCollider;

namespace {

// Long enough for a house; longer rays lose precision in the hit fraction.
constexpr float MaxQueryDistance = 1000.0f;
// A sweep hit this early (as a fraction of the sweep) means the sphere overlapped at its start.
constexpr btScalar StartOverlapFraction = 1e-6f;

// Content may hold a zero mass or a negative drag; the body still behaves.
float MassOf(const Rigidbody& rb) {
    return std::max(rb.mass(), 1e-7f);
}
float DragOf(float drag) {
    return std::max(drag, 0.0f);
}

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform PoseOf(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    // Mesh vertices carry the centre and scale already; other shapes sit at the scaled centre.
    const Vector3 origin = c.shape().kind == ColliderShape::Kind::Mesh
                               ? p.transform->position()
                               : p.transform->TransformPoint(c.center());
    return btTransform(ToBt(p.transform->rotation()), ToBt(origin));
}

const ColliderProxy* ProxyOf(const btCollisionObject* o) {
    if (!o || o->getUserIndex() != KindCollider) return nullptr;
    return static_cast<const ColliderProxy*>(o->getUserPointer());
}

struct QueryFilter {
    std::uint32_t mask = ~0u;
    bool triggers = true;

    // Layer, tag and trigger flag are read now, so a layer change counts at once.
    bool Accept(const btCollisionObject* o) const {
        const ColliderProxy* p = ProxyOf(o);
        if (!p) return false;
        const Collider& c = *p->collider;
        if (c.IsDestroyed()) return false;
        if (c.isTrigger() && !triggers) return false;
        const int layer = c.gameObject().layer();
        if (layer < 0 || layer >= Layers::Count || layer == Layers::IgnoreRaycast) return false;
        return ((mask >> layer) & 1u) != 0;
    }
};

// Mesh colliders go through Bullet's own tests; these collect the nearest answer.
struct MeshRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal;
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
        if (r.m_hitFraction <= StartOverlapFraction) return m_closestHitFraction;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct CastHit {
    float t;
    ColliderProxy* proxy;
    Vector3 normal, point;
};

// Walks the broadphase along a ray (or a sphere's path) and tests each candidate exactly.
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

    void Begin(const QueryFilter& f, const Vector3& o, const Vector3& d, float r, float reach, bool all) {
        filter = f;
        origin = o;
        dir = d;
        radius = r;
        maxT = reach;
        collectAll = all;
        found = false;
        hits.clear();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = d[i] == 0 ? BT_LARGE_FLOAT : 1.0f / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = reach;
    }

    bool process(const btBroadphaseProxy* proxy) override {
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

    bool Test(ColliderProxy& p, CastHit& out) {
        using Kind = ColliderShape::Kind;
        if (p.geom.kind == Kind::Mesh) return TestMesh(p, out);
        const glm::mat3 toLocal = glm::transpose(p.basis);
        const Vector3 o = toLocal * (origin - p.position), d = toLocal * dir;
        physics_detail::ShapeHit h;
        bool got = false;
        if (p.geom.kind == Kind::Box) {
            got = physics_detail::CastBox(o, d, radius, p.geom.size * 0.5f, maxT, h);
        } else if (p.geom.kind == Kind::Sphere) {
            got = physics_detail::CastSphere(o, d, radius, p.geom.radius, maxT, h);
        } else {
            Vector3 half(0);
            half[p.geom.direction] = std::max(p.geom.height * 0.5f - p.geom.radius, 0.0f);
            got = physics_detail::CastCapsule(o, d, radius, -half, half, p.geom.radius, maxT, h);
        }
        if (!got) return false;
        out = {h.t, &p, p.basis * h.normal, p.position + p.basis * h.point};
        return true;
    }

    bool TestMesh(ColliderProxy& p, CastHit& out) {
        const btQuaternion identity(0, 0, 0, 1);
        const btTransform from(identity, ToBt(origin)), to(identity, ToBt(origin + dir * maxT));
        if (radius == 0) {
            MeshRay r;
            btCollisionWorld::rayTestSingle(from, to, &p.object, p.shape.get(), p.object.getWorldTransform(),
                                            r);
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
};

struct Overlap final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*>* out = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        const ColliderProxy* p = ProxyOf(other);
        if (p && std::find(out->begin(), out->end(), p->collider) == out->end()) out->push_back(p->collider);
        return 0;
    }
};

// Which Bullet pairs are worth a narrow phase: bodies against bodies and against static solids
// (contacts), and collider pairs where one is a trigger and one has a rigid body (triggers).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
        if (k0 == KindBody && k1 == KindBody)
            return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
        if (k0 == KindBody || k1 == KindBody) {
            const btCollisionObject* body = k0 == KindBody ? o0 : o1;
            const ColliderProxy* c = ProxyOf(k0 == KindBody ? o1 : o0);
            return c && !body->isStaticOrKinematicObject() && !c->body && !c->collider->isTrigger();
        }
        const ColliderProxy* a = ProxyOf(o0);
        const ColliderProxy* b = ProxyOf(o1);
        if (!a || !b) return false;
        if (!a->collider->isTrigger() && !b->collider->isTrigger()) return false;
        if (!a->body && !b->body) return false;
        return a->body != b->body;  // a body's own trigger does not report its own colliders
    }
};

struct Contact {
    std::uint64_t lo, hi;
    Collider* a;
    Collider* b;
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool operator==(const Contact& o) const { return lo == o.lo && hi == o.hi; }
};

struct TriggerEvent {
    Ref<Collider> a, b;
    bool enter;
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    bool attachDirty = false;

    std::vector<Contact> contacts, current;
    std::vector<TriggerEvent> events, entering;

    // Parallel to `colliders`: the transform versions last seen, walked on every sync.
    struct Watch {
        const Transform* transform;
        unsigned version;
    };
    std::vector<Watch> watch;
    std::vector<ColliderProxy*> pending;  // need a rebuild or a pose whatever their version says

    Cast cast;
    Overlap overlap;
    btSphereShape overlapSphere{1};
    btCollisionObject overlapObject;

    Impl() {
        dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
        // Static colliders sleep; only moved ones get their boxes refreshed (by us).
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));
        contacts.reserve(64);
        current.reserve(64);
        events.reserve(64);
        entering.reserve(64);
        overlapObject.setCollisionShape(&overlapSphere);
    }

    // ---- membership ----

    BodyProxy* FindBody(const Collider& c) const {
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            for (const auto& comp : t->gameObject().components()) {
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_proxy) return rb->_proxy;
            }
        }
        return nullptr;
    }

    // Empties a body's compound before any of its shapes change; the body rebuilds before use.
    void DetachChildren(BodyProxy& b) {
        if (b.inWorld) {
            dynamics.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        for (int i = b.compound.getNumChildShapes() - 1; i >= 0; --i) b.compound.removeChildShapeByIndex(i);
        for (ColliderProxy* p : b.children) p->childIndex = -1;
        b.children.clear();
        b.dirty = true;
    }

    void RemoveFromWorld(ColliderProxy& p) {
        if (p.inWorld) {
            dynamics.removeCollisionObject(&p.object);
            p.inWorld = false;
        }
    }

    void BuildShape(ColliderProxy& p) {
        const ColliderShape s = physics_detail::ScaledShape(p.collider->shape(), p.scale);
        p.geom = s;
        p.geom.vertices = nullptr;
        p.geom.indices = nullptr;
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
                for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                    const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
                    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                        bad = true;
                        continue;
                    }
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

    void MarkRebuild(ColliderProxy& p) {
        p.rebuild = true;
        if (!p.queued) {
            p.queued = true;
            pending.push_back(&p);
        }
    }

    void SetPose(ColliderProxy& p) {
        const btTransform pose = PoseOf(p);
        p.object.setWorldTransform(pose);
        p.position = FromBt(pose.getOrigin());
        p.basis = glm::mat3_cast(FromBt(pose.getRotation()));
    }

    void RebuildCollider(ColliderProxy& p) {
        RemoveFromWorld(p);
        if (p.body) DetachChildren(*p.body);
        BuildShape(p);
        p.rebuild = false;
        if (!p.shape) return;
        p.object.setCollisionShape(p.shape.get());
        int flags = 0;
        if (!p.body)
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (p.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.object.setCollisionFlags(flags);
        p.object.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        SetPose(p);
        dynamics.addCollisionObject(&p.object, 1, -1);
        p.inWorld = true;
    }

    void SyncCollider(ColliderProxy& p) {
        Watch& w = watch[p.slot];
        const unsigned v = w.transform->changeVersion();
        const bool moved = v != w.version;
        if (!moved && !p.rebuild) return;
        if (moved) {
            // A move may also be a new parent: check which body owns the collider now.
            BodyProxy* nb = FindBody(*p.collider);
            if (nb != p.body) {
                if (p.body) DetachChildren(*p.body);
                if (nb) nb->dirty = true;
                p.body = nb;
                p.rebuild = true;
            }
            const Vector3 s = p.transform->lossyScale();
            if (s != p.scale) {
                p.scale = s;
                p.rebuild = true;
            }
        }
        w.version = v;
        if (p.rebuild) {
            RebuildCollider(p);
            return;  // placed by the rebuild
        }
        if (!p.inWorld) return;
        SetPose(p);
        dynamics.updateSingleAabb(&p.object);
        if (p.body && p.childIndex >= 0 && !p.body->dirty) {
            // A solid collider that moved inside its body (not with it) moves its compound child.
            const btTransform rel = PoseOf(*p.body->transform).inverse() * p.object.getWorldTransform();
            const btTransform& old = p.body->compound.getChildTransform(p.childIndex);
            if ((old.getOrigin() - rel.getOrigin()).length2() > 1e-10f ||
                (old.getRotation() - rel.getRotation()).length2() > 1e-10f) {
                p.body->compound.updateChildTransform(p.childIndex, rel, true);
            }
        }
    }

    void RebuildBody(BodyProxy& b) {
        DetachChildren(b);
        Rigidbody& rb = *b.rb;
        const btTransform pose = PoseOf(*b.transform);
        for (auto& up : colliders) {
            ColliderProxy& p = *up;
            if (p.body != &b || p.rebuild || !p.shape || p.collider->isTrigger()) continue;
            p.childIndex = b.compound.getNumChildShapes();
            b.compound.addChildShape(pose.inverse() * PoseOf(p), p.shape.get());
            b.children.push_back(&p);
        }
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(MassOf(rb), nullptr, &b.compound);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserIndex(KindBody);
            b.body->setUserPointer(&b);
        }
        btRigidBody& body = *b.body;
        b.kinematic = rb.isKinematic();
        body.setCollisionShape(&b.compound);
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (b.compound.getNumChildShapes() > 0) b.compound.calculateLocalInertia(MassOf(rb), inertia);
            body.setMassProps(MassOf(rb), inertia);
        }
        body.updateInertiaTensor();
        const int c = rb.constraints();
        body.setLinearFactor(btVector3((c & FreezePositionX) ? 0 : 1, (c & FreezePositionY) ? 0 : 1,
                                       (c & FreezePositionZ) ? 0 : 1));
        if (rb.freezeRotation()) {
            body.setAngularFactor(0);
        } else {
            body.setAngularFactor(btVector3((c & FreezeRotationX) ? 0 : 1, (c & FreezeRotationY) ? 0 : 1,
                                            (c & FreezeRotationZ) ? 0 : 1));
        }
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
        body.setDamping(0, 0);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity()));
        body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity()));
        body.clearForces();
        if (!b.children.empty()) {
            dynamics.addRigidBody(&body, 1, -1);
            body.setGravity(btVector3(0, 0, 0));
            b.inWorld = true;
        }
        b.version = b.transform->changeVersion();
        b.dirty = false;
    }

    void SyncBody(BodyProxy& b) {
        if (b.dirty) {
            RebuildBody(b);
            return;
        }
        const unsigned v = b.transform->changeVersion();
        if (v == b.version) return;
        b.version = v;
        if (!b.inWorld) return;
        const btTransform pose = PoseOf(*b.transform);
        b.body->setWorldTransform(pose);
        // A kinematic body keeps its last pose so the step sees how far it moved (and pushes).
        if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
        dynamics.updateSingleAabb(b.body.get());
    }

    void Sync() {
        if (attachDirty) {
            attachDirty = false;
            for (auto& p : colliders) {
                BodyProxy* nb = FindBody(*p->collider);
                if (nb == p->body) continue;
                if (p->body) DetachChildren(*p->body);
                if (nb) nb->dirty = true;
                p->body = nb;
                MarkRebuild(*p);
            }
        }
        for (size_t i = 0; i < pending.size(); ++i) {
            pending[i]->queued = false;
            SyncCollider(*pending[i]);
        }
        pending.clear();
        // The common case: nothing moved, and this loop is all a query pays.
        for (size_t i = 0; i < watch.size(); ++i) {
            if (watch[i].transform->changeVersion() != watch[i].version) SyncCollider(*colliders[i]);
        }
        for (auto& b : bodies) SyncBody(*b);
    }

    // ---- stepping ----

    void PrepareVelocity(BodyProxy& b, const Vector3& gravity, float dt) {
        Rigidbody& rb = *b.rb;
        if (b.kinematic) {
            rb._pendingAcceleration = Vector3(0);
            return;
        }
        const Vector3 a = rb._pendingAcceleration + (rb.useGravity() ? gravity : Vector3(0));
        Vector3 v = (rb._velocity + a * dt) * (1.0f / (1.0f + DragOf(rb.drag()) * dt));
        Vector3 w = rb._angularVelocity * (1.0f / (1.0f + DragOf(rb.angularDrag()) * dt));
        const int c = rb.constraints();
        for (int i = 0; i < 3; ++i) {
            if (c & (FreezePositionX << i)) v[i] = 0;
            if (rb.freezeRotation() || (c & (FreezeRotationX << i))) w[i] = 0;
        }
        rb._velocity = v;
        rb._angularVelocity = w;
        rb._pendingAcceleration = Vector3(0);
        if (b.inWorld) {
            b.body->setLinearVelocity(ToBt(v));
            b.body->setAngularVelocity(ToBt(w));
        }
    }

    void WriteBack(BodyProxy& b, float dt) {
        if (b.kinematic) return;
        Rigidbody& rb = *b.rb;
        Transform& t = *b.transform;
        const bool turns = !rb.freezeRotation() && (rb.constraints() & FreezeRotation) != FreezeRotation;
        if (b.inWorld) {
            const btTransform& pose = b.body->getWorldTransform();
            if (turns)
                t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            else
                t.SetPosition(FromBt(pose.getOrigin()));
            rb._velocity = FromBt(b.body->getLinearVelocity());
            rb._angularVelocity = FromBt(b.body->getAngularVelocity());
        } else {
            // A body with no solid collider still falls and drifts.
            t.SetPosition(t.position() + rb._velocity * dt);
            const float angle = glm::length(rb._angularVelocity) * dt;
            if (turns && angle > 0) {
                t.SetRotation(glm::angleAxis(angle, glm::normalize(rb._angularVelocity)) * t.rotation());
            }
        }
        b.version = t.changeVersion();
    }

    void CollectTriggers() {
        current.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const ColliderProxy* a = ProxyOf(m->getBody0());
            const ColliderProxy* b = ProxyOf(m->getBody1());
            if (!a || !b) continue;
            bool touching = false;
            for (int j = 0; j < m->getNumContacts() && !touching; ++j) {
                touching = m->getContactPoint(j).getDistance() <= 0;
            }
            if (!touching) continue;
            // A collider marked destroyed this frame is gone for triggers: no leave, no enter.
            if (a->collider->IsDestroyed() || b->collider->IsDestroyed()) continue;
            if (a->id < b->id)
                current.push_back({a->id, b->id, a->collider, b->collider});
            else
                current.push_back({b->id, a->id, b->collider, a->collider});
        }
        std::sort(current.begin(), current.end());
        current.erase(std::unique(current.begin(), current.end()), current.end());

        events.clear();
        size_t i = 0, j = 0;
        while (i < contacts.size() || j < current.size()) {
            if (j == current.size() || (i < contacts.size() && contacts[i] < current[j])) {
                const Contact& c = contacts[i++];
                if (!c.a->IsDestroyed() && !c.b->IsDestroyed()) events.push_back({c.a, c.b, false});
            } else if (i == contacts.size() || current[j] < contacts[i]) {
                const Contact& c = current[j++];
                entering.push_back({c.a, c.b, true});
            } else {
                ++i;
                ++j;
            }
        }
        // Leaves first, so a handler that forgets the old zone on leave keeps the new one.
        events.insert(events.end(), entering.begin(), entering.end());
        entering.clear();
        contacts.swap(current);
    }

    static void Send(GameObject& go, Collider& other, bool enter) {
        const auto& comps = go.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            if (other.IsDestroyed() || !other._proxy) return;
            Component* c = comps[i].get();
            if (c->IsDestroyed()) continue;
            if (enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        }
    }

    // Both objects hear of it; so does the object of a rigid body that owns a child collider.
    static void Deliver(Collider& self, Collider& other, bool enter) {
        GameObject& go = self.gameObject();
        Send(go, other, enter);
        if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &go)
            Send(rb->gameObject(), other, enter);
    }

    void DeliverTriggers(World& world) {
        if (events.empty()) return;
        World::DeferDestroyScope defer(world);
        for (TriggerEvent& e : events) {
            // A collider switched off or destroyed by an earlier callback hears nothing more.
            if (!e.a || !e.b || !e.a->_proxy || !e.b->_proxy) continue;
            Deliver(*e.a, *e.b, e.enter);
            if (!e.a || !e.b || !e.a->_proxy || !e.b->_proxy) continue;
            Deliver(*e.b, *e.a, e.enter);
        }
        events.clear();
    }

    void ForgetContacts(std::uint64_t id) {
        std::erase_if(contacts, [id](const Contact& c) { return c.lo == id || c.hi == id; });
    }
};

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _impl(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : _impl->colliders) {
        _impl->RemoveFromWorld(*p);
        p->collider->_proxy = nullptr;
    }
    for (auto& b : _impl->bodies) {
        if (b->inWorld) _impl->dynamics.removeRigidBody(b->body.get());
        b->rb->_proxy = nullptr;
    }
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    if (phase == FramePhase::PhysicsStep) Simulate(_world.clock().fixedDeltaTime);
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync();
}

void PhysicsWorld::Simulate(float dt) {
    Impl& m = *_impl;
    m.Sync();
    if (!(dt > 0)) return;
    for (auto& b : m.bodies) m.PrepareVelocity(*b, _gravity, dt);
    m.dynamics.stepSimulation(dt, 0, dt);
    for (auto& b : m.bodies) m.WriteBack(*b, dt);
    m.CollectTriggers();
    m.DeliverTriggers(_world);
}

// ---- membership ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._proxy) return;
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->transform = &c.transform();
    p->id = c.instanceId();
    p->object.setUserIndex(KindCollider);
    p->object.setUserPointer(p.get());
    p->scale = p->transform->lossyScale();
    p->body = _impl->FindBody(c);
    if (p->body) _impl->DetachChildren(*p->body);
    p->slot = _impl->colliders.size();
    c._proxy = p.get();
    _impl->watch.push_back({p->transform, p->transform->changeVersion()});
    _impl->MarkRebuild(*p);
    _impl->colliders.push_back(std::move(p));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c._proxy;
    if (!p) return;
    Impl& m = *_impl;
    // Switching off or destroying reports no leave: the contacts are simply forgotten.
    m.ForgetContacts(p->id);
    m.RemoveFromWorld(*p);
    if (p->body) m.DetachChildren(*p->body);
    if (p->queued) std::erase(m.pending, p);
    const size_t slot = p->slot;
    c._proxy = nullptr;
    std::swap(m.colliders[slot], m.colliders.back());
    std::swap(m.watch[slot], m.watch.back());
    m.colliders[slot]->slot = slot;
    m.colliders.pop_back();
    m.watch.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    if (c._proxy) _impl->MarkRebuild(*c._proxy);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._proxy) return;
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    b->transform = &rb.transform();
    b->slot = _impl->bodies.size();
    rb._proxy = b.get();
    _impl->bodies.push_back(std::move(b));
    _impl->attachDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb._proxy;
    if (!b) return;
    Impl& m = *_impl;
    m.DetachChildren(*b);
    for (auto& p : m.colliders) {
        if (p->body != b) continue;
        p->body = nullptr;
        m.MarkRebuild(*p);
    }
    const size_t slot = b->slot;
    rb._proxy = nullptr;
    std::swap(m.bodies[slot], m.bodies.back());
    m.bodies[slot]->slot = slot;
    m.bodies.pop_back();
    m.attachDirty = true;  // a body further up may own those colliders now
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb._proxy) rb._proxy->dirty = true;
}

// ---- queries ----

namespace {
QueryFilter MakeFilter(std::uint32_t mask, QueryTriggerInteraction qti, bool global) {
    QueryFilter f;
    f.mask = mask;
    f.triggers =
        qti == QueryTriggerInteraction::Collide || (qti == QueryTriggerInteraction::UseGlobal && global);
    return f;
}

// Unit direction and a finite length, or false for a query that cannot hit anything.
bool PrepareRay(const Vector3& origin, const Vector3& direction, float& maxDistance, Vector3& unit) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return false;
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    unit = direction / len;
    maxDistance = std::min(maxDistance, MaxQueryDistance);
    return true;
}

void FillHit(RaycastHit& hit, const CastHit& h, const Vector3& dir) {
    const ColliderProxy* p = h.proxy;
    hit.collider = p->collider;
    Rigidbody* rb = p->body ? p->body->rb : nullptr;
    hit.transform = rb ? &rb->transform() : &p->collider->transform();
    hit.point = h.point;
    Vector3 normal = h.normal;
    const float len = glm::length(normal);
    normal = len > 0 ? normal / len : -dir;
    if (glm::dot(normal, dir) > 0) normal = -normal;  // always face the query
    hit.normal = normal;
    hit.distance = h.t;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return SphereCast(origin, 0, direction, hit, maxDistance, layerMask, qti);
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                            std::uint32_t layerMask, QueryTriggerInteraction qti) {
    const Vector3 d = end - start;
    return Raycast(start, d, hit, glm::length(d), layerMask, qti);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    Vector3 dir;
    if (!(radius >= 0) || !PrepareRay(origin, direction, maxDistance, dir)) return false;
    Impl& m = *_impl;
    m.Sync();
    m.cast.Begin(MakeFilter(layerMask, qti, _queriesHitTriggers), origin, dir, radius, maxDistance, false);
    const btVector3 grow(radius, radius, radius);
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
