#pragma once
// Collider shape to Bullet shape. Internal to engine/physics.

namespace engine::physics_detail {

struct ColliderProxy;

/// Rebuilds the proxy's Bullet shape and its scaled query shape from the collider's shape and
/// the proxy's scale. A mesh with bad indices warns once and keeps its good triangles; a mesh
/// with none leaves the proxy without a shape (it collides with nothing).
void BuildShape(ColliderProxy& p);

}  // namespace engine::physics_detail
