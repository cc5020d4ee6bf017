/*
 * Runs a timed pause in which the monster stands still and turns towards its target. The
 * constructor does all the setup and queues two timers, one for the growl and one that ends the
 * state through SelectNextState. Until then Update only keeps the monster facing its target; the
 * sight flag, hiding and noise are ignored.
 */
#include "game/enemies/RageState.h"

#include <memory>

#include "engine/core/Transform.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/MonsterAnimationController.h"

namespace Assets::Scripts::Enemies {

namespace {
constexpr double kGrowlAfter = 0.6;  // seconds
constexpr double kRageLonger = 1;    // seconds beyond IdleDuration
}  // namespace

RageState::RageState(Enemy& enemy) : EnemyState(enemy) {
    SetMovement(MonsterMoveType::Stop);
    Monster().AnimatorController().Rage();
    // With an IdleDuration of 2 the state lasts 3 s, so the growl at 0.6 s falls well inside it.
    After(Monster().Data->IdleDuration + kRageLonger, [this] { SelectNextState(); });
    After(kGrowlAfter, [this] {
        if (EnemyAudio* audio = Monster().Audio.get()) {
            audio->PlayGrowl(true);
        }
    });
}

void RageState::SelectNextState() {
    Enemy& monster = Monster();
    if (monster.PlayerAlive) {
        monster.SetState(std::make_unique<ChaseEnemyState>(monster));
    } else {
        monster.SetState(std::make_unique<IdleEnemyState>(monster, monster.Data->IdleDuration));
    }
}

void RageState::Update(bool /*inSight*/) {
    if (const engine::Transform* target = Monster().Target.get()) {
        Monster().Navigation().LookAt(*target);
    }
}

void RageState::OnPlayerHide() {}

void RageState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                            bool /*showLable*/) {}

}  // namespace Assets::Scripts::Enemies
