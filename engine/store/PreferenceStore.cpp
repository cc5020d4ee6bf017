/*
 * Reads the preference map from disk once, at construction, answers lookups from memory and writes
 * the whole map back on Save. The setters end in Put, which marks the store dirty only on a real
 * change, as the deletes do. Two flags steer Save: `_dirty` lets it skip the disk, and
 * `_writable`, set from the result of the load, keeps it from replacing a file that must stay.
 */
#include "engine/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// JSON holds UTF-8 only; one bad string would make every later save fail.
bool IsUtf8(std::string_view s) {
    // dump() throws on invalid UTF-8 under its default error handler, so a trial dump serves as
    // the test.
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path dir) : _dir(std::move(dir)) {
    if (!_dir.empty()) {
        _file = _dir / "prefs.json";
    }
    Load();
}

void PreferenceStore::Load() {
    if (_file.empty()) {
        return;
    }
    SafeFile::SweepTemporaries(_file);
    // Becomes true only when the parser reports problems. If no entry was kept either, the store
    // is not dirty and Save writes nothing until a value changes.
    bool damaged = false;
    _writable =
        SafeFile::ReadState(_file, "preferences", "starting from defaults", [&](const std::string& text) {
            PrefsDocument::Values values;
            std::string problems = PrefsDocument::Parse(text, values);
            _values = std::move(values);
            damaged = !problems.empty();
            return problems;
        });
    // The damaged file went aside: what was read from it must reach the disk again.
    _dirty = damaged && !_values.empty();
}

void PreferenceStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        // Only a key about to be added is tested; replacing the value of a present key skips the
        // cost.
        if (!IsUtf8(key)) {
            log::Warn("preferences: a key that is not UTF-8 text is not stored");
            return;
        }
        _values.emplace(std::string(key), std::move(value));
    } else {
        // The comparison covers the type too: setting the integer 1 over the float 1.0 is a change
        // and replaces it.
        if (it->second == value) {
            return;
        }
        it->second = std::move(value);
    }
    _dirty = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    // Types are not converted: a key that holds the float 2.5 gives the default here.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

const std::string* PreferenceStore::FindString(std::string_view key) const {
    auto it = _values.find(key);
    // get_if gives null for another type, so a number looks like a missing key here; HasKey tells
    // the two apart.
    return it == _values.end() ? nullptr : std::get_if<std::string>(&it->second);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* v = FindString(key);
    return v ? *v : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log::Warn("preferences: \"{}\" not set: {} cannot be stored", key, value);
        return;
    }
    Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsUtf8(value)) {
        log::Warn("preferences: \"{}\" not set: the value is not UTF-8 text", key);
        return;
    }
    Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting an absent key changes nothing, so it must not cause a disk write.
    if (it == _values.end()) {
        return;
    }
    _values.erase(it);
    _dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) {
        return;
    }
    _values.clear();
    _dirty = true;
}

bool PreferenceStore::Save() {
    // Comes before the writable test, so a store without changes reports success even when its
    // file must not be replaced.
    if (!_dirty) {
        return true;
    }
    if (!_writable) {
        log::Warn("preferences: not saved: {} could not be read and is left as it is", _file.string());
        return false;
    }
    std::string error;
    if (!DataDirectory::Ensure(_dir, error)) {
        log::Warn("preferences: not saved: {}", error);
        return false;
    }
    if (!SafeFile::WriteAtomically(_file, PrefsDocument::Write(_values), error)) {
        log::Warn("preferences: not saved: {}", error);
        return false;
    }
    // Reached only once the write has succeeded. The failures above leave the flag set, so the
    // next Save tries again.
    _dirty = false;
    return true;
}

}  // namespace engine
