#pragma once
// Runs to one key point of a room; without a room it idles instead.

#include "game/enemies/EnemyState.h"

class Enemy;
class Room;

namespace Assets::Scripts::Enemies {

class InspectRoomEnemyState : public EnemyState {
  public:
    InspectRoomEnemyState(Enemy& enemy, Room* room);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
