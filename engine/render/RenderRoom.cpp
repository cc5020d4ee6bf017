/*
 * Tests whether points fall inside a room's box, and keeps the room listed in its world's
 * RenderScene between OnEnable and OnDisable.
 */
#include "engine/render/RenderRoom.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"
#include "engine/serial/Fields.h"

namespace engine {

void RenderRoom::Describe(Fields<RenderRoom>& f) {
    f.Add("size", &RenderRoom::size);
}

bool RenderRoom::Contains(const Vector3& worldPoint) const {
    const Transform& t = transform();
    // Undoing the rotation on the offset from the centre lets each axis be compared with half an
    // edge.
    const Vector3 local = glm::inverse(t.rotation()) * (worldPoint - t.position());
    // A negative edge counts by its length: -4 gives a half of 2.
    const Vector3 half = glm::abs(size) * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

void RenderRoom::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void RenderRoom::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

}  // namespace engine
