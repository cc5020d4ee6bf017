#pragma once
// Encrypting wrapper for integers over the preference store. The stored name is a keyed hash
// of the key; the value is sealed (secretbox, random nonce) together with that name, so a value
// copied under another name does not open either. Both are stored as text. A value that fails
// to open reads as the caller's default, with a warning (once per key).

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/PrefsKey.h"

namespace engine {

class PreferenceStore;

class EncryptedPrefs {
  public:
    /// `store` must outlive the wrapper.
    EncryptedPrefs(PreferenceStore& store, const PrefsKey& key);
    ~EncryptedPrefs();
    EncryptedPrefs(const EncryptedPrefs&) = delete;
    EncryptedPrefs& operator=(const EncryptedPrefs&) = delete;

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    /// The name the store holds for `key` (64 hex digits).
    std::string StoredName(std::string_view key) const;

    /// How many entries of `store` look like sealed values (of any key).
    static int CountSealed(const PreferenceStore& store);

  private:
    static constexpr size_t HashSize = 32;
    std::array<unsigned char, HashSize> NameHash(std::string_view key) const;
    /// Null when the value under `name` opened into `out`, else why not.
    const char* Open(std::string_view key, const std::string& name, int& out) const;

    /// The stored name of `key`, computed once.
    const std::string& CachedName(std::string_view key);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Opened {
        std::string name;    // stored name
        std::string sealed;  // the text last opened, empty when none
        int value;
    };

    PreferenceStore& _store;
    std::unordered_map<std::string, Opened, Hash, std::equal_to<>> _opened;  // by plain key
    std::array<unsigned char, 32> _nameKey{}, _boxKey{};
    std::set<std::string, std::less<>> _warned;
};

}  // namespace engine
