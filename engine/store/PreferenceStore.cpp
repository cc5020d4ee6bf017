/*
 * Keeps typed preferences in memory and saves them as one JSON file that several processes may
 * share. Loading fills the values and records a stamp of the file; each change then marks its key
 * in _changed and sets _dirty. Saving takes a folder lock, compares the stamp, merges this store's
 * changes over a newer file if there is one, and replaces the file atomically. The change marks
 * are cleared only after a successful write, so a failed save can be tried again.
 */
#include "engine/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // With its default error handler dump() throws on invalid UTF-8, so serializing the string is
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
    bool damaged = false;
    // Values that could be parsed are kept even when problems are reported. The result decides
    // whether Save may replace the file later.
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
    // Marking every salvaged key as changed lets it win over the disk if another process writes a
    // file before the next save.
    if (_dirty) {
        for (const auto& [key, value] : _values) {
            _changed[key] = true;
        }
    }
    _stamp = StampNow();
}

// Identifies one written state of the file by device, inode, size and modification time in
// nanoseconds. A missing file gives the empty stamp.
PreferenceStore::Stamp PreferenceStore::StampNow() const {
    struct stat st {};
    if (_file.empty() || ::stat(_file.c_str(), &st) != 0) {
        return {};
    }
    return {true, st.st_dev, st.st_ino, st.st_size,
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

void PreferenceStore::KeepBetter(std::string_view prefix,
                                 std::function<bool(const std::string&, const std::string&)> better) {
    // One rule per prefix: registering the same prefix again replaces its function, and an empty
    // function switches the rule off in Merged.
    for (Rule& r : _rules) {
        if (r.prefix == prefix) {
            r.better = std::move(better);
            return;
        }
    }
    _rules.push_back({std::string(prefix), std::move(better)});
}

PrefsDocument::Values PreferenceStore::Merged(const PrefsDocument::Values& disk) const {
    // What the other game wrote, with this one's changes over it.
    PrefsDocument::Values merged = disk;
    // In _changed, true means set here and false means deleted here; unmarked keys keep the disk's
    // value. With disk {a:1, b:2, c:3}, a set to 5 and b deleted, the result is {a:5, c:3}.
    for (const auto& [key, set] : _changed) {
        if (!set) {
            merged.erase(key);
            continue;
        }
        const auto mine = _values.find(key);
        if (mine == _values.end()) {
            continue;
        }
        auto theirs = merged.find(key);
        if (theirs == merged.end()) {
            merged.emplace(key, mine->second);
            continue;
        }
        const auto* a = std::get_if<std::string>(&mine->second);
        const auto* b = std::get_if<std::string>(&theirs->second);
        bool keepTheirs = false;
        // Rules apply only when both sides are strings. Theirs stays only if strictly better: with
        // "higher number wins", mine "40" loses to "70", while a tie keeps mine. If several
        // prefixes match, the last registered rule decides.
        for (const Rule& r : _rules) {
            if (a && b && key.starts_with(r.prefix) && r.better) {
                keepTheirs = !r.better(*a, *b) && r.better(*b, *a);
            }
        }
        if (!keepTheirs) {
            theirs->second = mine->second;
        }
    }
    return merged;
}

bool PreferenceStore::Refuse(const std::string& cause, const std::string& message) {
    // Compares the cause, not the message, so repeated failures for one reason warn once.
    if (cause != _lastRefusal) {
        log::Warn("preferences: not saved: {} (warned once until this changes)", message);
        _lastRefusal = cause;
    }
    return false;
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
        // An equal value leaves the store clean and avoids a needless write. Type counts too: int
        // 1 over float 1 is a change.
        if (it->second == value) {
            return;
        }
        it->second = std::move(value);
    }
    _changed[std::string(key)] = true;
    _dirty = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    // No conversion between types: a key holding a float reads here as the default.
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

// Null for a missing key or another type. The pointer is good only until the entry is changed,
// deleted or replaced by a merge in Save.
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
    // JSON has no form for NaN or infinity.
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
    // Marked before the erase, because it->first dies with the entry.
    _changed[it->first] = false;
    _values.erase(it);
    _dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) {
        return;
    }
    // Each key needs its own deletion mark, or a merge would bring it back from the disk.
    for (const auto& [key, value] : _values) {
        _changed[key] = false;
    }
    _values.clear();
    _dirty = true;
}

bool PreferenceStore::Save() {
    if (!_dirty) {
        return true;
    }
    if (!_writable) {
        return Refuse("unreadable", _file.string() + " could not be read and is left as it is");
    }
    std::string error;
    if (!DataDirectory::Ensure(_dir, error)) {
        return Refuse(error, error);
    }
    // One save at a time in this folder; the lock ends with the process.
    const int lock = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0) {
        ::flock(lock, LOCK_EX);
    }
    // Another game saved since: its values are merged in, not overwritten.
    const Stamp now = StampNow();
    // A differing stamp means someone else wrote the file; if it no longer exists there is nothing
    // to merge.
    if (now != _stamp && now.exists) {
        std::string text;
        PrefsDocument::Values disk;
        if (SafeFile::Read(_file, text, error)) {
            try {
                (void)PrefsDocument::Parse(text, disk);
                // Readers see the merged values from here on, including keys and better values
                // from the other process.
                _values = Merged(disk);
            } catch (const std::exception&) {
                // Not a document: this store's values replace it, as they would have anyway.
            }
        }
    }
    const bool ok = SafeFile::WriteAtomically(_file, PrefsDocument::Write(_values), error);
    if (ok) {
        // Taken before the lock is released, so another process's next write cannot be mistaken
        // for this one.
        _stamp = StampNow();
    }
    if (lock >= 0) {
        ::close(lock);
    }
    if (!ok) {
        // The cause without the temporary file's name, which differs at every attempt.
        const size_t colon = error.rfind(": ");
        // For example, "cannot write prefs.tmp1: No space left" gives the cause "No space left".
        return Refuse(colon == std::string::npos ? error : error.substr(colon + 2), error);
    }
    if (!_lastRefusal.empty()) {
        log::Info("preferences: saved again");
        _lastRefusal.clear();
    }
    _changed.clear();
    _dirty = false;
    return true;
}

}  // namespace engine
