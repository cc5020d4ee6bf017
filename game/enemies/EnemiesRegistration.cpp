/*
 * Enters the monster, its helpers and the doors into the component registry in a single call, so
 * that each type is known there before a scene using it is loaded.
 */
#include "game/enemies/EnemiesRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/enemies/ArrowToEnemy.h"
#include "game/enemies/Door.h"
#include "game/enemies/DoorBlocker.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAudio.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemyPoints.h"
#include "game/enemies/HeartbeatController.h"
#include "game/enemies/Room.h"

void RegisterEnemiesComponents(engine::ComponentRegistry& registry) {
    registry.Register<Enemy>();
    registry.Register<EnemyController>();
    registry.Register<EnemyAudio>();
    registry.Register<EnemyPoints>();
    registry.Register<Room>();
    // EnemyData is a shared tuning asset, not a component, so it registers itself without going
    // through the registry.
    EnemyData::RegisterAsset();
    registry.Register<HeartbeatController>();
    registry.Register<ArrowToEnemy>();
    registry.Register<Assets::Scripts::Enviroment::Door>();
    registry.Register<Assets::Scripts::Enviroment::DoorBlocker>();
}
