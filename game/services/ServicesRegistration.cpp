#include "game/services/ServicesRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
