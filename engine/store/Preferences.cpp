#include "engine/store/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"
#include "engine/store/PrefsKey.h"

namespace engine {

Preferences::Preferences(World& world)
    : _dir(DataDirectory::For(world)), _store(std::make_unique<PreferenceStore>(_dir)) {
    if (!_dir.empty()) {
        SafeFile::SweepTemporaries(PrefsKey::File(_dir));
    }
    if (_dir.empty()) {
        log::Warn("preferences: no data directory (set --data-dir or HOME); nothing will be saved");
    }
    // Systems live as long as their world, so the hook never outlives this.
    world.sceneManager().OnSceneLoaded([this](Scene&, LoadSceneMode) { Save(); });
}

Preferences::~Preferences() {
    _encrypted.reset();
    Save();
}

EncryptedPrefs* Preferences::encrypted() {
    if (_encrypted || _keyFailed) {
        return _encrypted.get();
    }
    std::string error, warning;
    bool made = false;
    auto key = PrefsKey::Load(_dir, error, warning, &made);
    if (!warning.empty()) {
        log::Warn("preferences: {}", warning);
    }
    // Values sealed with a key that is gone stay as they are under names the new key never
    // makes, so putting the old key file back brings them back.
    if (made) {
        if (const int lost = EncryptedPrefs::CountSealed(*_store); lost > 0) {
            log::Warn(
                "preferences: {} is missing, and {} stored value{} sealed with it cannot be opened: "
                "they read as defaults and stay untouched in {} (put the key file back to restore "
                "them); new values are sealed with a new key",
                PrefsKey::File(_dir).string(), lost, lost == 1 ? "" : "s", _store->file().string());
        }
    }
    if (!key) {
        log::Warn("preferences: encrypted values unavailable: {}; they read as defaults and are not stored",
                  error);
        _keyFailed = true;
        return nullptr;
    }
    _encrypted = std::make_unique<EncryptedPrefs>(*_store, *key);
    return _encrypted.get();
}

}  // namespace engine
