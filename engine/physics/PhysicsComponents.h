#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the colliders and Rigidbody with the content loader.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
