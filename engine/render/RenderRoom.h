#pragma once
// A room for culling: a box centred on its object. Mesh renderers and lights below the object
// (the nearest room or portal up the hierarchy decides) belong to the room and are drawn only
// while the room can be seen from the camera's room through open portals.

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {

class RenderRoom final : public Component {
  public:
    static constexpr const char* TypeName = "RenderRoom";

    /// Edge lengths of the box, world units, along the object's own axes (its rotation turns the
    /// box; its scale does not size it). The box is centred on the object's world position.
    Vector3 size{1.0f};

    static void Describe(Fields<RenderRoom>& f);

    /// Whether a world point lies inside the box (its faces included).
    bool Contains(const Vector3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
