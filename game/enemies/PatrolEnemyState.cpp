/*
 * Walks the monster to a random point and pauses it there. The constructor lays the path and, when
 * no other monster is hunting, ends the chase sounds; Update then switches to a chase on sight or
 * to idling on arrival. To decide about the sounds it looks through the monster registry at the
 * current states of the others.
 */
#include "game/enemies/PatrolEnemyState.h"

#include <memory>

#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/NoiseReaction.h"
#include "game/enemies/RageState.h"
#include "game/hud/SoundManager.h"

namespace Assets::Scripts::Enemies {

PatrolEnemyState::PatrolEnemyState(Enemy& enemy) : EnemyState(enemy) {
    SetMovement(MonsterMoveType::Walk);
    Monster().Navigation().CreatePath(Monster().Navigation().GetRandomPoint());
    // One monster giving up must not silence the hunt of another: the music and the player's
    // breathing stay while any other monster is still after the player.
    SoundManager* sound = SoundManager::Instance.get();
    if (sound && !AnotherMonsterHunts()) {
        sound->StopChaseSound();
        sound->PlayBreathSound(false);
    }
}

bool PatrolEnemyState::AnotherMonsterHunts() const {
    const EnemyController* registry = EnemyController::Instance.get();
    if (!registry) {
        return false;
    }
    for (const engine::Ref<Enemy>& other : registry->Enemies) {
        const Enemy* monster = other.get();
        // This monster must be skipped: while the constructor runs, its current state can still be
        // the chase or attack it is leaving, which would count as a hunt and keep the music on.
        if (!monster || monster == &Monster()) {
            continue;
        }
        const EnemyState* state = monster->CurrentState();
        // A monster with no current state fails all three casts and counts as not hunting, as does
        // one in another kind of state.
        if (dynamic_cast<const ChaseEnemyState*>(state) || dynamic_cast<const AttackEnemyState*>(state) ||
            dynamic_cast<const RageState*>(state)) {
            return true;
        }
    }
    return false;
}

void PatrolEnemyState::Update(bool inSight) {
    Enemy& monster = Monster();
    if (inSight) {
        monster.SetState(std::make_unique<ChaseEnemyState>(monster));
    } else if (monster.Navigation().IsReachDestination()) {
        monster.SetState(std::make_unique<IdleEnemyState>(monster, monster.Data->IdleDuration));
    }
}

void PatrolEnemyState::OnPlayerHide() {}

void PatrolEnemyState::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                                   bool showLable) {
    if (Monster().IsHearing(position, noizePower, global)) {
        WalkToNoise(Monster(), position, showLable);
    }
}

}  // namespace Assets::Scripts::Enemies
