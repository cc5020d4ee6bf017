// The store's reader on whole files: the input makes a set of entries, the store writes them,
// the file is damaged (cut, overwritten in the middle, or followed by bytes) and a new store
// opens it from disk. Every entry that lies wholly before the damage must come back with its
// value, and no entry may come back with a value it never had.
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "engine/core/Log.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/PrefsDocument.h"

namespace fs = std::filesystem;
using Values = engine::PrefsDocument::Values;

namespace {

fs::path g_dir;

class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : _d(data), _n(size) {}
    bool empty() const { return _i >= _n; }
    std::uint8_t Byte() { return _i < _n ? _d[_i++] : 0; }
    std::uint32_t Word() {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w = w << 8 | Byte();
        return w;
    }
    // Printable text (keys and values must be valid UTF-8 to be stored at all).
    std::string Text(std::size_t most) {
        std::string s;
        for (std::size_t n = Byte() % (most + 1); n > 0; --n) s += static_cast<char>(' ' + Byte() % 95);
        return s;
    }
    std::string_view Rest() {
        std::string_view r(reinterpret_cast<const char*>(_d) + std::min(_i, _n), _n - std::min(_i, _n));
        _i = _n;
        return r;
    }

  private:
    const std::uint8_t* _d;
    std::size_t _n, _i = 0;
};

// Where the entry's line ends in the written document (its value and what follows it).
std::size_t LineEnd(const std::string& doc, const std::string& key) {
    const std::string written = "\n    " + nlohmann::json(key).dump() + ": ";
    const std::size_t at = doc.find(written);
    if (at == std::string::npos) fuzz::Broken("a written entry is not in the document: " + key);
    return doc.find('\n', at + written.size());
}

std::size_t Occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::Init(engine::log::Level::Off);
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("stillhouse-fuzz-store-" + std::to_string(::getpid()));
    fs::create_directories(g_dir);
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(g_dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const int mode = in.Byte() % 3;
    const std::uint32_t where = in.Word();
    Values values;
    for (int n = in.Byte() % 24; n > 0 && !in.empty(); --n) {
        std::string key = in.Text(12);
        switch (in.Byte() % 3) {
            case 0:
                values[key] = static_cast<int>(in.Word());
                break;
            case 1: {
                const std::uint32_t bits = in.Word();
                float f = 0;
                std::memcpy(&f, &bits, sizeof f);
                values[key] = std::isfinite(f) ? f : 0.5f;
                break;
            }
            default:
                values[key] = in.Text(20);
        }
    }
    const std::string whole = engine::PrefsDocument::Write(values);
    std::string damaged = whole;
    const std::size_t at = where % (whole.size() + 1);
    const std::string_view junk = in.Rest();
    if (mode == 0) {
        damaged.resize(at);
    } else if (mode == 1) {
        damaged.replace(at, std::min(junk.size(), whole.size() - at), junk);
    } else {
        damaged += junk;
    }

    std::error_code ec;
    for (const auto& e : fs::directory_iterator(g_dir, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(g_dir / "prefs.json", std::ios::binary) << damaged;
    const engine::PreferenceStore store(g_dir);

    // Damage that left a well-formed version other than 1 makes it some other file: the store
    // rightly reads none of it.
    if (mode == 1) {
        const std::size_t v = damaged.rfind("\"version\"");
        std::size_t p = v == std::string::npos ? v : v + 9;
        while (p < damaged.size() && (damaged[p] == ' ' || damaged[p] == ':' || damaged[p] == '\n')) ++p;
        if (p < damaged.size() &&
            (std::isdigit(static_cast<unsigned char>(damaged[p])) || damaged[p] == '-') &&
            damaged.compare(p, 2, "1\n") != 0 && damaged.compare(p, 2, "1}") != 0 &&
            damaged.compare(p, 2, "1,") != 0) {
            return 0;
        }
    }
    // Damage that starts after the document's end (appended bytes) touches no entry.
    const std::size_t intact = mode == 2 ? whole.size() : (mode == 1 && junk.empty() ? whole.size() : at);
    for (const auto& [key, value] : values) {
        // Bytes written over the middle may name an earlier key again, alone or with the text
        // beside them (then neither copy is read), or declare another version (then the file
        // is not ours): no loss to flag.
        if (mode == 1 && (Occurrences(damaged, nlohmann::json(key).dump() + ":") +
                                  Occurrences(damaged, nlohmann::json(key).dump() + " :") >
                              1 ||
                          junk.find("version") != std::string_view::npos)) {
            continue;
        }
        const bool before = LineEnd(whole, key) < intact;
        bool same = false, present = store.HasKey(key);
        if (const int* i = std::get_if<int>(&value)) same = present && store.GetInt(key, ~*i) == *i;
        if (const float* f = std::get_if<float>(&value)) same = present && store.GetFloat(key, -*f - 1) == *f;
        if (const auto* s = std::get_if<std::string>(&value)) {
            const std::string* got = store.FindString(key);
            same = got && *got == *s;
        }
        if (before && !same) fuzz::Broken("an entry before the damage was lost or changed: " + key);
        // Inside the damage a value may be lost, never turned into another one by a cut.
        if (mode == 0 && present && !same) fuzz::Broken("a cut changed a value: " + key);
    }
    return 0;
}
