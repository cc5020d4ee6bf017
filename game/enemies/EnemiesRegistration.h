#pragma once
// Registers the component types of game/enemies: the monster, its registry and rooms.

namespace engine {
class ComponentRegistry;
}

void RegisterEnemiesComponents(engine::ComponentRegistry& registry);
