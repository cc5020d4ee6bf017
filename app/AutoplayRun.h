#pragma once
// Glue between the command line and the autoplay bot, shared by the headless and window runs.

#include <string>

#include "app/HeadlessRunner.h"
#include "autoplay/AutoplayDriver.h"

namespace app {

/// The bot's options from the run's: --levels, else --level, else the menu's default level.
/// False with `error` on a bad --levels.
inline bool AutoplayOptionsFor(const RunOptions& run, autoplay::AutoplayOptions& options,
                               std::string& error) {
    options.seed = run.seed;
    options.timeoutGameSeconds = run.timeoutGameSeconds;
    // Either way: a ghost mode left on in the store by an earlier run must not pass for a win
    // against the monster.
    options.ghostMode = run.ghost;
    if (!run.levels.empty()) {
        return autoplay::ParseLevels(run.levels, options, error);
    }
    if (run.level >= 0) options.levels = {run.level};
    return true;
}

}  // namespace app
