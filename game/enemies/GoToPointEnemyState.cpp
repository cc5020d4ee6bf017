/*
 * Takes a monster at a fast walk to where a noise was. The path is laid once in the constructor,
 * and Update then waits for sight of the player or for arrival, which lead to a chase or a room
 * inspection. A newer noise replaces this state with a fresh one instead of re-aiming the path.
 */
#include "game/enemies/GoToPointEnemyState.h"

#include <memory>

#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/InspectRoomEnemyState.h"
#include "game/enemies/NoiseReaction.h"

namespace Assets::Scripts::Enemies {

GoToPointEnemyState::GoToPointEnemyState(Enemy& enemy, const engine::Vector3& destination)
    : EnemyState(enemy), _destination(destination) {
    SetMovement(MonsterMoveType::FastWalk);
    Monster().Navigation().CreatePath(destination);
}

void GoToPointEnemyState::Update(bool inSight) {
    Enemy& monster = Monster();
    // Sight is tested before arrival, so a monster that sees the player on the frame it arrives
    // chases.
    if (inSight) {
        monster.SetState(std::make_unique<ChaseEnemyState>(monster));
    } else if (monster.Navigation().IsReachDestination()) {
        // The room the monster itself stands in; without one the inspection idles instead.
        monster.SetState(std::make_unique<InspectRoomEnemyState>(monster, monster.CurrentRoom()));
    }
}

void GoToPointEnemyState::OnPlayerHide() {}

void GoToPointEnemyState::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                                      bool showLable) {
    // The newest noise wins.
    if (Monster().IsHearing(position, noizePower, global)) {
        WalkToNoise(Monster(), position, showLable);
    }
}

}  // namespace Assets::Scripts::Enemies
