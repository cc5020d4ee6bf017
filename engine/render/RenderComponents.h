#pragma once

namespace engine {
class ComponentRegistry;
/// Cameras, lights, mesh and sprite renderers, particle systems, culling rooms and portals; and the loaders
/// of sprites, meshes and materials.
void RegisterRenderComponents(ComponentRegistry& registry);
}  // namespace engine
