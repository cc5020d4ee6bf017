/*
 * Adds the frame host, the debug panel, the scene-keeping component and the localized label to the
 * registry, passing just their types.
 */
#include "game/host/HostRegistration.h"

#include "engine/serial/ComponentRegistry.h"
#include "game/host/DebugPanel.h"
#include "game/host/DontDestroyOnLoad.h"
#include "game/host/LocalizedText.h"
#include "game/host/Run.h"

void RegisterHostComponents(engine::ComponentRegistry& registry) {
    registry.Register<Run>();
    registry.Register<DebugPanel>();
    registry.Register<DontDestroyOnLoad>();
    registry.Register<LocalizedText>();
}
