#pragma once
// Gathers the navigation mesh's input from the loaded scenes.

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class World;

/// Appends the world-space triangles of every enabled, static (no rigid body), non-trigger
/// collider on an active object of the loaded scenes, unless the nearest NavMeshSource on the
/// object or above it says include = false.
void GatherSceneTriangles(World& world, std::vector<Vector3>& vertices, std::vector<int>& indices);

}  // namespace engine
