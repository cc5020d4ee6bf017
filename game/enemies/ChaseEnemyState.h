#pragma once
// Runs after the player with the chase music and the monster's laughs.

#include "engine/time/DisposableSet.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class ChaseEnemyState : public EnemyState {
  public:
    explicit ChaseEnemyState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
