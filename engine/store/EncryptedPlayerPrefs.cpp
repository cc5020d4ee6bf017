/*
 * Passes each call on to the encrypting wrapper held by the Preferences of the world running the
 * frame. The wrapper is looked up anew on every call and may be null, which each method checks.
 */
#include "engine/store/EncryptedPlayerPrefs.h"

#include "engine/core/World.h"
#include "engine/store/Preferences.h"

namespace engine {

namespace {
EncryptedPrefs* Wrapper() {
    return World::Current().Get<Preferences>().encrypted();
}
}  // namespace

int EncryptedPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    EncryptedPrefs* e = Wrapper();
    return e ? e->GetInt(key, defaultValue) : defaultValue;
}
void EncryptedPlayerPrefs::SetInt(std::string_view key, int value) {
    if (EncryptedPrefs* e = Wrapper()) {
        e->SetInt(key, value);
    }
}
bool EncryptedPlayerPrefs::HasKey(std::string_view key) {
    EncryptedPrefs* e = Wrapper();
    // Without a wrapper no key counts as present.
    return e && e->HasKey(key);
}
void EncryptedPlayerPrefs::DeleteKey(std::string_view key) {
    if (EncryptedPrefs* e = Wrapper()) {
        e->DeleteKey(key);
    }
}

}  // namespace engine
