#pragma once
// Registers the component types of game/hazards: traps, webs and scares.

namespace engine {
class ComponentRegistry;
}

void RegisterHazardsComponents(engine::ComponentRegistry& registry);
