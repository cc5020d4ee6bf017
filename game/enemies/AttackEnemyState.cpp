#include "game/enemies/AttackEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

AttackEnemyState::AttackEnemyState(Enemy& enemy) : EnemyState(enemy) {}

void AttackEnemyState::Update(bool /*inSight*/) {}

void AttackEnemyState::OnPlayerHide() {}

void AttackEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                   bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
