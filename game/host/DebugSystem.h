#pragma once
// Debug switches of one world: a new world starts with them off.

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

class DebugSystem final : public engine::WorldSystem {
  public:
    explicit DebugSystem(engine::World& /*world*/) {}

    /// The debug switches of the world running the frame.
    static DebugSystem& Instance() { return engine::World::Current().Get<DebugSystem>(); }
    void Initialize() { Immortal = false; }

    /// Flipped by the debug panel; nothing else in the game reads it.
    bool Immortal = false;
};
