#pragma once
// Runs after the player with the chase music, the player's breathing and the monster's laugh
// and chainsaw; re-plans to the player every frame and turns the head toward the player after
// the body is posed. Ends by reaching the player (Attack), by the player hiding, or, on the
// first level only, by losing the player's track.

#include "engine/time/DisposableSet.h"
#include "game/enemies/EnemyState.h"

class Enemy;

namespace Assets::Scripts::Enemies {

class ChaseEnemyState : public EnemyState {
  public:
    /// Starts the chase music and breathing and the voice timers (2 s laugh, 6 s chainsaw, then
    /// the chainsaw every 17 s), all in game time.
    explicit ChaseEnemyState(Enemy& enemy);

    void Update(bool inSight) override;
    void OnPlayerHide() override;
    void OnSomeNoize(const engine::Vector3& position, float noizePower, bool global, bool showLable) override;
    /// Turns HeadTransform so that the eye looks at the player.
    void LateUpdate() override;

    /// The animator's "Distance" for `remaining` metres of path: [3, 9.5] mapped onto [0, 1],
    /// never below 0.3.
    static float DistanceParameter(float remaining);

  private:
    void ChaseStep();
    /// Cancels the voice timers and makes `next` current (this state is replaced).
    void Leave(std::unique_ptr<EnemyState> next);
    /// InspectRoom of the player's room (Idle when the player has none).
    void InspectPlayerRoom();

    // The remaining-path range mapped onto "Distance", metres.
    static constexpr float _minDistance = 3;
    static constexpr float _maxDistance = 9.5f;
    bool _firstLevel = false;           // read once: the level cannot change during a chase
    engine::DisposableSet _disposable;  // the voice timers
};

}  // namespace Assets::Scripts::Enemies
