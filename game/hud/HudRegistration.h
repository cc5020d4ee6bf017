#pragma once
// Registers the component types of game/hud: the HUD and the sound facade.

namespace engine {
class ComponentRegistry;
}

void RegisterHudComponents(engine::ComponentRegistry& registry);
