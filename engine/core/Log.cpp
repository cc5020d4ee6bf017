/*
 * Sends a message first to the live capture sinks and then to one process-wide logger, created on
 * first use. Sinks register their own address when constructed and remove it when destroyed. The
 * level filter sits in the logger alone, so a sink also receives the lines that the output drops.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::log {

namespace {
// A function-local static is built on first use, so a sink constructed during static
// initialization elsewhere still finds the list.
std::vector<CaptureSink*>& Captures() {
    static std::vector<CaptureSink*> sinks;
    return sinks;
}
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger;
    return logger;
}
spdlog::level::level_enum ToSpd(Level l) {
    switch (l) {
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Info:
            return spdlog::level::info;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Error:
            return spdlog::level::err;
        case Level::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}
}  // namespace

void Init(Level level) {
    // A repeated call keeps the logger and changes just its level; spdlog throws when a name is
    // registered twice.
    if (!Logger()) {
        Logger() = spdlog::stderr_color_mt("stillhouse");
        Logger()->set_pattern("[%L] %v");
    }
    SetLevel(level);
}

void SetLevel(Level level) {
    if (!Logger()) {
        // Init calls back into this function once the logger exists, so the recursion ends there.
        Init(level);
    }
    Logger()->set_level(ToSpd(level));
}

bool ParseLevel(std::string_view t, Level& out) {
    static constexpr std::pair<std::string_view, Level> names[] = {
        {"debug", Level::Debug},  {"info", Level::Info},   {"warn", Level::Warn},
        {"warning", Level::Warn}, {"error", Level::Error}, {"off", Level::Off}};
    for (auto& [n, l] : names) {
        if (n == t) {
            out = l;
            return true;
        }
    }
    return false;
}

void Write(Level level, std::string_view message) {
    for (CaptureSink* s : Captures()) {
        s->_lines.push_back({level, std::string(message)});
    }
    if (!Logger()) {
        Init(Level::Info);
    }
    // Passed as an argument and not as the format string, so braces in the message print as they
    // are.
    Logger()->log(ToSpd(level), "{}", message);
}

CaptureSink::CaptureSink() {
    Captures().push_back(this);
}
CaptureSink::~CaptureSink() {
    std::erase(Captures(), this);
}

bool CaptureSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int CaptureSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(
        _lines.begin(), _lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace engine::log
