/*
 * Declares stateless query shortcuts whose defaults let a caller name only the geometry. Casts
 * start from DefaultRaycastLayers and overlaps from AllLayers, and trigger handling is left to
 * UseGlobal unless given. Each call ends in the PhysicsWorld that world() returns.
 */
#pragma once
// Static facade over the PhysicsWorld of the world running the frame, so game code reads
// like the design: Physics::Raycast(origin, dir, hit, 2, mask).

#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

struct Physics {
    static constexpr std::uint32_t AllLayers = PhysicsWorld::AllLayers;
    /// Every layer but 2 ("Ignore Raycast"), which no query hits anyway.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr float Infinity = PhysicsWorld::Infinity;

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // A mask passed as the third argument would convert to float and be taken as maxDistance, so
    // give the distance first whenever a mask is needed.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // The radius comes before the direction here, unlike in Raycast, where the direction follows
    // the origin.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Takes no maxDistance, since `end` limits the reach; the layer mask therefore follows the hit
    // directly.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end,
                         std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                          float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // The default mask is AllLayers, so its bit for layer 2 is set, unlike in the casts above.
    static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& colliders,
                             std::uint32_t layerMask = AllLayers,
                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    /// The world running the frame's physics service.
    static PhysicsWorld& world();
};

}  // namespace engine
