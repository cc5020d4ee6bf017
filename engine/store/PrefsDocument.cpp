#include "engine/store/PrefsDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace engine {

using json = nlohmann::json;

namespace {

constexpr int FormatVersion = 1;
constexpr size_t NamedProblems = 10;  // a badly damaged file must not make a giant log line

std::string Quoted(const std::string& key) {
    std::string q = json(key).dump(-1, ' ', false, json::error_handler_t::replace);
    return q.size() <= 80 ? q : q.substr(0, 80) + "...\"";
}

class Problems {
  public:
    void Add(std::string what) {
        if (_named.size() < NamedProblems) {
            _named.push_back(std::move(what));
        } else {
            ++_more;
        }
    }
    bool empty() const { return _named.empty() && _more == 0; }
    std::string Text() const {
        std::string out;
        for (const auto& p : _named) {
            out += (out.empty() ? "" : "; ") + p;
        }
        if (_more > 0) {
            out += "; and " + std::to_string(_more) + " more";
        }
        return out;
    }

  private:
    std::vector<std::string> _named;
    size_t _more = 0;
};

// Reads one entry of a section; null when it is a well-formed value, else why not.
const char* ReadEntry(const std::string& section, const json& v, PrefsDocument::Value& out) {
    if (section == "int") {
        if (!v.is_number_integer()) {
            return "is not an integer";
        }
        // Positive numbers parse as unsigned: read them so, or 2^64 - 1 would pass as -1.
        const bool inRange = v.is_number_unsigned()
                                 ? v.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                                 : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                       v.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!inRange) {
            return "is out of range";
        }
        // Either kind of integer fits here, as the range check has already passed.
        const auto i = v.get<std::int64_t>();
        out = static_cast<int>(i);
    } else if (section == "float") {
        // Whole numbers count too: 3 in the float section reads as 3.0.
        if (!v.is_number()) {
            return "is not a number";
        }
        const float f = v.get<float>();
        // Checked after narrowing: 1e39 is a finite double but has no finite float.
        if (!std::isfinite(f)) {
            return "is out of range";
        }
        out = f;
    } else {
        if (!v.is_string()) {
            return "is not a string";
        }
        out = v.get<std::string>();
    }
    return nullptr;
}

// Reads the document entry by entry, so one bad value (a number out of range, a string that is
// not text) or a file cut short costs only the entries it touches. Each value is scanned to its
// end first and only then decoded: a value the file ends inside is never read, so a cut "123"
// cannot come back as 12.
class EntryReader {
  public:
    EntryReader(std::string_view text, Problems& problems) : _t(text), _problems(problems) {}

    /// Fills `out`; throws when the text is no document of this version at all.
    void Read(PrefsDocument::Values& out) {
        Space();
        if (AtEnd()) {
            throw std::runtime_error("the document is empty");
        }
        if (_t[_p] != '{') {
            throw std::runtime_error("the document is not a JSON object");
        }
        ++_p;
        const bool whole = Members();
        if (_version && *_version != FormatVersion) {
            throw std::runtime_error("unknown document version");
        }
        if (whole) {
            Space();
            if (!AtEnd()) {
                _problems.Add(std::to_string(_t.size() - _p) +
                              " bytes after the end of the document are not read");
            }
            // A clean document without a version is some other file; one damaged where the
            // version stood (written last) is this one, damaged.
            if (!_version && (_values.empty() || (!_versionDamaged && _problems.empty()))) {
                throw std::runtime_error("unknown document version");
            }
            if (!_version && !_versionDamaged) {
                _problems.Add("no version: read as version " + std::to_string(FormatVersion));
            }
        } else if (_values.empty() && !_version) {
            throw std::runtime_error(_cut ? "the document ends before its first entry"
                                          : "unreadable at its start");
        } else {
            _problems.Add(_cut ? "the file ends early; the entries before the cut are read"
                               : "unreadable from byte " + std::to_string(_p) +
                                     " on; the entries before it are read");
        }
        // Which of two values was meant cannot be known: neither is read.
        for (const auto& key : _twice) {
            _problems.Add(Quoted(key) + " appears twice");
            _values.erase(key);
        }
        out = std::move(_values);
    }

  private:
    enum class Scan { Ok, Cut, Bad };

    bool AtEnd() const { return _p >= _t.size(); }
    void Space() {
        while (!AtEnd() && (_t[_p] == ' ' || _t[_p] == '\t' || _t[_p] == '\n' || _t[_p] == '\r')) {
            ++_p;
        }
    }
    bool Stop(Scan s) {
        _cut = s == Scan::Cut;
        return false;
    }

    Scan StringToken(std::string_view& token) {
        const size_t start = _p++;
        while (!AtEnd()) {
            const char c = _t[_p];
            if (c == '\\') {
                _p += 2;
                continue;
            }
            if (c == '"') {
                token = _t.substr(start, ++_p - start);
                return Scan::Ok;
            }
            if (c == '\n') {
                return Scan::Bad;  // strings do not span lines: the quote is missing
            }
            ++_p;
        }
        _p = _t.size();
        return Scan::Cut;
    }

    // A value of any kind, nested ones skipped whole; a bare value must be followed by
    // something, or the file may have cut it.
    Scan ValueToken(std::string_view& token) {
        if (AtEnd()) {
            return Scan::Cut;
        }
        const size_t start = _p;
        const char c = _t[_p];
        if (c == '"') {
            return StringToken(token);
        }
        if (c == '{' || c == '[') {
            int depth = 0;
            while (!AtEnd()) {
                const char d = _t[_p];
                if (d == '"') {
                    std::string_view ignored;
                    if (const Scan s = StringToken(ignored); s != Scan::Ok) {
                        return s;
                    }
                    continue;
                }
                ++_p;
                if (d == '{' || d == '[') {
                    ++depth;
                } else if ((d == '}' || d == ']') && --depth == 0) {
                    token = _t.substr(start, _p - start);
                    return Scan::Ok;
                }
            }
            return Scan::Cut;
        }
        while (!AtEnd() && std::string_view(",}] \t\r\n").find(_t[_p]) == std::string_view::npos) {
            ++_p;
        }
        if (AtEnd()) {
            return Scan::Cut;
        }
        if (_p == start) {
            return Scan::Bad;
        }
        token = _t.substr(start, _p - start);
        return Scan::Ok;
    }

    Scan Colon() {
        Space();
        if (AtEnd()) {
            return Scan::Cut;
        }
        if (_t[_p] != ':') {
            return Scan::Bad;
        }
        ++_p;
        Space();
        return Scan::Ok;
    }

    // After a member: true to read the next one; `closed` when the object ended.
    Scan Next(bool& closed) {
        Space();
        if (AtEnd()) {
            return Scan::Cut;
        }
        closed = _t[_p] == '}';
        if (_t[_p] == ',' || closed) {
            ++_p;
            return Scan::Ok;
        }
        return Scan::Bad;
    }

    static std::optional<json> Decode(std::string_view token, std::string& why) {
        try {
            return json::parse(token);
        } catch (const json::out_of_range&) {
            why = "is out of range";
        } catch (const json::exception&) {
            why = "is not valid JSON text";
        }
        return std::nullopt;
    }

    // Damage may hold any bytes: a message shows 60 of them, control bytes as '?'.
    static std::string Shown(std::string_view token) {
        std::string s(token.substr(0, 60));
        for (char& c : s) {
            if (static_cast<unsigned char>(c) < 0x20) {
                c = '?';
            }
        }
        return token.size() <= 60 ? s : s + "...";
    }

    // The top level: true when its closing brace was read.
    bool Members() {
        for (;;) {
            Space();
            if (AtEnd()) {
                return Stop(Scan::Cut);
            }
            if (_t[_p] == '}') {
                ++_p;
                return true;
            }
            if (_t[_p] != '"') {
                return Stop(Scan::Bad);
            }
            std::string_view keyToken, valueToken;
            if (const Scan s = StringToken(keyToken); s != Scan::Ok) {
                return Stop(s);
            }
            if (const Scan s = Colon(); s != Scan::Ok) {
                return Stop(s);
            }
            std::string why;
            const auto name = Decode(keyToken, why);
            const std::string section = name && name->is_string() ? name->get<std::string>() : std::string();
            const bool known = section == "int" || section == "float" || section == "string";
            if (known && !AtEnd() && _t[_p] == '{' && _sections.insert(section).second) {
                ++_p;
                if (const Scan s = Section(section); s != Scan::Ok) {
                    return Stop(s);
                }
            } else {
                if (const Scan s = ValueToken(valueToken); s != Scan::Ok) {
                    return Stop(s);
                }
                if (section == "version") {
                    // Another number is another format; anything else is damage to this one.
                    std::string ignored;
                    const auto v = Decode(valueToken, ignored);
                    if (v && v->is_number()) {
                        _version = v->is_number_integer() ? v->get<std::int64_t>() : -1;
                    } else {
                        _problems.Add("the version is unreadable (" + Shown(valueToken) + ")");
                        _versionDamaged = true;
                    }
                } else if (!known) {
                    _problems.Add("unknown section " + (name ? Quoted(section) : Shown(keyToken)));
                } else if (_sections.count(section) && valueToken.front() == '{') {
                    _problems.Add("section " + Quoted(section) +
                                  " appears twice; its second copy is not read");
                } else {
                    _problems.Add("section " + Quoted(section) + " is not an object");
                }
            }
            bool closed = false;
            if (const Scan s = Next(closed); s != Scan::Ok) {
                return Stop(s);
            }
            if (closed) {
                return true;
            }
        }
    }

    Scan Section(const std::string& section) {
        std::set<std::string> keys;  // the parser would keep the last of two equal names silently
        for (;;) {
            Space();
            if (AtEnd()) {
                return Scan::Cut;
            }
            if (_t[_p] == '}') {
                ++_p;
                return Scan::Ok;
            }
            if (_t[_p] != '"') {
                return Scan::Bad;
            }
            std::string_view keyToken, valueToken;
            if (const Scan s = StringToken(keyToken); s != Scan::Ok) {
                return s;
            }
            if (const Scan s = Colon(); s != Scan::Ok) {
                return s;
            }
            if (const Scan s = ValueToken(valueToken); s != Scan::Ok) {
                return s;
            }
            Entry(section, keyToken, valueToken, keys);
            bool closed = false;
            if (const Scan s = Next(closed); s != Scan::Ok) {
                return s;
            }
            if (closed) {
                return Scan::Ok;
            }
        }
    }

    void Entry(const std::string& section, std::string_view keyToken, std::string_view valueToken,
               std::set<std::string>& keys) {
        std::string why;
        const auto name = Decode(keyToken, why);
        if (!name || !name->is_string()) {
            _problems.Add("the key " + Shown(keyToken) + " is not valid text");
            return;
        }
        const std::string& key = name->get_ref<const std::string&>();
        if (!keys.insert(key).second || !_seen.insert(key).second) {
            _twice.insert(key);  // in one section, or across them: a key holds one value
        }
        const auto v = Decode(valueToken, why);
        PrefsDocument::Value value;
        if (!v) {
            _problems.Add(Quoted(key) + " " + why);
            return;
        }
        if (const char* bad = ReadEntry(section, *v, value)) {
            _problems.Add(Quoted(key) + " " + bad);
            return;
        }
        _values.emplace(key, std::move(value));
    }

    std::string_view _t;
    size_t _p = 0;
    Problems& _problems;
    PrefsDocument::Values _values;
    std::set<std::string> _sections, _seen, _twice;
    std::optional<std::int64_t> _version;
    bool _versionDamaged = false;
    bool _cut = false;
};

}  // namespace

std::string PrefsDocument::Parse(std::string_view text, Values& out) {
    Problems problems;
    EntryReader(text, problems).Read(out);
    return problems.Text();
}

std::string PrefsDocument::Write(const Values& values) {
    // The version is written even for an empty map; a section appears only once its first value
    // creates it.
    json doc = {{"version", FormatVersion}};
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            doc["int"][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            doc["float"][key] = *f;
        } else {
            doc["string"][key] = std::get<std::string>(value);
        }
    }
    // Unlike in Quoted, a string that is not valid UTF-8 makes dump throw here.
    return doc.dump(2) + "\n";
}

}  // namespace engine
