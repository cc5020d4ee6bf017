/*
 * Makes the four navigation component types known to the ComponentRegistry by one Register call
 * each; a type left out here is not registered by this function.
 */
#include "engine/nav/RegisterNavComponents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavMeshAgent>();
    registry.Register<NavMeshObstacle>();
    registry.Register<NavMeshSettings>();
    registry.Register<NavMeshSource>();
}

}  // namespace engine
