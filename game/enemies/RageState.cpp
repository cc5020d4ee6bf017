#include "game/enemies/RageState.h"

#include "game/enemies/Enemy.h"

namespace Assets::Scripts::Enemies {

RageState::RageState(Enemy& enemy) : EnemyState(enemy) {}

void RageState::Update(bool /*inSight*/) {}

void RageState::OnPlayerHide() {}

void RageState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                            bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
