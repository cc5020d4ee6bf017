#pragma once
// A room of the house: a trigger volume tagged "Room" with the points inside it that the
// monster may walk to when it inspects the room. Room probes report the last one entered.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/serial/FieldsFwd.h"
#include "game/enemies/PointList.h"

class Room : public engine::Component {
  public:
    static constexpr const char* TypeName = "Room";
    static void Describe(engine::Fields<Room>& f);

    /// Moves its object to the layer "Room" so the volume never blocks the monster's sight;
    /// warns once, naming the object, for a room without key points or with a missing entry.
    void Start() override;

    /// World position of one key point drawn uniformly at random; the zero vector without any.
    engine::Vector3 GetRandomPoint() const;

    std::vector<engine::Ref<engine::Transform>> KeyPoints;  ///< points inside the room

  private:
    mutable PointList _checked;
};
