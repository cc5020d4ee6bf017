#pragma once
// Registers the component types of game/player: the player character and its probes.

namespace engine {
class ComponentRegistry;
}

void RegisterPlayerComponents(engine::ComponentRegistry& registry);
