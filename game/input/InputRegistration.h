#pragma once
// Registers the component types of game/input: the touch controls and control view.

namespace engine {
class ComponentRegistry;
}

void RegisterInputComponents(engine::ComponentRegistry& registry);
