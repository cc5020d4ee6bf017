#pragma once
// Registers every game component type with the content loader.

namespace engine {
class ComponentRegistry;
}

/// Registers the game's component types (idempotent).
void RegisterGameComponents(engine::ComponentRegistry& registry);
