/*
 * Turns JSON text into rows of optional texts, one row per term, addressed by a language index
 * handed out as codes are first met. Loading from a file reads the text and passes it to the
 * parser, which builds the document, then runs a second pass for duplicate names, then checks and
 * stores each term. A failure at any stage empties the table and reports a message with a line
 * number where the text was read. Lookups take two steps: a code becomes an index, and the index
 * picks a text from a term's row.
 */
#include "engine/text/TermTable.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/core/FileRead.h"

namespace engine {

using json = nlohmann::json;

namespace {

int LineAt(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// Where a member name appears in the text, searching from `from`: its quoted form followed by
// a colon. The parser keeps no positions, and this is exact for documents as people write them.
size_t FindMember(std::string_view text, const std::string& name, size_t from) {
    // Dumping the name as JSON adds the quotes and escapes, so a name holding a quote is searched
    // for as it is normally written.
    const std::string quoted = json(name).dump();
    for (size_t at = text.find(quoted, from); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        size_t p = at + quoted.size();
        while (p < text.size() && std::strchr(" \t\r\n", text[p])) {
            ++p;
        }
        // Without the colon test, a text value equal to the name would match too.
        if (p < text.size() && text[p] == ':') {
            return at;
        }
    }
    // Not found, for instance when the file spells the name with other escapes: the message then
    // points at the line of `from`.
    return from;
}

// The wording carries its article because callers put it straight into a sentence.
std::string Describe(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::string:
            return "a string";
        default:
            return "a number";
    }
}

// Finds the first term, or language within a term, given twice.
struct DuplicateWatch : json::json_sax_t {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        // Depth 1 is the term object and depth 2 one term's languages, so each term starts with an
        // empty set: "en" may occur in every term, but once in each.
        if (++depth == 2) {
            codes.clear();
        }
        return true;
    }
    bool end_object() override {
        --depth;
        return true;
    }
    bool start_array(std::size_t) override {
        // Arrays count as a level too, so an object inside a term's array sits at depth 3 and its
        // names are not taken for language codes.
        ++depth;
        return true;
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool key(string_t& k) override {
        // Once a duplicate is recorded, later names are ignored, so the message describes the
        // first one.
        if (!duplicate.empty() || depth > 2) {
            return true;
        }
        auto& seen = depth == 1 ? terms : codes;
        if (!seen.insert(k).second) {
            // For a repeated language the key kept is the term that holds it, which is what the
            // caller searches for to find a line.
            duplicateKey = depth == 1 ? k : lastTerm;
            duplicate = depth == 1 ? "term \"" + k + "\" appears twice"
                                   : "term \"" + lastTerm + "\": language \"" + k + "\" appears twice";
        }
        if (depth == 1) {
            lastTerm = k;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    int depth = 0;
    std::unordered_set<std::string> terms, codes;  // sets: a table of many terms reads in linear time
    std::string duplicate, duplicateKey, lastTerm;
};

}  // namespace

bool TermTable::LoadFile(const std::filesystem::path& file, std::string& error) {
    _terms.clear();
    _languages.clear();
    std::string text, why;
    if (!ReadRegularFile(file, FileCaps::Json, text, why)) {
        // The prefix is added only when the reason lacks it, so it never shows twice.
        error = file.string() + ": " + (why.starts_with("cannot open") ? why : "cannot open: " + why);
        return false;
    }
    return Parse(text, file.string(), error);
}

bool TermTable::Parse(std::string_view text, std::string_view name, std::string& error) {
    _terms.clear();
    _languages.clear();
    // Also drops rows stored before the error, so a bad term late in the text leaves no
    // half-filled table. Returns false so callers can return its result directly.
    auto fail = [&](size_t offset, const std::string& message) {
        error = std::string(name) + ":" + std::to_string(LineAt(text, offset)) + ": " + message;
        _terms.clear();
        _languages.clear();
        return false;
    };
    // The parser keeps the last of two equal names silently; a hand-written table wants to know.
    // A pass of its own: the parser's callback form rescans the whole table at each term.
    DuplicateWatch watch;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        // The parser counts bytes from 1, and 0 means no position.
        return fail(e.byte > 0 ? e.byte - 1 : 0, what);
    } catch (const json::exception& e) {
        // A number too large for any type: the message quotes it, which finds its line.
        std::string what = e.what();
        const size_t quote = what.find('\'');
        const size_t end = quote == std::string::npos ? quote : what.find('\'', quote + 1);
        size_t at = 0;
        if (end != std::string::npos) {
            at = text.find(what.substr(quote + 1, end - quote - 1));
        }
        if (auto space = what.find("] "); space != std::string::npos) {
            what = what.substr(space + 2);
        }
        return fail(at == std::string_view::npos ? 0 : at, what);
    }
    json::sax_parse(text, &watch);
    const std::string& duplicate = watch.duplicate;
    const std::string& duplicateKey = watch.duplicateKey;
    if (!duplicate.empty()) {
        // A repeated term is reported at its second appearance, a repeated language at the line of
        // its term.
        const size_t first = FindMember(text, duplicateKey, 0);
        return fail(duplicate.starts_with("term \"" + duplicateKey + "\" appears")
                        ? FindMember(text, duplicateKey, first + 1)
                        : first,
                    duplicate);
    }
    if (!doc.is_object()) {
        return fail(0, "the terms must be one JSON object of term keys, not " + Describe(doc));
    }

    // Mirrors `_languages` as code to index, sparing a scan of the list for each text.
    std::unordered_map<std::string, int> languageIndex;
    for (const auto& term : doc.items()) {
        // Named, not bound: clang 14 cannot capture a structured binding in a lambda.
        const std::string& key = term.key();
        const json& texts = term.value();
        // Positions are looked up only for a message: a search per term would be quadratic.
        const auto at = [&] { return FindMember(text, key, 0); };
        if (key.empty()) {
            return fail(at(), "a term key is empty");
        }
        if (!texts.is_object()) {
            return fail(at(),
                        "term \"" + key + "\" must map language codes to texts, not be " + Describe(texts));
        }
        Texts row;
        for (const auto& entry : texts.items()) {
            const std::string& code = entry.key();
            const json& value = entry.value();
            // The search starts at the term, otherwise it would stop at the same code in an
            // earlier one.
            const auto codeAt = [&] { return FindMember(text, code, at()); };
            if (code.empty() || code.size() > 16) {
                return fail(codeAt(), fmt::format("term \"{}\": \"{}\" is not a language code", key, code));
            }
            if (!value.is_string()) {
                return fail(codeAt(), fmt::format("term \"{}\": the \"{}\" text is {}, not a string", key,
                                                  code, Describe(value)));
            }
            auto [it, added] = languageIndex.try_emplace(code, static_cast<int>(_languages.size()));
            if (added) {
                _languages.push_back(code);
            }
            const auto i = static_cast<size_t>(it->second);
            // Rows grow only as far as their highest index. With "en" as 0 and "ru" as 1, a term
            // with only "ru" gets two cells, the first empty; one with only "en" gets one.
            if (row.size() <= i) {
                row.resize(i + 1);
            }
            row[i] = value.get<std::string>();
        }
        _terms.emplace(key, std::move(row));
    }
    return true;
}

// Compares codes exactly, so "en-GB" does not find "en". The -1 result may go straight to `Find`,
// which answers null.
int TermTable::LanguageIndex(std::string_view code) const {
    for (size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const std::string* TermTable::Find(std::string_view key, int language) const {
    if (language < 0) {
        return nullptr;
    }
    auto it = _terms.find(key);
    // A row can be shorter than the language list, so the index is checked against the row itself.
    if (it == _terms.end() || static_cast<size_t>(language) >= it->second.size()) {
        return nullptr;
    }
    const auto& text = it->second[static_cast<size_t>(language)];
    // An empty string given in the file is still a text and returns a non-null pointer; only an
    // absent one gives null.
    return text ? &*text : nullptr;
}

}  // namespace engine
