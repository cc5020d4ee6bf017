#include "game/enemies/InspectRoomEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

InspectRoomEnemyState::InspectRoomEnemyState(Enemy& enemy, Room* /*room*/) : EnemyState(enemy) {}

void InspectRoomEnemyState::Update(bool /*inSight*/) {}

void InspectRoomEnemyState::OnPlayerHide() {}

void InspectRoomEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/,
                                        bool /*global*/, bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
