/*
 * Holds the monster still for a timed pause. The constructor stops it and starts a timer whose
 * callback switches to patrol; Update does nothing, so the timer or an audible noise ends the
 * pause.
 */
#include "game/enemies/IdleEnemyState.h"

#include <memory>

#include "game/enemies/Enemy.h"
#include "game/enemies/NoiseReaction.h"
#include "game/enemies/PatrolEnemyState.h"

namespace Assets::Scripts::Enemies {

IdleEnemyState::IdleEnemyState(Enemy& enemy, float duration) : EnemyState(enemy) {
    _disposable.Clear();
    SetMovement(MonsterMoveType::Stop);
    Monster().ClearVelocity();
    After(
        duration, [this] { Monster().SetState(std::make_unique<PatrolEnemyState>(Monster())); },
        &_disposable);
}

void IdleEnemyState::Update(bool /*inSight*/) {}

void IdleEnemyState::OnPlayerHide() {}

void IdleEnemyState::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                                 bool showLable) {
    if (!Monster().IsHearing(position, noizePower, global)) {
        return;
    }
    // Cancels the timer first, so its switch to patrol can't interrupt the walk to the noise.
    _disposable.Clear();
    WalkToNoise(Monster(), position, showLable);
}

}  // namespace Assets::Scripts::Enemies
