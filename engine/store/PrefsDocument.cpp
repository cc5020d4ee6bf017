/*
 * Converts preferences between JSON text and a typed map. Reading looks at names twice: a parser
 * callback sees each one as it streams past, which catches repeats the finished document no longer
 * shows, and a walk over that document then checks the values. Damage to single entries is
 * collected as text while the sound entries are kept, but a text that is not a version 1 document
 * throws. Writing uses the same layout, so its output can be read back.
 */
#include "engine/store/PrefsDocument.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <vector>

namespace engine {

using json = nlohmann::json;

namespace {

constexpr int FormatVersion = 1;
constexpr size_t NamedProblems = 10;  // a badly damaged file must not make a giant log line

std::string Quoted(const std::string& key) {
    // JSON escaping keeps a quote or line break in a name from breaking the log line, and the
    // replace handler keeps dump from throwing on invalid UTF-8.
    return json(key).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Twelve added problems come out as the first ten joined by "; " and then "; and 2 more".
class Problems {
  public:
    void Add(std::string what) {
        if (_named.size() < NamedProblems) {
            _named.push_back(std::move(what));
        } else {
            ++_more;
        }
    }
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

}  // namespace

std::string PrefsDocument::Parse(std::string_view text, Values& out) {
    // The parser keeps the last of two equal names silently; here a name given twice is damage.
    std::set<std::string> sections, keys, twice;
    std::string section;
    Problems problems;
    auto watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            section = parsed.get<std::string>();
            // This set covers one section only; a name shared by two sections is caught later
            // through `seen`.
            keys.clear();
            if (!sections.insert(section).second) {
                problems.Add("section " + Quoted(section) + " appears twice; its second copy is not read");
                // False makes the parser drop this member, so the first copy of the section stays.
                return false;
            }
        } else if (event == json::parse_event_t::key && depth == 2) {
            const auto& k = parsed.get_ref<const std::string&>();
            if (!keys.insert(k).second) {
                twice.insert(k);
            }
        }
        return true;
    };
    // Syntax errors and numbers too large for a double throw from here, before `out` is touched.
    const json doc = json::parse(text, watch);
    if (!doc.is_object()) {
        throw std::runtime_error("the document is not a JSON object");
    }
    // The contains test must come first: `doc` is const, and operator[] on a missing name would be
    // undefined.
    if (!doc.contains("version") || !doc["version"].is_number_integer() ||
        doc["version"].get<std::int64_t>() != FormatVersion) {
        throw std::runtime_error("unknown document version");
    }

    Values values;
    std::set<std::string> seen;  // across sections: a key holds one value
    for (const auto& [name, entries] : doc.items()) {
        if (name == "version") {
            continue;
        }
        if (name != "int" && name != "float" && name != "string") {
            problems.Add("unknown section " + Quoted(name));
            continue;
        }
        if (!entries.is_object()) {
            problems.Add("section " + Quoted(name) + " is not an object");
            continue;
        }
        for (const auto& [key, v] : entries.items()) {
            // Recorded before the value is checked, so a malformed entry still counts. With "a" as
            // text under float and as 1 under int, both problems are reported and neither value is
            // kept.
            if (!seen.insert(key).second) {
                twice.insert(key);
            }
            Value value;
            if (const char* why = ReadEntry(name, v, value)) {
                problems.Add(Quoted(key) + " " + why);
                continue;
            }
            values.emplace(key, std::move(value));
        }
    }
    // Which of two values was meant cannot be known: neither is read.
    for (const auto& key : twice) {
        problems.Add(Quoted(key) + " appears twice");
        values.erase(key);
    }
    out = std::move(values);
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
