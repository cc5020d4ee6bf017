/*
 * Makes the two tutorial components known to the given registry; TutorialHelper and TutorialStep
 * are not components.
 */
#include "game/tutorial/TutorialRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/tutorial/TutorialKey.h"
#include "game/tutorial/TutorialPanel.h"

void RegisterTutorialComponents(engine::ComponentRegistry& registry) {
    registry.Register<TutorialPanel>();
    registry.Register<TutorialKey>();
}
