/*
 * Tells the navigation service when an obstacle's effect on the mesh may have changed, and answers
 * where its box lies. Enabling, disabling and the setters all go through Changed, which only
 * notifies; the service later reads the obstacle's state and Contains to mark polygons. Footprint
 * serves the mesh build instead.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshObstacle::OnEnable() {
    Changed();
}

void NavMeshObstacle::OnDisable() {
    Changed();
}

void NavMeshObstacle::SetCarving(bool value) {
    if (_carving == value) {
        return;
    }
    _carving = value;
    Changed();
}

void NavMeshObstacle::SetFlags(int value) {
    if (_flags == value) {
        return;
    }
    _flags = value;
    Changed();
}

void NavMeshObstacle::Changed() {
    // Without a navigation service there is nothing to cut (it reads every obstacle when made).
    if (NavMeshSystem* nav = world().Find<NavMeshSystem>()) {
        nav->ObstaclesChanged();
    }
}

// Tested in the object's local space, so a turned box works too. `slack` is in metres, hence the
// division: at vertical scale 2, 0.4 m is 0.2 local units. The minimum scale avoids dividing by
// zero.
bool NavMeshObstacle::Contains(const Vector3& point, float slack) const {
    const Vector3 local = transform().InverseTransformPoint(point) - center;
    const Vector3 half = glm::abs(size) * 0.5f;
    const Vector3 scale = glm::max(glm::abs(transform().lossyScale()), Vector3(1e-6f));
    return std::abs(local.x) <= half.x && std::abs(local.z) <= half.z &&
           std::abs(local.y) <= half.y + slack / scale.y;
}

void NavMeshObstacle::Footprint(Vector3 corners[4], float& minY, float& maxY) const {
    const Vector3 half = glm::abs(size) * 0.5f;
    const Transform& t = transform();
    const Vector3 local[4] = {center + Vector3(-half.x, 0, -half.z), center + Vector3(-half.x, 0, half.z),
                              center + Vector3(half.x, 0, half.z), center + Vector3(half.x, 0, -half.z)};
    minY = INFINITY;
    maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        corners[i] = t.TransformPoint(local[i]);
        // Top and bottom both count, so a tilted box reports its full height span.
        for (float dy : {-half.y, half.y}) {
            const float y = t.TransformPoint(local[i] + Vector3(0, dy, 0)).y;
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
}

}  // namespace engine
