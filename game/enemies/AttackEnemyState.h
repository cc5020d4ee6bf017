#pragma once
// Stops in front of the player, opens the hiding place and strikes; out of reach it patrols instead.

#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class AttackEnemyState : public EnemyState {
  public:
    explicit AttackEnemyState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
