#pragma once
// Registers the component types of game/level: level flow, loader, panels and menu.

namespace engine {
class ComponentRegistry;
}

void RegisterLevelComponents(engine::ComponentRegistry& registry);
