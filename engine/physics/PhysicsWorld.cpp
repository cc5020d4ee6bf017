/*
 * Mirrors the engine's colliders and rigid bodies into a Bullet world, steps it, and writes the
 * results back to the transforms. Components register through proxies; changes only set flags or
 * queue work, which Sync settles in a fixed order: ownership, queued colliders, moved colliders,
 * then bodies. Simulate syncs, integrates gravity and drag itself, lets Bullet solve contacts,
 * writes poses and velocities back, and delivers triggers last. Between DrawBegin and DrawEnd,
 * bodies are moved to blended poses and then restored. Compounds hold raw pointers to collider
 * shapes, so a body is emptied before any of its shapes is rebuilt or destroyed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {

using physics_detail::BodyProxy;
using physics_detail::ColliderProxy;
using physics_detail::FromBt;
using physics_detail::KindBody;
using physics_detail::KindCollider;
using physics_detail::PoseOf;
using physics_detail::ToBt;

namespace {

// Content may hold a zero mass or a negative drag; the body still behaves.
float MassOf(const Rigidbody& rb) {
    // Bullet treats a mass of exactly zero as an immovable body, so a dynamic one must stay above
    // it.
    return std::max(rb.mass(), 1e-7f);
}
float DragOf(float drag) {
    // A negative drag could bring the divisor 1 + drag * dt to zero: -50 at a step of 0.02 does
    // exactly that.
    return std::max(drag, 0.0f);
}
float FrictionOf(const Collider& c) {
    return std::max(c.friction(), 0.0f);
}

bool IsIdentity(const btTransform& t) {
    // The absolute value is needed because a quaternion and its negation are the same rotation, so
    // w near -1 is also no turn.
    return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(t.getRotation().getW()) - 1) < 1e-6f;
}

btTransform PoseOf(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    // Mesh vertices carry the centre and scale already; other shapes sit at the scaled centre.
    const Vector3 origin = c.shape().kind == ColliderShape::Kind::Mesh
                               ? p.transform->position()
                               : p.transform->TransformPoint(c.center());
    // A btTransform carries no scale; the scale is built into the shape, which is why a scale
    // change forces a rebuild.
    return btTransform(ToBt(p.transform->rotation()), ToBt(origin));
}

}  // namespace

PhysicsWorld::Impl::Impl(const World& w) : world(w) {
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    // Static colliders sleep; only moved ones get their boxes refreshed (by us).
    dynamics.setForceUpdateAllAabbs(false);
    // PrepareVelocity adds gravity to the velocities itself; a gravity here would count twice.
    dynamics.setGravity(btVector3(0, 0, 0));
    overlapObject.setCollisionShape(&overlapSphere);
}

// ---- membership ----

PhysicsWorld::Impl::BodyProxy* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A body without a
    // proxy is passed over, and one further up may then own the collider.
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_proxy) return rb->_proxy;
        }
    }
    return nullptr;
}

// Must run while the child shapes are still alive. It leaves the body out of the world and dirty,
// so the next SyncBody builds it afresh.
void PhysicsWorld::Impl::DetachChildren(BodyProxy& b) {
    if (b.inWorld) {
        dynamics.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // Counting down removes the last child each time, so no remaining child changes its index.
    for (int i = b.compound.getNumChildShapes() - 1; i >= 0; --i) b.compound.removeChildShapeByIndex(i);
    if (b.body) b.body->setCollisionShape(&b.compound);  // a child's own shape may be rebuilt
    b.direct = false;
    // An index of -1 tells SyncCollider there is no compound child to move.
    for (ColliderProxy* p : b.children) p->childIndex = -1;
    b.children.clear();
    b.dirty = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderProxy& p) {
    if (p.inWorld) {
        dynamics.removeCollisionObject(&p.object);
        p.inWorld = false;
    }
}

void PhysicsWorld::Impl::MarkRebuild(ColliderProxy& p) {
    p.rebuild = true;
    // The flag keeps a collider in the pending list once, however often it changes before the next
    // sync.
    if (!p.queued) {
        p.queued = true;
        pending.push_back(&p);
    }
}

void PhysicsWorld::Impl::SetPose(ColliderProxy& p) {
    const btTransform pose = PoseOf(p);
    p.object.setWorldTransform(pose);
    p.position = FromBt(pose.getOrigin());
    p.basis = glm::mat3_cast(FromBt(pose.getRotation()));
}

// The old shape must leave both the world and the owner's compound before BuildShape replaces it.
// Detaching also marks the body dirty, so it takes in the new shape later in the same sync.
void PhysicsWorld::Impl::RebuildCollider(ColliderProxy& p) {
    RemoveFromWorld(p);
    if (p.body) DetachChildren(*p.body);
    physics_detail::BuildShape(p);
    p.rebuild = false;
    // Without a shape the collider stays out of the world, and inWorld remains false until a later
    // rebuild yields one.
    if (!p.shape) return;
    p.object.setCollisionShape(p.shape.get());
    // Under a body, solid contact comes from the body's own shape. The collider's separate object
    // follows as kinematic without response, or each contact would push twice.
    int flags = 0;
    if (!p.body)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (p.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionFlags(flags);
    p.object.setFriction(FrictionOf(*p.collider));
    p.object.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    SetPose(p);
    dynamics.addCollisionObject(&p.object, 1, -1);
    p.inWorld = true;
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& p) {
    Watch& w = watch[p.slot];
    const unsigned v = w.transform->changeVersion();
    // Compared for inequality, not order, so a version counter that wraps around still counts as a
    // change.
    const bool moved = v != w.version;
    if (!moved && !p.rebuild) return;
    if (moved) {
        // A move may also be a new parent: check which body owns the collider now.
        BodyProxy* nb = FindBody(*p.collider);
        if (nb != p.body) {
            // The old owner is detached before p.body changes, because RebuildCollider detaches
            // only the current owner and the old compound would keep a pointer to a replaced
            // shape.
            if (p.body) DetachChildren(*p.body);
            if (nb) nb->dirty = true;
            p.body = nb;
            // The collision flags and activation state depend on having a body, so a new owner
            // needs a full rebuild.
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
    // Automatic box updates are off for sleeping objects, so a moved static collider would
    // otherwise keep its old box in the broadphase.
    dynamics.updateSingleAabb(&p.object);
    // Triggers and detached colliders have index -1, and a dirty body will recompute all its
    // children anyway.
    if (p.body && p.childIndex >= 0 && !p.body->dirty) {
        // A solid collider that moved inside its body (not with it) moves its compound child.
        const btTransform rel = PoseOf(*p.body->transform).inverse() * p.object.getWorldTransform();
        const btTransform& old = p.body->compound.getChildTransform(p.childIndex);
        // When body and collider move together, this stays equal: unrotated at x 10 and 12 the
        // offset is 2, and at 15 and 17 it is still 2. The limit on squared length is a distance
        // of 1e-5.
        if ((old.getOrigin() - rel.getOrigin()).length2() > 1e-10f ||
            (old.getRotation() - rel.getRotation()).length2() > 1e-10f) {
            p.body->compound.updateChildTransform(p.childIndex, rel, true);
            if (p.body->direct) p.body->dirty = true;  // off the origin now: back to the compound
        }
    }
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& b) {
    // Starting empty and out of the world makes this work the same for a first build and a later
    // one.
    DetachChildren(b);
    Rigidbody& rb = *b.rb;
    const btTransform pose = PoseOf(*b.transform);
    // Bullet rubs per body, not per child shape.
    float friction = 0;
    for (auto& up : colliders) {
        ColliderProxy& p = *up;
        // Triggers never push, so they stay out of the compound. A shape still due for rebuild is
        // left out too, since its pointer would soon be stale.
        if (p.body != &b || p.rebuild || !p.shape || p.collider->isTrigger()) continue;
        p.childIndex = b.compound.getNumChildShapes();
        b.compound.addChildShape(pose.inverse() * PoseOf(p), p.shape.get());
        b.children.push_back(&p);
        // The roughest collider decides for the whole body: 0.2 and 0.6 give 0.6.
        friction = std::max(friction, FrictionOf(*p.collider));
    }
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(MassOf(rb), nullptr, &b.compound);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(KindBody);
        b.body->setUserPointer(&b);
    }
    btRigidBody& body = *b.body;
    body.setFriction(b.children.empty() ? Collider::DefaultFriction : friction);
    // Stepping and drawing read this copy, so a switch between kinematic and dynamic takes effect
    // only at a rebuild.
    b.kinematic = rb.isKinematic();
    // One collider at the body's origin is the body's shape itself: the compound culls its
    // children by their boxes alone, and a body resting exactly on the floor loses that contact
    // every second or so, dropping a step and scuffing along.
    b.direct = b.compound.getNumChildShapes() == 1 && IsIdentity(b.compound.getChildTransform(0));
    // Even when used directly, the child stays in the compound, so SyncCollider can still compare
    // its offset there.
    btCollisionShape* shape = b.direct ? b.compound.getChildShape(0) : &b.compound;
    body.setCollisionShape(shape);
    if (b.kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means zero inverse mass: contacts cannot move a kinematic body, while it still
        // pushes others.
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.compound.getNumChildShapes() > 0) shape->calculateLocalInertia(MassOf(rb), inertia);
        body.setMassProps(MassOf(rb), inertia);
    }
    body.updateInertiaTensor();
    const int c = rb.constraints();
    // A factor of 0 stops the solver from moving the body along that world axis; FreezePositionY
    // alone gives (1, 0, 1).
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
    // Drag is applied in PrepareVelocity, so Bullet must not damp as well.
    body.setDamping(0, 0);
    // A sleeping body would ignore the velocities written to it before each step.
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setWorldTransform(pose);
    // With both poses equal, a rebuilt kinematic body does not appear to have travelled, and so
    // pushes nothing by mistake.
    body.setInterpolationWorldTransform(pose);
    body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.velocity()));
    body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity()));
    body.clearForces();
    // A body without solid colliders stays out of Bullet; WriteBack moves it instead.
    if (!b.children.empty()) {
        dynamics.addRigidBody(&body, 1, -1);
        body.setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
    }
    b.version = b.transform->changeVersion();
    b.dirty = false;
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& b) {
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

void PhysicsWorld::Impl::Sync() {
    // Adding or removing bodies only sets this flag, so many changes between syncs cost a single
    // ownership walk.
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
    // The common case, nothing moved since the last walk, costs one comparison: every collider
    // seen then was brought up to date, and every one added since is pending.
    const std::uint64_t changes = world.transformChanges();
    if (changes != watchedChanges) {
        watchedChanges = changes;
        for (size_t i = 0; i < watch.size(); ++i) {
            if (watch[i].transform->changeVersion() != watch[i].version) {
                SyncCollider(*colliders[i]);
            }
        }
    }
    // Bodies come last because the collider work above may have marked them dirty, and RebuildBody
    // needs finished shapes.
    for (auto& b : bodies) SyncBody(*b);
}

// ---- stepping ----

void PhysicsWorld::Impl::PrepareVelocity(BodyProxy& b, const Vector3& gravity, float dt) {
    Rigidbody& rb = *b.rb;
    // A kinematic body drops its gathered forces, and clearing stepped keeps BeginDraw from
    // blending it.
    if (b.kinematic) {
        rb._pendingAcceleration = Vector3(0);
        b.stepped = false;
        return;
    }
    b.stepFrom = b.transform->position();
    b.turnFrom = b.transform->rotation();
    const Vector3 a = rb._pendingAcceleration + (rb.useGravity() ? gravity : Vector3(0));
    // Dividing by the drag term slows but never reverses the velocity. Falling from rest at -9.81
    // with a step of 0.02 gives -0.1962, and a drag of 5 divides that by 1.1 to about -0.178.
    Vector3 v = (rb._velocity + a * dt) * (1.0f / (1.0f + DragOf(rb.drag()) * dt));
    Vector3 w = rb._angularVelocity * (1.0f / (1.0f + DragOf(rb.angularDrag()) * dt));
    const int c = rb.constraints();
    for (int i = 0; i < 3; ++i) {
        // The freeze bits of the three axes are adjacent, so shifting the X bit by 1 or 2 gives Y
        // or Z.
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

void PhysicsWorld::Impl::WriteBack(BodyProxy& b, float dt) {
    if (b.kinematic) return;
    Rigidbody& rb = *b.rb;
    Transform& t = *b.transform;
    // One free axis is enough to turn; only freezeRotation or all three rotation bits stop it.
    const bool turns = !rb.freezeRotation() && (rb.constraints() & FreezeRotation) != FreezeRotation;
    if (b.inWorld) {
        const btTransform& pose = b.body->getWorldTransform();
        if (turns)
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        else
            t.SetPosition(FromBt(pose.getOrigin()));
        // Read after the solver ran, so the component's velocities include what contacts did to
        // them.
        rb._velocity = FromBt(b.body->getLinearVelocity());
        rb._angularVelocity = FromBt(b.body->getAngularVelocity());
    } else {
        // A body with no solid collider still falls and drifts.
        t.SetPosition(t.position() + rb._velocity * dt);
        const float angle = glm::length(rb._angularVelocity) * dt;
        // Normalizing a zero angular velocity would yield NaN, so a body that does not spin is
        // skipped.
        if (turns && angle > 0) {
            t.SetRotation(glm::angleAxis(angle, glm::normalize(rb._angularVelocity)) * t.rotation());
        }
    }
    // Recording the version of our own write keeps the next sync from taking it for a move by game
    // code.
    b.version = t.changeVersion();
    // Read back from the transform, so BeginDraw compares values that went through the same
    // conversion.
    b.stepTo = t.position();
    b.turnTo = t.rotation();
    b.stepped = true;
}

void PhysicsWorld::Impl::BeginDraw(float alpha) {
    drawn.clear();
    for (auto& up : bodies) {
        BodyProxy& b = *up;
        if (!b.stepped || b.kinematic) continue;
        Transform& t = *b.transform;
        const Vector3 at = t.position();
        // Moved since its step (warped, set down): drawn where it now is.
        const Vector3 off = at - b.stepTo;
        if (glm::dot(off, off) > 1e-10f) continue;
        // The local pose is saved because it does not depend on whether a parent has been moved
        // for drawing.
        drawn.push_back({&t, t.localPosition(), t.localRotation()});
        // From x 1 to x 2 with alpha 0.25, the body is drawn at 1.25.
        const Vector3 p = b.stepFrom + (b.stepTo - b.stepFrom) * alpha;
        const Rigidbody& rb = *b.rb;
        const bool turns = !rb.freezeRotation() && (rb.constraints() & FreezeRotation) != FreezeRotation;
        // A body turned by game code keeps that turn; only one the step turned is blended.
        if (turns && std::fabs(glm::dot(t.rotation(), b.turnTo)) > 1 - 1e-6f) {
            t.SetPositionAndRotation(p, math::Slerp(b.turnFrom, b.turnTo, alpha));
        } else {
            t.SetPosition(p);
        }
    }
}

void PhysicsWorld::Impl::EndDraw() {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        it->transform->SetLocalRotation(it->localRotation);
        it->transform->SetLocalPosition(it->localPosition);
    }
    drawn.clear();
}

// ---- the world ----

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _impl(std::make_unique<Impl>(world)) {}

// The proxies are destroyed before the Bullet world, so they must leave it first. Clearing each
// _proxy makes a later removal by a component a no-op.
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
    switch (phase) {
        case FramePhase::PhysicsStep:
            Simulate(_world.clock().fixedDeltaTime);
            break;
        case FramePhase::DrawBegin: {
            if (_impl->drawDepth++ > 0) break;
            // The frame's time lies this far past the last step, in steps.
            const FrameClock& c = _world.clock();
            // An accumulator of 0.005 with a step of 0.02 gives 0.25. Without a valid step, 1
            // draws the latest pose.
            const float alpha =
                c.fixedDeltaTime > 0
                    ? std::clamp(static_cast<float>(c.fixedAccumulator / c.fixedDeltaTime), 0.f, 1.f)
                    : 1.f;
            _impl->BeginDraw(alpha);
            break;
        }
        case FramePhase::DrawEnd:
            // A DrawEnd with no open scope is ignored, so the depth never goes negative.
            if (_impl->drawDepth == 0 || --_impl->drawDepth > 0) break;
            _impl->EndDraw();
            break;
        default:
            break;
    }
}

void PhysicsWorld::SyncTransforms() {
    _impl->Sync();
}

void PhysicsWorld::Simulate(float dt) {
    Impl& m = *_impl;
    m.Sync();
    // Written this way, the test also rejects NaN; transforms are synced even then.
    if (!(dt > 0)) return;
    for (auto& b : m.bodies) m.PrepareVelocity(*b, _gravity, dt);
    // Zero substeps makes Bullet take one step of exactly dt, without its own accumulator or
    // interpolation.
    m.dynamics.stepSimulation(dt, 0, dt);
    // Poses are written before triggers are delivered, so callbacks see the transforms after the
    // step.
    for (auto& b : m.bodies) m.WriteBack(*b, dt);
    m.triggers.Collect(m.dispatcher);
    m.triggers.Deliver(_world);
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
    // The version is recorded as current, so the first SyncCollider sees no move and checks
    // neither owner nor scale; both are therefore set above.
    _impl->watch.push_back({p->transform, p->transform->changeVersion()});
    _impl->MarkRebuild(*p);
    _impl->colliders.push_back(std::move(p));
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = c._proxy;
    if (!p) return;
    Impl& m = *_impl;
    // Switching off or destroying reports no leave: the contacts are simply forgotten.
    m.triggers.Forget(p->id);
    m.RemoveFromWorld(*p);
    if (p->body) m.DetachChildren(*p->body);
    // The queue holds raw pointers, and this proxy is about to be destroyed.
    if (p->queued) std::erase(m.pending, p);
    const size_t slot = p->slot;
    c._proxy = nullptr;
    // The last entry takes the freed slot, in both lists alike so they stay parallel. Removing
    // slot 0 of three moves slot 2 there; removing the last swaps it with itself.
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
    // Walks every collider rather than b->children, which leaves out triggers and was just
    // cleared.
    for (auto& p : m.colliders) {
        if (p->body != b) continue;
        p->body = nullptr;
        m.MarkRebuild(*p);
    }
    const size_t slot = b->slot;
    // Cleared so that FindBody passes over this body at the next sync.
    rb._proxy = nullptr;
    std::swap(m.bodies[slot], m.bodies.back());
    m.bodies[slot]->slot = slot;
    m.bodies.pop_back();
    m.attachDirty = true;  // a body further up may own those colliders now
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (rb._proxy) rb._proxy->dirty = true;
}

}  // namespace engine
