/*
 * Tells which rooms a portal joins and where its box lies in the world, and keeps the portal in
 * RenderScene while enabled.
 */
#include "engine/render/RenderPortal.h"

#include "engine/core/World.h"
#include "engine/render/RenderRoom.h"
#include "engine/render/RenderScene.h"
#include "engine/serial/Fields.h"

namespace engine {

void RenderPortal::Describe(Fields<RenderPortal>& f) {
    f.Add("size", &RenderPortal::size).Add("rooms", &RenderPortal::rooms).Add("open", &RenderPortal::open);
}

bool RenderPortal::Joins(const RenderRoom* room) const {
    // Refused first, because a Ref that yields null would otherwise match a null room.
    if (!room) {
        return false;
    }
    for (const Ref<RenderRoom>& r : rooms) {
        if (r.get() == room) {
            return true;
        }
    }
    return false;
}

std::array<Vector3, 8> RenderPortal::Corners() const {
    const Transform& t = transform();
    const Vector3 centre = t.position();
    const Quaternion q = t.rotation();
    // A negative edge length counts as its positive size.
    const Vector3 half = glm::abs(size) * 0.5f;
    std::array<Vector3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: 5 gives +x, -y, +z.
        const Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z);
        out[static_cast<size_t>(i)] = centre + q * corner;
    }
    return out;
}

void RenderPortal::OnEnable() {
    world().Get<RenderScene>().Add(this);
}
void RenderPortal::OnDisable() {
    world().Get<RenderScene>().Remove(this);
}

}  // namespace engine
