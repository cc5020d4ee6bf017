#pragma once
// Registers the component types of game/host: the frame host and debug tools.

namespace engine {
class ComponentRegistry;
}

void RegisterHostComponents(engine::ComponentRegistry& registry);
