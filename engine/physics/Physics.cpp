/*
 * Forwards each static query to the PhysicsWorld of the current world and returns its answer
 * unchanged. The functions keep no state; world() is looked up again on every call, so a query
 * follows a change of current world.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"

namespace engine {

PhysicsWorld& Physics::world() {
    return World::Current().Get<PhysicsWorld>();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return world().Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction qti) {
    // Runs the same query as the overload with a hit and discards the details, so both give the
    // same yes or no.
    RaycastHit hit;
    return world().Raycast(origin, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return world().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction qti) {
    return world().Linecast(start, end, hit, layerMask, qti);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, std::uint32_t layerMask,
                       QueryTriggerInteraction qti) {
    // The hit is needed only to make the call; the segment's two ends set the reach.
    RaycastHit hit;
    return world().Linecast(start, end, hit, layerMask, qti);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                        float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return world().RaycastAll(origin, direction, hits, maxDistance, layerMask, qti);
}

// Fills the caller's own vector, which lets one buffer serve many calls.
int Physics::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& colliders,
                           std::uint32_t layerMask, QueryTriggerInteraction qti) {
    return world().OverlapSphere(center, radius, colliders, layerMask, qti);
}

}  // namespace engine
