/*
 * Converts time spans from seconds and to and from text. ToString and TryParse mirror each other
 * over the whole tick range, both working on an unsigned magnitude with the sign apart; Parse
 * wraps TryParse for callers that accept zero in place of an error.
 */
#include "engine/time/TimeSpan.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

TimeSpan TimeSpan::FromSeconds(double seconds) {
    const double ticks = std::round(seconds * TicksPerSecond);
    // NaN must go first, as it fails both range tests below and would reach the cast.
    if (std::isnan(ticks)) return TimeSpan();
    // The limit lies just under the largest 64-bit value, about 9.223e18, so the cast below is
    // always in range. Infinities saturate here as well.
    if (ticks >= 9.2e18) return TimeSpan(std::numeric_limits<std::int64_t>::max());
    if (ticks <= -9.2e18) return TimeSpan(std::numeric_limits<std::int64_t>::min());
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude unsigned: the most negative span has no positive twin.
    const bool negative = _ticks < 0;
    const std::uint64_t mag =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(_ticks) : static_cast<std::uint64_t>(_ticks);
    // For example, 54,005,000,000 ticks have no whole day and give "01:30:00.5000000".
    const std::uint64_t days = mag / TicksPerDay;
    const auto hours = mag / TicksPerHour % 24;
    const auto minutes = mag / TicksPerMinute % 60;
    const auto seconds = mag / TicksPerSecond % 60;
    const auto fraction = mag % TicksPerSecond;
    std::string out;
    if (negative) out += '-';
    if (days > 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction > 0) out += fmt::format(".{:07}", fraction);
    return out;
}

namespace {

// A cursor over the text. Take moves only on a match, and Number stops at maxDigits, leaving
// surplus digits for the next check to reject.
struct Reader {
    std::string_view s;
    size_t i = 0;
    bool AtEnd() const { return i >= s.size(); }
    bool Take(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    /// Reads 1..maxDigits decimal digits; `digits` tells how many were read.
    bool Number(int maxDigits, std::uint64_t& value, int& digits) {
        value = 0;
        digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && digits < maxDigits) {
            value = value * 10 + static_cast<std::uint64_t>(s[i] - '0');
            ++i;
            ++digits;
        }
        return digits > 0;
    }
};

std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

}  // namespace

// Writes to out only on success, so a failed call leaves the caller's value alone.
bool TimeSpan::TryParse(std::string_view text, TimeSpan& out) {
    Reader r{Trim(text)};
    const bool negative = r.Take('-');
    std::uint64_t first = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0, days = 0;
    int digits = 0;
    // The first number is either the days (followed by a full stop) or the hours.
    if (!r.Number(8, first, digits)) return false;
    if (r.Take('.')) {
        days = first;
        if (!r.Number(2, hours, digits)) return false;
    } else {
        // Up to eight digits were allowed in case this was a day count; as hours, two is the
        // limit.
        if (digits > 2) return false;
        hours = first;
    }
    if (!r.Take(':') || !r.Number(2, minutes, digits)) return false;
    if (!r.Take(':') || !r.Number(2, seconds, digits)) return false;
    if (r.Take('.')) {
        if (!r.Number(7, fraction, digits)) return false;
        // Scales the fraction to ticks: ".25" reads as 25 with two digits and becomes 2,500,000.
        for (int k = digits; k < 7; ++k) fraction *= 10;
    }
    if (!r.AtEnd() || hours > 23 || minutes > 59 || seconds > 59) return false;
    constexpr std::uint64_t kMaxDays = std::numeric_limits<std::int64_t>::max() / TicksPerDay + 1;
    // Checked before multiplying, because eight digits of days could overflow even the unsigned
    // sum.
    if (days > kMaxDays) return false;
    const std::uint64_t mag = days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                              seconds * TicksPerSecond + fraction;
    // The most negative span has one tick more than the most positive one.
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (mag > kMax + (negative ? 1 : 0)) return false;
    if (negative) {
        // This magnitude does not fit a positive signed value, so it cannot be made by negation.
        out = mag == kMax + 1 ? TimeSpan(std::numeric_limits<std::int64_t>::min())
                              : TimeSpan(-static_cast<std::int64_t>(mag));
    } else {
        out = TimeSpan(static_cast<std::int64_t>(mag));
    }
    return true;
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan span;
    // Tested after trimming, so text of blanks alone gives zero without a warning.
    if (Trim(text).empty()) return span;
    if (!TryParse(text, span)) {
        log::Warn("TimeSpan: '{}' is not a time span; reading it as zero", text);
        return TimeSpan();
    }
    return span;
}

}  // namespace engine
