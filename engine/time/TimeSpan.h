#pragma once
// A signed length of time in ticks of 100 ns, with the text form best times are stored in:
// [-][d.]hh:mm:ss[.fffffff] (days only when there are days, fraction only when there is one).

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
  public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    /// Days, hours, minutes and seconds added together (any may be negative or out of range).
    static constexpr TimeSpan FromParts(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                                        std::int64_t seconds, std::int64_t ticks = 0) {
        return TimeSpan(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                        seconds * TicksPerSecond + ticks);
    }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// Rounded to the nearest tick; saturates outside the representable range.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes) { return FromSeconds(minutes * 60.0); }
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    static constexpr TimeSpan Zero() { return TimeSpan(); }

    constexpr std::int64_t ticks() const { return _ticks; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(_ticks) / (TicksPerSecond / 1000); }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }

    // Parts carry the sign of the whole span, as in -1.02:03:04 = -1 d, -2 h, -3 min, -4 s.
    constexpr std::int64_t Days() const { return _ticks / TicksPerDay; }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / (TicksPerSecond / 1000) % 1000); }
    /// Ticks below one second.
    constexpr int FractionTicks() const { return static_cast<int>(_ticks % TicksPerSecond); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    TimeSpan& operator+=(TimeSpan o) {
        _ticks += o._ticks;
        return *this;
    }
    TimeSpan& operator-=(TimeSpan o) {
        _ticks -= o._ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// [-][d.]hh:mm:ss[.fffffff]
    std::string ToString() const;
    /// Reads the text form (1-2 digit fields, 1-7 fraction digits, spaces around allowed).
    static bool TryParse(std::string_view text, TimeSpan& out);
    /// As TryParse; empty text is zero, other text that does not parse is zero with a warning.
    static TimeSpan Parse(std::string_view text);

  private:
    std::int64_t _ticks = 0;
};

}  // namespace engine
