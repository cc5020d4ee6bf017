#pragma once
// Static navigation queries on the mesh of the world running the frame (World::Current()).

#include "engine/math/Math.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMesh {
  public:
    /// Every area bit set.
    static constexpr int AllAreas = -1;

    /// Nearest mesh point within `maxDistance` metres (a sphere) of `sourcePosition`.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    /// From the mesh point nearest to `sourcePosition`, the nearest point on a boundary edge.
    static bool FindClosestEdge(const Vector3& sourcePosition, NavMeshHit& hit, int areaMask);
    /// Complete or partial path into `path`; false only when start or end cannot be placed.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition, int areaMask,
                              NavMeshPath& path);
};

}  // namespace engine
