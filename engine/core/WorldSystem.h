#pragma once
// A service owned by a World (physics, timers, tweens, input, UI events...). Core knows
// nothing of what a service does; it only calls it at fixed points of the frame.

namespace engine {

class World;

enum class FramePhase {
    PlatformInput,    ///< 1: platform events become input state
    PointerEvents,    ///< 1: the UI event system delivers pointer events
    PhysicsStep,      ///< 4: after FixedUpdate, once per fixed step: simulate, then trigger contacts
    Timers,           ///< 6
    Tweens,           ///< 6, after timers
    AfterLateUpdate,  ///< 7, after every LateUpdate (audio listener, agents' bookkeeping)
    EndOfFrame,       ///< 8, after deferred destruction
    DrawBegin,        ///< 9, a World::DrawScope opens: transforms take the poses to draw
    DrawEnd,          ///< 9, it closes: the true poses come back
};

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void OnPhase(FramePhase /*phase*/) {}
};

}  // namespace engine
