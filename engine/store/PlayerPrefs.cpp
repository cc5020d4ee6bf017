/*
 * Forwards each static call to the preference objects of the current world and keeps no state of
 * its own. Values, deletions and merge rules go to the PreferenceStore, while Save goes through
 * the Preferences object that owns access to it.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/World.h"
#include "engine/store/Preferences.h"

namespace engine {

namespace {
// Looked up anew at every call rather than cached, so a call after the current world changes
// reaches the new world's preferences.
Preferences& Prefs() {
    return World::Current().Get<Preferences>();
}
PreferenceStore& Store() {
    return Prefs().store();
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
// Setters above don't call this; changes reach the disk through a save.
bool PlayerPrefs::Save() {
    return Prefs().Save();
}

void PlayerPrefs::KeepBetter(std::string_view prefix,
                             std::function<bool(const std::string&, const std::string&)> better) {
    Store().KeepBetter(prefix, std::move(better));
}

}  // namespace engine
