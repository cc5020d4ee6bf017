#pragma once
// Brings a process and a World up: registers the engine's component types once and applies the
// content settings (layer names) to a world.

#include <string>

namespace engine {

class ComponentRegistry;
class World;

/// Registers every engine component type (idempotent).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
