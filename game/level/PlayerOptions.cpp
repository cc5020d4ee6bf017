/*
 * Keeps three on/off switches as integers, with one shared rule for reading and one for writing.
 */
#include "game/level/PlayerOptions.h"

#include "engine/store/PlayerPrefs.h"

namespace {

// The default of 1 makes a key that was never written read as on; 0 and negative numbers read as
// off.
bool IsOn(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 1) > 0;
}

void Store(const char* key, bool on) {
    engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
    engine::PlayerPrefs::Save();
}

}  // namespace

bool PlayerOptions::IsResumeOn() {
    return IsOn(ResumeKey);
}
bool PlayerOptions::IsDebriefOn() {
    return IsOn(DebriefKey);
}
bool PlayerOptions::IsHapticsOn() {
    return IsOn(HapticsKey);
}
void PlayerOptions::SetResume(bool on) {
    Store(ResumeKey, on);
}
void PlayerOptions::SetDebrief(bool on) {
    Store(DebriefKey, on);
}
void PlayerOptions::SetHaptics(bool on) {
    Store(HapticsKey, on);
}
