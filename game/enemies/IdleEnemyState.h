#pragma once
// Pauses for `duration` seconds of game time, then patrols; leaves earlier on a noise it hears.

#include "engine/time/DisposableSet.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class IdleEnemyState : public EnemyState {
  public:
    IdleEnemyState(Enemy& enemy, float duration);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
};

}  // namespace Assets::Scripts::Enemies
