#pragma once
// Walks to a random patrol point; chases on sight, pauses on arrival.

#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class PatrolEnemyState : public EnemyState {
  public:
    explicit PatrolEnemyState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
