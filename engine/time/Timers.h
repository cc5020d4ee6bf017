#pragma once
// One-shot and repeating timers on the game or the unscaled clock, fired in the frame's
// timer phase. Order: due time, then creation order. A timer made by a timer callback never
// fires in the same frame, and an interval fires at most once per frame.
//
// Pending timers sit in a heap per clock: a frame where nothing is due costs two comparisons.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/time/Subscription.h"
#include "engine/time/TimeSpan.h"
#include "engine/time/TimerClock.h"

namespace engine {

class Object;
class World;

namespace detail {
class TimerPool;
}

class Timers final : public WorldSystem {
  public:
    explicit Timers(World& world);
    ~Timers() override;

    /// The timers of the world running the frame.
    static Timers& Current();

    /// Runs `action` once, `seconds` from now on `clock`. With an owner, the timer is dropped
    /// unfired once the owner is destroyed.
    Subscription After(double seconds, std::function<void()> action, TimerClock clock = TimerClock::Game,
                       const Object* owner = nullptr);
    /// Runs `action` every `seconds`, the first time one period from now.
    Subscription Every(double seconds, std::function<void()> action, TimerClock clock = TimerClock::Game,
                       const Object* owner = nullptr);
    /// As Every, with the period in ticks of 100 ns; a period shorter than a frame fires once per frame.
    Subscription Every(TimeSpan period, std::function<void()> action, TimerClock clock = TimerClock::Game,
                       const Object* owner = nullptr);

    /// Timers that have not ended or been cancelled (owners are checked when due).
    size_t pendingCount() const;

    void OnPhase(FramePhase phase) override;

  private:
    Subscription Add(double delay, double period, std::function<void()> action, TimerClock clock,
                     const Object* owner);
    World& _world;
    std::shared_ptr<detail::TimerPool> _pool;
};

}  // namespace engine
