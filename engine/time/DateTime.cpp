/*
 * Splits a point in time into calendar fields of the local time zone and formats them as text.
 */
#include "engine/time/DateTime.h"

#include <ctime>

#include <fmt/format.h>

namespace engine {

DateTime::Local DateTime::ToLocal() const {
    const std::time_t t = Clock::to_time_t(_point);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string DateTime::ToString() const {
    const Local l = ToLocal();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", l.year, l.month, l.day, l.hour, l.minute,
                       l.second);
}

}  // namespace engine
