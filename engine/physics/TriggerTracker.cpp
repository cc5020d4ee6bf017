/*
 * Finds trigger pairs that began or stopped touching between steps and tells the objects involved.
 * PairFilter decides which pairs Bullet examines, Collect compares the touching ones with the last
 * set and queues events, and Deliver runs the callbacks afterwards. The last set holds raw
 * collider pointers, so Forget must drop a collider before it is freed. Queued events hold Refs
 * and are checked again on delivery, because callbacks can disable or destroy colliders.
 */
#include "engine/physics/TriggerTracker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int k0 = o0->getUserIndex(), k1 = o1->getUserIndex();
    if (k0 == KindBody && k1 == KindBody)
        return !o0->isStaticOrKinematicObject() || !o1->isStaticOrKinematicObject();
    if (k0 == KindBody || k1 == KindBody) {
        const btCollisionObject* body = k0 == KindBody ? o0 : o1;
        const ColliderProxy* c = ProxyOf(k0 == KindBody ? o1 : o0);
        // Only a dynamic body needs contacts with a lone solid. A collider that has a body of its
        // own is left out, as body against body covers it.
        return c && !body->isStaticOrKinematicObject() && !c->body && !c->collider->isTrigger();
    }
    const ColliderProxy* a = ProxyOf(o0);
    const ColliderProxy* b = ProxyOf(o1);
    if (!a || !b) return false;
    if (!a->collider->isTrigger() && !b->collider->isTrigger()) return false;
    // At least one side needs a rigid body; two colliders without one never trigger each other.
    if (!a->body && !b->body) return false;
    return a->body != b->body;  // a body's own trigger does not report its own colliders
}

TriggerTracker::TriggerTracker() {
    _contacts.reserve(64);
    _current.reserve(64);
    _events.reserve(64);
    _entering.reserve(64);
}

void TriggerTracker::Collect(btCollisionDispatcher& dispatcher) {
    _current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const ColliderProxy* a = ProxyOf(m->getBody0());
        const ColliderProxy* b = ProxyOf(m->getBody1());
        if (!a || !b) continue;
        bool touching = false;
        for (int j = 0; j < m->getNumContacts() && !touching; ++j) {
            // Bullet keeps contact points for shapes that are merely close, so only a distance of
            // zero or less counts as touching.
            touching = m->getContactPoint(j).getDistance() <= 0;
        }
        if (!touching) continue;
        // A collider marked destroyed this frame is gone for triggers: no leave, no enter.
        if (a->collider->IsDestroyed() || b->collider->IsDestroyed()) continue;
        // Ordering by id makes a pair compare equal whichever way round Bullet lists it.
        if (a->id < b->id)
            _current.push_back({a->id, b->id, a->collider, b->collider});
        else
            _current.push_back({b->id, a->id, b->collider, a->collider});
    }
    std::sort(_current.begin(), _current.end());
    // A pair may appear in several manifolds but must give one event; sorting put the copies side
    // by side.
    _current.erase(std::unique(_current.begin(), _current.end()), _current.end());

    _events.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists together. With 1-2 and 3-4 before, and 3-4 and 5-6 now, 1-2 leaves,
    // 3-4 is in both and stays silent, and 5-6 enters.
    while (i < _contacts.size() || j < _current.size()) {
        if (j == _current.size() || (i < _contacts.size() && _contacts[i] < _current[j])) {
            const Contact& c = _contacts[i++];
            if (!c.a->IsDestroyed() && !c.b->IsDestroyed()) _events.push_back({c.a, c.b, false});
        } else if (i == _contacts.size() || _current[j] < _contacts[i]) {
            const Contact& c = _current[j++];
            _entering.push_back({c.a, c.b, true});
        } else {
            ++i;
            ++j;
        }
    }
    // Leaves first, so a handler that forgets the old zone on leave keeps the new one.
    _events.insert(_events.end(), _entering.begin(), _entering.end());
    _entering.clear();
    // The current pairs become the next comparison's old ones, and both buffers keep their
    // capacity.
    _contacts.swap(_current);
}

void TriggerTracker::Send(GameObject& go, Collider& other, bool enter) {
    const auto& comps = go.components();
    // Indexing and rereading the size allow for a callback that adds components, which could
    // invalidate iterators.
    for (size_t i = 0; i < comps.size(); ++i) {
        // Checked before each component, since the previous callback may have disabled or
        // destroyed the other collider.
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
void TriggerTracker::DeliverPair(Collider& self, Collider& other, bool enter) {
    GameObject& go = self.gameObject();
    Send(go, other, enter);
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &go)
        Send(rb->gameObject(), other, enter);
}

void TriggerTracker::Deliver(World& world) {
    if (_events.empty()) return;
    World::DeferDestroyScope defer(world);
    for (TriggerEvent& e : _events) {
        // A collider switched off or destroyed by an earlier callback hears nothing more.
        if (!e.a || !e.b || !e.a->_proxy || !e.b->_proxy) continue;
        DeliverPair(*e.a, *e.b, e.enter);
        // The first delivery may have switched either collider off, so the second side is checked
        // anew.
        if (!e.a || !e.b || !e.a->_proxy || !e.b->_proxy) continue;
        DeliverPair(*e.b, *e.a, e.enter);
    }
    _events.clear();
}

// Only the remembered pairs go. If the collider is touching again at a later Collect, that counts
// as a new enter.
void TriggerTracker::Forget(std::uint64_t colliderId) {
    std::erase_if(_contacts,
                  [colliderId](const Contact& c) { return c.lo == colliderId || c.hi == colliderId; });
}

}  // namespace engine::physics_detail
