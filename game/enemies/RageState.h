#pragma once
// The pause after a blow; then chases again, or rests once the player is dead.

#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class RageState : public EnemyState {
  public:
    explicit RageState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
