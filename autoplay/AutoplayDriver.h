#pragma once
// The autoplay bot: plays the game from the menu through the chosen levels with nothing but
// fingers on the touch screen, and writes what happens as a timeline. Call BeforeStep once per
// frame, before the world steps; the bot reads what the last frame left on screen and puts its
// fingers down for the next one. Deterministic for a seed and a fixed frame delta.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/AutoplayLog.h"
#include "autoplay/LevelPilot.h"
#include "autoplay/MenuPilot.h"
#include "autoplay/TouchFingers.h"

namespace engine {
class World;
}
class Character;

namespace autoplay {

struct AutoplayOptions {
    /// The levels to play, 0-based, in order; empty: the menu's first unlocked level that has no
    /// best time yet (else the first).
    std::vector<int> levels;
    /// Every level of the level selection, in order (overrides `levels`).
    bool allLevels = false;
    /// Seconds of play (stepped frames, pauses and panels included) allowed for each level.
    double timeoutGameSeconds = 1200;
    /// Switches the menu's ghost mode on (true) or off (false) before the first level; unset
    /// leaves it as stored.
    std::optional<bool> ghostMode;
    /// Seeds the bot's own choices (detours, the sides it tries).
    std::uint64_t seed = 1;
};

enum class AutoplayResult { Running, Completed, Died, TimedOut, Failed };

/// One level the bot finished (or died in).
struct LevelRecord {
    int level = -1;           ///< 0-based
    double gameSeconds = 0;   ///< bot's seconds from the loading panel's tap to the end panel
    double wallSeconds = 0;   ///< real time spent on it
    std::string timeText;     ///< the end panel's time
    std::string secretsText;  ///< the end panel's found/total
    bool record = false;      ///< the end panel's record mark showed
    bool completed = false;
};

class AutoplayDriver {
  public:
    AutoplayDriver(engine::World& world, AutoplayOptions options, AutoplayLog& log);
    ~AutoplayDriver();

    /// One frame: `dt` is the delta the world is about to step (seconds).
    void BeforeStep(float dt);

    AutoplayResult result() const { return _result; }
    /// 0 when every level asked for was completed, else 1.
    int ExitCode() const { return _result == AutoplayResult::Completed ? 0 : 1; }
    const std::vector<LevelRecord>& records() const { return _records; }
    /// Seconds the bot has played (stepped frames).
    double seconds() const { return _seconds; }
    /// Writes the closing line to the log (once play has ended).
    void WriteSummary();

  private:
    enum class Phase { Menu, Loading, Level, EndPanel, Done };

    void TickMenu();
    void TickLoading();
    void TickLevel(float dt);
    void TickEndPanel();
    void Finish(AutoplayResult result, const std::string& why);
    /// The next level to start from the menu, or -1 for the menu's default; -2 when all is done.
    int NextWanted() const;
    bool AllDone() const;
    bool Wanted(int level) const;

    engine::World& _world;
    AutoplayOptions _options;
    AutoplayLog& _log;
    TouchFingers _fingers;
    MenuPilot _menu;
    LevelPilot _pilot;

    Phase _phase = Phase::Menu;
    AutoplayResult _result = AutoplayResult::Running;
    double _seconds = 0;
    double _levelStartedAt = 0;  ///< bot seconds when the current level was asked for
    double _playStartedAt = 0;   ///< bot seconds of the loading panel's tap
    double _panelShownAt = 0;
    std::chrono::steady_clock::time_point _wallStart;
    int _current = -1;
    std::vector<int> _done;
    engine::Ref<Character> _character;
    engine::Ref<Character> _endSeenFor;  ///< the player whose end panel has been recorded
    std::vector<LevelRecord> _records;
    std::string _why;
    bool _summaryWritten = false;
};

}  // namespace autoplay
