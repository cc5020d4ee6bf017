#pragma once
// Registers the component types of game/interaction: interactables, inventory and hiding places.

namespace engine {
class ComponentRegistry;
}

void RegisterInteractionComponents(engine::ComponentRegistry& registry);
