#include "game/enemies/PatrolEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

PatrolEnemyState::PatrolEnemyState(Enemy& enemy) : EnemyState(enemy) {}

void PatrolEnemyState::Update(bool /*inSight*/) {}

void PatrolEnemyState::OnPlayerHide() {}

void PatrolEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                   bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
