#pragma once
// The preference store: integer, float and string values by key, kept as one JSON document
// (prefs.json) in the data directory. Changes stay in memory until Save, which replaces the
// file atomically. A damaged document is moved aside: the store keeps every entry that was
// well formed (read entry by entry, so a file cut short keeps what came before the cut) and
// names the others. Two games may share one folder: a save merges with what the other wrote
// since (the keys this one changed win, or the better of two for keys with a rule).

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

    /// For string keys starting with `prefix` changed here and by another game: the value
    /// kept is `better(a, b) ? a : b` (a best time must not lose to a later but slower one).
    void KeepBetter(std::string_view prefix,
                    std::function<bool(const std::string&, const std::string&)> better);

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
    struct Stamp {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long long mtime = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Rule {
        std::string prefix;
        std::function<bool(const std::string&, const std::string&)> better;
    };
    void Load();
    void Put(std::string_view key, Value value);
    Stamp StampNow() const;
    PrefsDocument::Values Merged(const PrefsDocument::Values& disk) const;
    bool Refuse(const std::string& cause, const std::string& message);

    std::filesystem::path _dir, _file;
    PrefsDocument::Values _values;
    std::map<std::string, bool, std::less<>> _changed;  // since the last load or save: set, or deleted
    std::vector<Rule> _rules;
    Stamp _stamp;              // of the file as this store last read or wrote it
    std::string _lastRefusal;  // a failing save is warned once per cause
    bool _dirty = false;
    bool _writable = true;
};

}  // namespace engine
