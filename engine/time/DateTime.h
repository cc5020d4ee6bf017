#pragma once
// A point on the wall clock (the system's, in UTC underneath), shown in local time.
// Level times are differences of two of these.

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

#include "engine/time/TimeSpan.h"

namespace engine {

class DateTime {
  public:
    using Clock = std::chrono::system_clock;

    constexpr DateTime() = default;
    explicit DateTime(Clock::time_point point) : _point(point) {}
    /// The system clock now (not the world's; Time::Now() honours a world's fixed wall clock).
    static DateTime SystemNow() { return DateTime(Clock::now()); }

    Clock::time_point point() const { return _point; }

    /// Broken down in the local time zone.
    struct Local {
        int year, month, day, hour, minute, second;
    };
    Local ToLocal() const;
    /// "yyyy-mm-dd hh:mm:ss" in local time.
    std::string ToString() const;

    TimeSpan operator-(const DateTime& o) const {
        return TimeSpan(std::chrono::duration_cast<Ticks>(_point - o._point).count());
    }
    DateTime operator+(TimeSpan d) const {
        return DateTime(_point + std::chrono::duration_cast<Clock::duration>(Ticks(d.ticks())));
    }
    DateTime operator-(TimeSpan d) const { return *this + (-d); }
    auto operator<=>(const DateTime&) const = default;

  private:
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    Clock::time_point _point{};
};

}  // namespace engine
