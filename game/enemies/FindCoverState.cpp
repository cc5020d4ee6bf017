#include "game/enemies/FindCoverState.h"

#include "game/enemies/Enemy.h"

FindCoverState::FindCoverState(Enemy& enemy, SavePlace* /*_coverPlace*/)
    : Assets::Scripts::Enemies::EnemyState(enemy) {}

void FindCoverState::Update(bool /*inSight*/) {}

void FindCoverState::OnPlayerHide() {}

void FindCoverState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                 bool /*showLable*/) {}
