#include "game/enemies/EnemiesRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Room.h"

void RegisterEnemiesComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyController>();
    registry.Register<Room>();
}
