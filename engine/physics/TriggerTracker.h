#pragma once
// Trigger bookkeeping: which collider pairs touch after a step, what entered and left since the
// last one, and the delivery of OnTriggerEnter / OnTriggerExit. Also the pair filter that keeps
// Bullet's narrow phase to the pairs that matter. Internal to engine/physics.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class World;

namespace physics_detail {

/// Which Bullet pairs are worth a narrow phase: bodies against bodies and against static solids
/// (contacts), and collider pairs where one is a trigger and one has a rigid body (triggers).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

class TriggerTracker {
  public:
    TriggerTracker();

    /// Compares the touching trigger pairs in `dispatcher` with the last step's and queues the
    /// leaves, then the enters.
    void Collect(btCollisionDispatcher& dispatcher);
    /// Delivers the queued events; destruction from a callback waits until all are delivered.
    void Deliver(World& world);
    /// Forgets every pair of the collider with this id, reporting no leave.
    void Forget(std::uint64_t colliderId);

  private:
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

    static void Send(GameObject& go, Collider& other, bool enter);
    static void DeliverPair(Collider& self, Collider& other, bool enter);

    std::vector<Contact> _contacts, _current;
    std::vector<TriggerEvent> _events, _entering;
};

}  // namespace physics_detail
}  // namespace engine
