#pragma once
// The player's room probe: remembers the last room whose trigger it entered.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/enemies/Room.h"

class RoomDetector : public engine::Component {
  public:
    static constexpr const char* TypeName = "RoomDetector";

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Null until a room is entered; leaving a room changes nothing.
    Room* CurrentRoom() const { return _currentRoom.get(); }

  private:
    engine::Ref<Room> _currentRoom;
};
