/*
 * Asks for the navigation service as soon as the component wakes.
 */
#include "engine/nav/NavMeshSettings.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshSettings::Awake() {
    world().Get<NavMeshSystem>();
}

}  // namespace engine
