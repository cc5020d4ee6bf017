/*
 * Timed events and the summary both go through Write, which stores each line and prints it if a
 * stream exists.
 */
#include "autoplay/AutoplayLog.h"

#include <fmt/format.h>

namespace autoplay {

void AutoplayLog::Event(double seconds, std::string_view text) {
    Write(fmt::format("[{:8.2f}] {}", seconds, text));
}

void AutoplayLog::Summary(std::string_view text) {
    Write(std::string(text));
}

void AutoplayLog::Write(std::string line) {
    if (_out) {
        std::fprintf(_out, "%s\n", line.c_str());
        // Without this, buffered lines could be lost if the process aborts.
        std::fflush(_out);
    }
    _lines.push_back(std::move(line));
}

}  // namespace autoplay
