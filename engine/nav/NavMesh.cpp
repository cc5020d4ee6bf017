/*
 * Forwards static navigation queries to the NavMeshSystem of the current world. The class keeps no
 * state: each call looks the system up again, so the answer follows whichever world is current,
 * and results come back through the caller's hit or path object along with the system's bool.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    return World::Current().Get<NavMeshSystem>().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask) {
    return World::Current().Get<NavMeshSystem>().FindClosestEdge(sourcePosition, hit, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                            NavMeshPath& path) {
    return World::Current().Get<NavMeshSystem>().CalculatePath(sourcePosition, targetPosition, areaMask,
                                                               path);
}

}  // namespace engine
