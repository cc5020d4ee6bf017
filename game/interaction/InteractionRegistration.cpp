#include "game/interaction/InteractionRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterInteractionComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
