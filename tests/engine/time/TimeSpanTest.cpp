/*
 * Checks the time span type: its text form, its parts and totals, and its arithmetic with
 * DateTime. Spans count ticks of a ten-millionth of a second, so most results are compared
 * exactly. Text is tested both ways, from span to string and back, and bad text must read as zero
 * with one warning.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

using engine::DateTime;
using engine::TimeSpan;

namespace {

struct TextCase {
    TimeSpan span;
    const char* text;
};

TEST(TimeSpan, TextFormShowsDaysAndFractionOnlyWhenPresent) {
    // The fifth part is in ticks, so 5'000'000 is half a second. The smallest value is one tick
    // further from zero than the largest, so its text cannot be made by simply negating it.
    const TextCase cases[] = {
        {TimeSpan::FromParts(0, 0, 3, 25, 5'000'000), "00:03:25.5000000"},
        {TimeSpan::FromHours(2), "02:00:00"},
        {TimeSpan(), "00:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {-TimeSpan::FromParts(1, 2, 3, 4), "-1.02:03:04"},
        {-TimeSpan::FromSeconds(0.25), "-00:00:00.2500000"},
        {TimeSpan::FromParts(10, 23, 59, 59, 9'999'999), "10.23:59:59.9999999"},
        {TimeSpan(std::numeric_limits<std::int64_t>::min()), "-10675199.02:48:05.4775808"},
        {TimeSpan(std::numeric_limits<std::int64_t>::max()), "10675199.02:48:05.4775807"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.span.ToString(), c.text);
        TimeSpan back;
        ASSERT_TRUE(TimeSpan::TryParse(c.text, back)) << c.text;
        EXPECT_EQ(back, c.span) << c.text;
    }
}

TEST(TimeSpan, PartsCarryTheSignAndTotalsAreExact) {
    const TimeSpan t = TimeSpan::FromParts(1, 2, 3, 4, 5'000'000);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 86400 + 7200 + 180 + 4.5);
    EXPECT_EQ((-t).Hours(), -2);
    // 205.5 s times 10'000'000 ticks is 2'055'000'000, more than a signed 32-bit number holds.
    EXPECT_EQ(TimeSpan::FromSeconds(205.5).ticks(), 2'055'000'000);
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(1.0000001));
    // Seconds beyond the range stop at the largest span instead of overflowing.
    EXPECT_EQ(TimeSpan::FromSeconds(1e300).ticks(), std::numeric_limits<std::int64_t>::max());
}

TEST(TimeSpan, ParserIsLenientOnFieldWidthsOnly) {
    EXPECT_EQ(TimeSpan::Parse("0:3:25.5"), TimeSpan::FromSeconds(205.5));
    EXPECT_EQ(TimeSpan::Parse("  01:00:00 "), TimeSpan::FromHours(1));
    EXPECT_EQ(TimeSpan::Parse("3.00:00:00"), TimeSpan::FromParts(3, 0, 0, 0));
}

TEST(TimeSpan, JunkReadsAsZeroWithAWarningAndEmptyQuietly) {
    engine::log::CaptureSink sink;
    // Most entries break one rule each: 60 minutes, 24 hours, eight decimals, or more days than
    // the 10675199 a span can hold.
    for (const char* junk : {"abc", "1:2", "00:60:00", "24:00:00", "00:00:00.12345678", "--00:00:01",
                             "00:00:01x", "1.2.03:04:05", "99999999.00:00:00", "-"}) {
        sink.Clear();
        EXPECT_EQ(TimeSpan::Parse(junk), TimeSpan()) << junk;
        EXPECT_EQ(sink.Count("not a time span"), 1) << junk;
    }
    sink.Clear();
    EXPECT_EQ(TimeSpan::Parse(""), TimeSpan());
    EXPECT_TRUE(sink.lines().empty());
}

TEST(TimeSpan, WallClockDifferencesAreSpans) {
    const DateTime start = DateTime::SystemNow();
    // Both times come from a single clock reading, so the differences are exact.
    const DateTime end = start + TimeSpan::FromSeconds(205.5);
    EXPECT_EQ(end - start, TimeSpan::FromSeconds(205.5));
    EXPECT_EQ(start - end, -TimeSpan::FromSeconds(205.5));
    EXPECT_LT(start, end);
    EXPECT_EQ(end - TimeSpan::FromSeconds(205.5), start);
}

}  // namespace
