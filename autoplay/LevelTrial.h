#pragma once
// One level played once by the bot, as a difficulty measurement: a fresh store in which the
// level is unlocked, the menu, the monster awake, a fixed step of 1/60 s. Deterministic for
// a seed.

#include <cstdint>
#include <string>

#include "autoplay/AutoplayDriver.h"

namespace autoplay {

struct TrialResult {
    AutoplayResult result = AutoplayResult::Failed;
    double gameSeconds = 0;  ///< from the loading panel's tap to the end (or the death)
    int hides = 0;           ///< times the bot got into a bed or cupboard
    std::string ending;      ///< the timeline's last line
};

/// Plays level `index` (0-based) with `seed`, keeping the store in `dataDir` (empty, fresh).
/// `timeout`: game seconds allowed, menu included.
TrialResult PlayLevelOnce(const std::string& contentDir, const std::string& dataDir, int index,
                          std::uint64_t seed, double timeout = 1200);

}  // namespace autoplay
