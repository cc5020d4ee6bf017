#include "engine/store/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/DataDirectory.h"

namespace engine {

Preferences::Preferences(World& world)
    : _dir(DataDirectory::For(world)), _store(std::make_unique<PreferenceStore>(_dir)) {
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
    auto key = PrefsKey::Load(_dir, error, warning);
    if (!warning.empty()) {
        log::Warn("preferences: {}", warning);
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
