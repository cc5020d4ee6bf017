#include "game/enemies/IdleEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

IdleEnemyState::IdleEnemyState(Enemy& enemy, float /*duration*/) : EnemyState(enemy) {}

void IdleEnemyState::Update(bool /*inSight*/) {}

void IdleEnemyState::OnPlayerHide() {}

void IdleEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                 bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
