#pragma once
// What the command line's debug options ask of one world: whether the debug overlay shows.
// Off in every new world, so tests and normal runs never see it.

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"

class DebugSettings final : public engine::WorldSystem {
  public:
    explicit DebugSettings(engine::World&) {}

    /// The debug settings of the world running the frame.
    static DebugSettings& Instance() { return engine::World::Current().Get<DebugSettings>(); }

    /// `--debug`: the debug overlay (cameras, lights, immortality) shows in a level.
    bool panelShown = false;
};
