#pragma once
// Registers the component types of game/props: animated props.

namespace engine {
class ComponentRegistry;
}

void RegisterPropsComponents(engine::ComponentRegistry& registry);
