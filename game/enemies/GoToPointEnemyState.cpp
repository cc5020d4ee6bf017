#include "game/enemies/GoToPointEnemyState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

GoToPointEnemyState::GoToPointEnemyState(Enemy& enemy, const engine::Vector3& /*destination*/)
    : EnemyState(enemy) {}

void GoToPointEnemyState::Update(bool /*inSight*/) {}

void GoToPointEnemyState::OnPlayerHide() {}

void GoToPointEnemyState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/,
                                      bool /*global*/, bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
