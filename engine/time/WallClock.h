#pragma once
// The world's view of the wall clock. It follows the system clock unless a test or a
// replay fixes it, so level times stay reproducible in headless runs.

#include <optional>

#include "engine/core/WorldSystem.h"
#include "engine/time/DateTime.h"

namespace engine {

class WallClock final : public WorldSystem {
  public:
    explicit WallClock(World&) {}

    DateTime Now() const { return _fixed ? *_fixed : DateTime::SystemNow(); }
    /// Holds the clock at `at` until Advance or Release.
    void Fix(DateTime at) { _fixed = at; }
    /// Moves a fixed clock on (fixes it at the system time first if it was not fixed).
    void Advance(TimeSpan by) { _fixed = Now() + by; }
    /// Back to the system clock.
    void Release() { _fixed.reset(); }
    bool fixed() const { return _fixed.has_value(); }

  private:
    std::optional<DateTime> _fixed;
};

}  // namespace engine
