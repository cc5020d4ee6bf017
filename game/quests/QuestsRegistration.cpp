#include "game/quests/QuestsRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterQuestsComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
