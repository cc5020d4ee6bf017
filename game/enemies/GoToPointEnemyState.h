#pragma once
// Walks to a noise it heard; chases on sight, inspects its room on arrival.

#include "engine/math/Math.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class GoToPointEnemyState : public EnemyState {
  public:
    GoToPointEnemyState(Enemy& enemy, const engine::Vector3& destination);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
