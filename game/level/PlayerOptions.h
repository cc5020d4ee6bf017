#pragma once
// The player's switches for resuming a killed game, the death debrief and the felt heartbeat.
// Plain integers in the preference store (1 on, 0 off), on unless the player turned them off.

class PlayerOptions {
  public:
    static constexpr const char* ResumeKey = "Resume";
    static constexpr const char* DebriefKey = "Debrief";
    static constexpr const char* HapticsKey = "Haptics";

    static bool IsResumeOn();
    static bool IsDebriefOn();
    static bool IsHapticsOn();
    /// Each stores its switch and writes the store at once.
    static void SetResume(bool on);
    static void SetDebrief(bool on);
    static void SetHaptics(bool on);
};
