#include "engine/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/SafeFile.h"

namespace engine {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int FormatVersion = 1;

// Throws on anything that is not exactly the document Save writes; the caller keeps the
// file aside rather than guessing what a damaged document meant.
void Parse(const std::string& text,
           std::map<std::string, std::variant<int, float, std::string>, std::less<>>& out) {
    const json doc = json::parse(text);
    if (!doc.is_object()) {
        throw std::runtime_error("the document is not a JSON object");
    }
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<int>() != FormatVersion) {
        throw std::runtime_error("unknown document version");
    }
    for (const auto& [section, entries] : doc.items()) {
        if (section == "version") {
            continue;
        }
        if (section != "int" && section != "float" && section != "string") {
            throw std::runtime_error("unknown section \"" + section + "\"");
        }
        if (!entries.is_object()) {
            throw std::runtime_error("section \"" + section + "\" is not an object");
        }
        for (const auto& [key, v] : entries.items()) {
            if (out.count(key)) {
                throw std::runtime_error("key \"" + key + "\" appears twice");
            }
            if (section == "int") {
                if (!v.is_number_integer()) {
                    throw std::runtime_error("\"" + key + "\" is not an integer");
                }
                const auto i = v.get<std::int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                    throw std::runtime_error("\"" + key + "\" is out of range");
                }
                out.emplace(key, static_cast<int>(i));
            } else if (section == "float") {
                if (!v.is_number()) {
                    throw std::runtime_error("\"" + key + "\" is not a number");
                }
                out.emplace(key, v.get<float>());
            } else {
                if (!v.is_string()) {
                    throw std::runtime_error("\"" + key + "\" is not a string");
                }
                out.emplace(key, v.get<std::string>());
            }
        }
    }
}

// JSON holds UTF-8 only; one bad string would make every later save fail.
bool IsUtf8(std::string_view s) {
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
    std::error_code ec;
    if (!fs::exists(_file, ec)) {
        return;
    }
    std::string text, error;
    if (!SafeFile::Read(_file, text, error)) {
        log::Warn("preferences: {}; starting from defaults, the file is left as it is", error);
        _writable = false;
        return;
    }
    try {
        Parse(text, _values);
    } catch (const std::exception& e) {
        _values.clear();
        const fs::path aside = SafeFile::MoveAside(_file, error);
        if (aside.empty()) {
            log::Warn("preferences: {} is damaged ({}) and {}; starting from defaults without saving",
                      _file.string(), e.what(), error);
            _writable = false;
        } else {
            log::Warn("preferences: {} is damaged ({}); kept as {}; starting from defaults", _file.string(),
                      e.what(), aside.string());
        }
    }
}

void PreferenceStore::Put(std::string_view key, Value value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        if (!IsUtf8(key)) {
            log::Warn("preferences: a key that is not UTF-8 text is not stored");
            return;
        }
        _values.emplace(std::string(key), std::move(value));
    } else {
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
    json doc = {{"version", FormatVersion}};
    for (const auto& [key, value] : _values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc["int"][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            doc["float"][key] = *f;
        } else {
            doc["string"][key] = std::get<std::string>(value);
        }
    }
    if (!SafeFile::WriteAtomically(_file, doc.dump(2) + "\n", error)) {
        log::Warn("preferences: not saved: {}", error);
        return false;
    }
    _dirty = false;
    return true;
}

}  // namespace engine
