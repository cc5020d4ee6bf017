#pragma once
// The stored progress: every key the game keeps and the accessors most readers go through.
// Integers go through the encrypting wrapper; best times are plain time-span texts.

#include <string>

#include "engine/time/TimeSpan.h"

class PlayerData {
  public:
    static constexpr const char* CurrentLevelKey = "CurrentLevel";
    static constexpr const char* LevelToStartKey = "LevelToStart";
    static constexpr const char* LevelTimeKey = "LevelTime";
    static constexpr const char* TutorialCompletedKey = "tutorial_completed";
    static constexpr const char* GhostModeKey = "GhostMode";
    static constexpr const char* GdprKey = "gdpr";

    /// "LevelTime" followed by the zero-based index, e.g. "LevelTime0".
    static std::string LevelTimeKeyFor(int index);

    static int GetCurrentLevel();
    static int GetLevelToStart();
    /// Stores the level the next load of the game scene starts, and writes the store at once.
    static void SetLevelToStart(int index);
    /// Zero when absent; a text that does not parse also reads as zero (with a warning).
    static engine::TimeSpan GetTimeForLevel(int index);
    /// Stores a best time and writes the store at once (a phone may kill the app any moment).
    static void SetTimeForLevel(int index, engine::TimeSpan time);
    /// Set, or the first level has a best time.
    static bool IsTutorialCompleted();
    static bool IsGhostMode();
    /// Stores the switch and writes the store at once.
    static void SetGhostMode(bool value);
};
