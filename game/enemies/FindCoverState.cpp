#include "game/enemies/FindCoverState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/enemies/AttackEnemyState.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/interaction/SavePlace.h"

using Assets::Scripts::Enemies::AttackEnemyState;
using Assets::Scripts::Enemies::ChaseEnemyState;

namespace {
// Right up to the search point; nothing sets it back, so later arrivals use it too.
constexpr float kSearchStoppingDistance = 0.01f;
}  // namespace

FindCoverState::FindCoverState(Enemy& enemy, SavePlace* _coverPlace) : EnemyState(enemy) {
    CoverPlace = _coverPlace;
    SetMovement(MonsterMoveType::Walk);
    if (const SavePlace* place = CoverPlace.get()) {
        Monster().Navigation().CreatePath(place->PositionForEnemy());
    }
    Monster().Navigation().SetStoppingDistance(kSearchStoppingDistance);
    engine::log::Info("find cover state");
}

void FindCoverState::Update(bool inSight) {
    Enemy& monster = Monster();
    if (inSight) {
        monster.SetState(std::make_unique<ChaseEnemyState>(monster));
    } else if (monster.Navigation().IsReachDestination()) {
        // The attack checks that the player is still in this place (or within reach) and
        // patrols instead when not.
        monster.SetState(std::make_unique<AttackEnemyState>(monster, CoverPlace.get()));
    }
}

void FindCoverState::OnPlayerHide() {}

void FindCoverState::OnSomeNoize(const engine::Vector3& /*position*/, float /*noizePower*/, bool /*global*/,
                                 bool /*showLable*/) {}
