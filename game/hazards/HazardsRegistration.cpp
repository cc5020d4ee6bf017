#include "game/hazards/HazardsRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterHazardsComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
