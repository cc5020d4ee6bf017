#include "game/props/PropsRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterPropsComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
