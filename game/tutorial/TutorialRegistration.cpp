#include "game/tutorial/TutorialRegistration.h"

#include "engine/serial/ComponentRegistry.h"

void RegisterTutorialComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}
