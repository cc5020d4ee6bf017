#include "engine/nav/NavMeshSceneInput.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

void GatherSceneTriangles(World& /*world*/, std::vector<Vector3>& /*vertices*/,
                          std::vector<int>& /*indices*/) {
    // Colliders arrive with the physics service.
}

}  // namespace engine
