#pragma once
// Walks to a random patrol point; chases on sight, pauses on arrival, walks to a noise it hears.
// Entering it ends the chase music, unless another monster still hunts the player.

#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class PatrolEnemyState : public EnemyState {
  public:
    explicit PatrolEnemyState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

  private:
    /// True while a monster other than this one chases, attacks or rages.
    bool AnotherMonsterHunts() const;
};

}  // namespace Assets::Scripts::Enemies
