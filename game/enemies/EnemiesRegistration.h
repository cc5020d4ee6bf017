#pragma once
// Registers the component types of game/enemies (the monster, its registry, voice, rooms and
// patrol points) and its tuning asset.

namespace engine {
class ComponentRegistry;
}

void RegisterEnemiesComponents(engine::ComponentRegistry& registry);
