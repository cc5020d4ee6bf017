/*
 * Clamps a negative span to zero, then zero-pads both parts to two digits.
 */
#include "game/level/TimeFormat.h"

#include <fmt/format.h>

std::string FormatMinutesSeconds(engine::TimeSpan time) {
    if (time.ticks() < 0) {
        time = engine::TimeSpan::Zero();
    }
    return fmt::format("{:02}:{:02}", time.Minutes(), time.Seconds());
}
