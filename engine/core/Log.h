#pragma once
// The engine log over spdlog: information and warning levels, UTF-8 text as given.
// Tests read what was logged through a CaptureSink.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Debug, Info, Warn, Error, Off };

/// Sets up the process log (stderr); safe to call more than once.
void Init(Level level = Level::Info);
void SetLevel(Level level);
/// Parses "debug", "info", "warn", "error", "off"; false for anything else.
bool ParseLevel(std::string_view text, Level& out);

void Write(Level level, std::string_view message);
inline void Info(std::string_view message) {
    Write(Level::Info, message);
}
inline void Warn(std::string_view message) {
    Write(Level::Warn, message);
}
inline void Error(std::string_view message) {
    Write(Level::Error, message);
}
inline void Debug(std::string_view message) {
    Write(Level::Debug, message);
}

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

struct Line {
    Level level;
    std::string text;
};

/// Collects every line logged while it lives (any level, whatever the output level is).
class CaptureSink {
  public:
    CaptureSink();
    ~CaptureSink();
    CaptureSink(const CaptureSink&) = delete;
    CaptureSink& operator=(const CaptureSink&) = delete;

    const std::vector<Line>& lines() const { return _lines; }
    bool Contains(std::string_view text) const;  ///< some line contains `text`
    int Count(std::string_view text) const;      ///< lines that contain `text`
    void Clear() { _lines.clear(); }

  private:
    friend void Write(Level, std::string_view);
    std::vector<Line> _lines;
};

}  // namespace engine::log
