#pragma once
// Registers the animation components and the loaders of clips and animator controllers.

namespace engine {

class ComponentRegistry;

void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
