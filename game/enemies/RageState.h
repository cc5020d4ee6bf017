#pragma once
// The pause after a blow: the rage animation and a growl, facing the player; after
// IdleDuration + 1 s it chases again, or rests (Idle) once the player is dead. Left only by
// its own timer.

#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class RageState : public EnemyState {
  public:
    explicit RageState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

  private:
    void SelectNextState();
};

}  // namespace Assets::Scripts::Enemies
