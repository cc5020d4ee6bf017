#pragma once
// The minutes-and-seconds form the panels and slots show a level time in ("03:07"): hours are
// not shown, as the level times are short.

#include <string>

#include "engine/time/TimeSpan.h"

/// "mm:ss" from the minutes (0-59) and seconds (0-59) parts; a negative span reads 00:00.
std::string FormatMinutesSeconds(engine::TimeSpan time);
