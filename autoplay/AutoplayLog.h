#pragma once
// The bot's timeline: one line per thing a watcher would note (a goal shown, an item picked,
// a hide, a death...), stamped with the game seconds the bot has played, then a summary.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

class AutoplayLog {
  public:
    /// Lines go to `out` (e.g. stdout) as they happen, and are kept for the caller.
    explicit AutoplayLog(std::FILE* out = nullptr) : _out(out) {}

    /// One event at `seconds` (seconds the bot has played, stepped frames, not wall time).
    void Event(double seconds, std::string_view text);
    /// The closing line; printed without a time stamp.
    void Summary(std::string_view text);

    /// Every line written so far, as printed.
    const std::vector<std::string>& lines() const { return _lines; }

  private:
    void Write(std::string line);

    std::FILE* _out;
    std::vector<std::string> _lines;
};

}  // namespace autoplay
