/*
 * Registers two component types, each under the name its TypeName constant gives.
 */
#include "engine/serial/ComponentRegistry.h"
#include "game/host/DebugPanel.h"
#include "game/host/DontDestroyOnLoad.h"

void RegisterHostComponents(engine::ComponentRegistry& r) {
    r.Register<DebugPanel>(DebugPanel::TypeName);
    r.Register<DontDestroyOnLoad>(DontDestroyOnLoad::TypeName);
}
