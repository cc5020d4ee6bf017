#pragma once
// A doorway or door joining rooms for culling: a box centred on its object, spanning the
// opening. A room behind an open portal is drawn when the portal's box is seen from a room
// already drawn; a closed portal hides what is behind it. Renderers below a portal's object
// (a door leaf) belong to no room: they are seen from both sides.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"

namespace engine {

class RenderRoom;

class RenderPortal final : public Component {
  public:
    static constexpr const char* TypeName = "RenderPortal";

    /// Edge lengths of the box, world units, along the object's own axes (rotation turns it,
    /// scale does not size it), centred on the object's world position.
    Vector3 size{1.0f};
    /// The rooms it joins, normally two; every listed room sees every other one through it. A
    /// destroyed room drops out.
    std::vector<Ref<RenderRoom>> rooms;
    /// Whether one can see through it (a door's `Door` keeps this in step with the door).
    bool open = true;

    static void Describe(Fields<RenderPortal>& f);

    /// Whether `room` is one of the rooms it joins.
    bool Joins(const RenderRoom* room) const;
    /// The eight corners of the box in world space.
    std::array<Vector3, 8> Corners() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
