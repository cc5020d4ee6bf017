#pragma once
// Registers the component types of game/services: consent, notifications, ads and links.

namespace engine {
class ComponentRegistry;
}

void RegisterServicesComponents(engine::ComponentRegistry& registry);
