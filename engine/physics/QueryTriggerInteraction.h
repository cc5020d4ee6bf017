#pragma once

namespace engine {

/// Whether a query counts trigger volumes.
enum class QueryTriggerInteraction {
    UseGlobal,  ///< the world's setting (PhysicsWorld::queriesHitTriggers, true by default)
    Ignore,
    Collide,
};

}  // namespace engine
