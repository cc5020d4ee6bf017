// The sealed-value decoder: any stored text under an encrypted key opens or reads as the
// default; it never gives a value it was not sealed with.
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "engine/store/EncryptedPrefs.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/PrefsKey.h"

namespace {
// A fixed key, so seeds sealed with it open and mutations explore the opened path too.
constexpr const char* KeyHex = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::Init(engine::log::Level::Off);
    return 0;
}

namespace {
// Whether the text under `key` opens: a default shows through only when it does not.
bool Opens(engine::EncryptedPrefs& prefs, std::string_view key) {
    return prefs.GetInt(key, -7) == prefs.GetInt(key, -8);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::PrefsKey key = *engine::PrefsKey::FromHex(KeyHex);
    const std::string text(fuzz::Text(data, size));
    engine::PreferenceStore store({});  // in memory
    engine::EncryptedPrefs prefs(store, key);
    store.SetString(prefs.StoredName("CurrentLevel"), text);
    store.SetString(prefs.StoredName("LevelToStart"), text);
    // A sealed value carries its name: one text never opens under two keys.
    const bool opensHere = Opens(prefs, "CurrentLevel");
    if (opensHere && Opens(prefs, "LevelToStart")) {
        fuzz::Broken("one sealed text opened under two names");
    }
    // Whatever opened survives being sealed again and read back.
    const int read = prefs.GetInt("CurrentLevel", -7);
    prefs.SetInt("CurrentLevel", read);
    if (prefs.GetInt("CurrentLevel", -8) != read) {
        fuzz::Broken("a value sealed again reads back different");
    }
    return 0;
}
