/*
 * Collects the triangles of solid, static colliders into two arrays shared by the whole scene,
 * adding to what they already hold.
 */
#include "engine/nav/NavMeshSceneInput.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/Collider.h"

namespace engine {

void GatherSceneTriangles(World& world, std::vector<Vector3>& vertices, std::vector<int>& indices) {
    for (Collider* collider : world.FindObjectsOfType<Collider>()) {
        if (!collider->enabled() || collider->isTrigger() || collider->attachedRigidbody()) {
            continue;
        }
        // No source at all means the collider takes part; only an explicit false leaves it out.
        const NavMeshSource* source = collider->gameObject().GetComponentInParent<NavMeshSource>();
        if (source && !source->include) {
            continue;
        }
        collider->AppendWorldTriangles(vertices, indices);
    }
}

}  // namespace engine
