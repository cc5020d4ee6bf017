#pragma once
// Walks fast to a noise it heard; chases on sight, inspects its own room on arrival, and turns
// to a newer noise it hears on the way.

#include "engine/math/Math.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class GoToPointEnemyState : public EnemyState {
  public:
    /// `destination` in world space; it need not lie on the navigation mesh.
    GoToPointEnemyState(Enemy& enemy, const engine::Vector3& destination);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;

    /// Where the noise was, world space.
    const engine::Vector3& destination() const { return _destination; }

  private:
    engine::Vector3 _destination;
};

}  // namespace Assets::Scripts::Enemies
