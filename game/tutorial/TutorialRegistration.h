#pragma once
// Registers the component types of game/tutorial: the tutorial.

namespace engine {
class ComponentRegistry;
}

void RegisterTutorialComponents(engine::ComponentRegistry& registry);
