#pragma once
// The preference store: integer, float and string values by key, kept as one JSON document
// (prefs.json) in the data directory. Changes stay in memory until Save, which replaces the
// file atomically. A damaged document is moved aside: the store keeps every entry that was
// well formed (none when the document does not parse) and names the others.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/PrefsDocument.h"

namespace engine {

class PreferenceStore {
  public:
    /// Loads `<dir>/prefs.json` when it exists, first removing temporary files that writers
    /// killed mid-save left behind. An empty `dir` keeps values in memory only.
    explicit PreferenceStore(std::filesystem::path dir);

    /// The stored value when the key holds one of that type, else `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// The stored string without a copy; null when absent or not a string. Valid until the key changes.
    const std::string* FindString(std::string_view key) const;

    /// A key holds one value: setting it replaces whatever type it held.
    void SetInt(std::string_view key, int value);
    /// Non-finite values have no JSON form: refused with a warning, the old value stays.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Writes the document when something changed; false (with a warning) when it cannot.
    bool Save();
    bool dirty() const { return _dirty; }
    /// False when a file that could not be read or moved aside must not be replaced.
    bool writable() const { return _writable; }
    const std::filesystem::path& file() const { return _file; }

    /// Every key, in order (diagnostics, the encrypting wrapper's tests).
    template <class F>
    void ForEachKey(F&& visit) const {
        for (const auto& [key, value] : _values) {
            visit(key);
        }
    }

  private:
    using Value = PrefsDocument::Value;
    void Load();
    void Put(std::string_view key, Value value);

    std::filesystem::path _dir, _file;
    PrefsDocument::Values _values;
    bool _dirty = false;
    bool _writable = true;
};

}  // namespace engine
