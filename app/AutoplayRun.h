#pragma once
// Glue between the command line and the autoplay bot, shared by the headless and window runs.

#include <string>

#include "app/HeadlessRunner.h"
#include "autoplay/AutoplayDriver.h"

namespace app {

/// The bot's options from the run's: --levels, else --level, else the menu's default level
/// (both checked on the command line already).
inline autoplay::AutoplayOptions AutoplayOptionsFor(const RunOptions& run) {
    autoplay::AutoplayOptions options;
    options.seed = run.seed;
    options.timeoutGameSeconds = run.timeoutGameSeconds;
    // Either way: a ghost mode left on in the store by an earlier run must not pass for a win
    // against the monster.
    options.ghostMode = run.ghost;
    options.allLevels = run.allLevels;
    options.levels = run.levels;
    if (options.levels.empty() && run.level >= 0) options.levels = {run.level};
    return options;
}

}  // namespace app
