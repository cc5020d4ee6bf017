#pragma once
// Runs to one random key point of a room, then pauses. Made without a room it logs and idles
// instead, and never becomes current itself.

#include "engine/core/Ref.h"
#include "game/enemies/EnemyState.h"

class Enemy;
class Room;

namespace Assets::Scripts::Enemies {

class InspectRoomEnemyState : public EnemyState {
  public:
    /// `room` may be null (no room entered yet): the monster then idles for IdleDuration.
    InspectRoomEnemyState(Enemy& enemy, Room* room);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

    /// The room being inspected; null once its object is gone.
    Room* room() const { return _room.get(); }

  private:
    engine::Ref<Room> _room;
};

}  // namespace Assets::Scripts::Enemies
