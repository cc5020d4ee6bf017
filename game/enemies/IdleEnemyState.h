#pragma once
// Pauses for `duration` seconds of game time, then patrols; leaves earlier on a noise it hears.
// An idle monster ignores the player in front of it and the player hiding.

#include "engine/time/DisposableSet.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class IdleEnemyState : public EnemyState {
  public:
    /// Stops the monster at once; `duration` in seconds of game time.
    IdleEnemyState(Enemy& enemy, float duration);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

  private:
    engine::DisposableSet _disposable;  // the pause timer
};

}  // namespace Assets::Scripts::Enemies
