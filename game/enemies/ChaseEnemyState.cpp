#include "game/enemies/ChaseEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

ChaseEnemyState::ChaseEnemyState(Enemy& enemy) : EnemyState(enemy) {}

void ChaseEnemyState::Update(bool /*inSight*/) {}

void ChaseEnemyState::OnPlayerHide() {}

void ChaseEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                  bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
