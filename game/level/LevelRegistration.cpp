#include "game/level/LevelRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
