/*
 * Runs the monster to a random point of a room and lets it pause there. The path is chosen once in
 * the constructor; Update then watches for a visible player or for arrival, and a heard noise
 * diverts the monster.
 */
#include "game/enemies/InspectRoomEnemyState.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/enemies/ChaseEnemyState.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyNavigation.h"
#include "game/enemies/IdleEnemyState.h"
#include "game/enemies/NoiseReaction.h"
#include "game/enemies/Room.h"
#include "game/player/Character.h"

namespace Assets::Scripts::Enemies {

InspectRoomEnemyState::InspectRoomEnemyState(Enemy& enemy, Room* room) : EnemyState(enemy) {
    if (!room) {
        engine::log::Warn("Комната не найдена");
        // Returning right after the redirect leaves the pace and path untouched and _room null.
        RedirectTo(std::make_unique<IdleEnemyState>(enemy, enemy.Data->IdleDuration));
        return;
    }
    SetMovement(MonsterMoveType::Run);
    _room = room;
    Monster().Navigation().CreatePath(room->GetRandomPoint());
    engine::log::Info("Inspect Room");
}

void InspectRoomEnemyState::Update(bool inSight) {
    Enemy& monster = Monster();
    const Character* player = Character::Instance.get();
    // A player inside a hiding place does not count as seen, even when inSight is true, so the run
    // goes on to its point. With no player object, inSight alone decides.
    const bool playerHidden = player && player->SavePlaceType() != SavePlaceType::NotSavePlace;
    if (inSight && !playerHidden) {
        engine::log::Info("inSight");
        monster.SetState(std::make_unique<ChaseEnemyState>(monster));
    } else if (monster.Navigation().IsReachDestination()) {
        engine::log::Info("ReachPoint");
        monster.SetState(std::make_unique<IdleEnemyState>(monster, monster.Data->IdleDuration));
    }
}

void InspectRoomEnemyState::OnPlayerHide() {}

void InspectRoomEnemyState::OnSomeNoize(const engine::Vector3& position, float noizePower, bool global,
                                        bool showLable) {
    if (Monster().IsHearing(position, noizePower, global)) {
        WalkToNoise(Monster(), position, showLable);
    }
}

}  // namespace Assets::Scripts::Enemies
