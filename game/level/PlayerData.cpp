/*
 * Turns the progress keys into typed reads and saved writes. Reads fall back to 0 or an empty
 * text, so a fresh store means level 0, no times and ghost mode off; each setter changes its value
 * and then saves.
 */
#include "game/level/PlayerData.h"

#include "engine/store/EncryptedPlayerPrefs.h"
#include "engine/store/PlayerPrefs.h"

std::string PlayerData::LevelTimeKeyFor(int index) {
    return LevelTimeKey + std::to_string(index);
}

int PlayerData::GetCurrentLevel() {
    return engine::EncryptedPlayerPrefs::GetInt(CurrentLevelKey, 0);
}
int PlayerData::GetLevelToStart() {
    return engine::EncryptedPlayerPrefs::GetInt(LevelToStartKey, 0);
}
void PlayerData::SetLevelToStart(int index) {
    engine::EncryptedPlayerPrefs::SetInt(LevelToStartKey, index);
    engine::PlayerPrefs::Save();
}

engine::TimeSpan PlayerData::GetTimeForLevel(int index) {
    return engine::TimeSpan::Parse(engine::PlayerPrefs::GetString(LevelTimeKeyFor(index), ""));
}

void PlayerData::SetTimeForLevel(int index, engine::TimeSpan time) {
    // Another game on the same data folder may have saved a better time meanwhile: the save
    // keeps the better of the two (under a second counts as no record).
    engine::PlayerPrefs::KeepBetter(LevelTimeKey, [](const std::string& a, const std::string& b) {
        // A text that does not parse counts as 0 s, so it loses to a real record.
        const auto seconds = [](const std::string& text) {
            engine::TimeSpan t;
            return engine::TimeSpan::TryParse(text, t) ? t.TotalSeconds() : 0.0;
        };
        const double ta = seconds(a), tb = seconds(b);
        // True when a is better: it must be a record of at least 1 s, and b must be none or
        // slower. 75 s beats 90 s, 0.4 s does not, and equal times give false.
        return ta >= 1 && (tb < 1 || ta < tb);
    });
    engine::PlayerPrefs::SetString(LevelTimeKeyFor(index), time.ToString());
    engine::PlayerPrefs::Save();
}

bool PlayerData::IsTutorialCompleted() {
    return engine::EncryptedPlayerPrefs::GetInt(TutorialCompletedKey, 0) > 0 ||
           GetTimeForLevel(0).TotalSeconds() > 0;
}

bool PlayerData::IsGhostMode() {
    return engine::EncryptedPlayerPrefs::GetInt(GhostModeKey, 0) > 0;
}
void PlayerData::SetGhostMode(bool value) {
    engine::EncryptedPlayerPrefs::SetInt(GhostModeKey, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}
