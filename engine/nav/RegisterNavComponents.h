#pragma once

namespace engine {

class ComponentRegistry;

/// NavMeshAgent, NavMeshSettings, NavMeshSource.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace engine
