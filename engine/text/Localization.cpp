/*
 * Turns term keys into text, falling back from the active language to English and then to the key
 * itself. The language may be chosen before or after the terms are loaded, so the table indexes of
 * both languages are resolved again whenever either changes. The table is loaded by the first
 * lookup that needs it. Returned references point into the table or into the set of interned keys,
 * and loading again clears both.
 */
#include "engine/text/Localization.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Localization::Localization(World& world) {
    if (!world.options().contentDir.empty()) {
        _termsFile = std::filesystem::path(world.options().contentDir) / "i18n" / "terms.json";
    }
    // Picks the system language; nothing is loaded yet, so no index is resolved here.
    SetLanguage({});
}

std::string Localization::LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier], or a tag like en-GB.
    const size_t end = locale.find_first_of("_-.@");
    const std::string_view lang = locale.substr(0, end);
    if (lang.size() < 2 || lang.size() > 3) {
        return {};
    }
    std::string out;
    for (const char c : lang) {
        // Lower-cased by hand for ASCII only, so the result does not depend on the C locale.
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 'a' && c <= 'z') {
            out += c;
        } else {
            return {};
        }
    }
    return out;
}

std::string Localization::SystemLanguage() {
    // POSIX precedence: the first of these that is set and not empty decides.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            // Returns even when the value names no language: LC_ALL=C hides LANG=ru_RU, and
            // SetLanguage then falls back to English.
            return LanguageFromLocale(v);
        }
    }
    return {};
}

void Localization::SetLanguage(std::string_view code) {
    std::string lang = LanguageFromLocale(code);
    // An empty code is a request for the system language, so it gives no warning.
    if (!code.empty() && lang.empty()) {
        log::Warn("localization: \"{}\" is not a language code", code);
    }
    if (lang.empty()) {
        lang = SystemLanguage();
    }
    if (lang.empty()) {
        lang = std::string(English);
    }
    _language = std::move(lang);
    if (_loaded) {
        ResolveIndices();
    }
}

bool Localization::LoadTerms(const std::filesystem::path& file) {
    _termsFile = file;
    // Set before reading, so a bad file is not tried again at every lookup.
    _loaded = true;
    _keys.clear();
    _warned.clear();
    _languagesWarned.clear();
    std::string error;
    _tableBad = !_table.LoadFile(file, error);
    if (_tableBad) {
        log::Error("localization: {}; texts show their term keys", error);
    }
    // Needed after a failure too: the table is then empty and both indexes become -1.
    ResolveIndices();
    return !_tableBad;
}

const TermTable& Localization::terms() {
    EnsureLoaded();
    return _table;
}

void Localization::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    if (_termsFile.empty()) {
        _loaded = true;
        _tableBad = true;
        log::Error("localization: no content directory; texts show their term keys");
        return;
    }
    LoadTerms(_termsFile);
}

void Localization::ResolveIndices() {
    _active = _table.LanguageIndex(_language);
    _english = _table.LanguageIndex(English);
    // The insert comes last in the condition, so a language is marked as reported only when the
    // warning is really given.
    if (!_tableBad && _active < 0 && _languagesWarned.insert(_language).second) {
        log::Warn("localization: no texts in language \"{}\"; English is shown", _language);
    }
}

// The caller's view may not outlive the call, so the key is stored. Elements of an unordered_set
// stay in place when it rehashes, which keeps earlier references valid.
const std::string& Localization::AsItself(std::string_view key) {
    auto it = _keys.find(key);
    if (it == _keys.end()) {
        it = _keys.emplace(key).first;
    }
    return *it;
}

void Localization::WarnOnce(std::string_view key, Gap gap) {
    // One set per language, so switching the language lets a term be reported afresh.
    KeySet& warned = _warned[_language];
    if (warned.find(key) != warned.end()) {
        return;
    }
    warned.emplace(key);
    switch (gap) {
        case Gap::NoTerm:
            log::Warn("localization: term \"{}\" is not in the terms; its key is shown", key);
            break;
        case Gap::NoText:
            log::Warn("localization: term \"{}\" has no text in \"{}\" nor in English; its key is shown", key,
                      _language);
            break;
        case Gap::English:
            log::Warn("localization: term \"{}\" has no text in \"{}\"; English is shown", key, _language);
            break;
    }
}

const std::string& Localization::Translate(std::string_view key) {
    EnsureLoaded();
    // An index of -1 finds nothing, which leads into the fallbacks below.
    if (const std::string* text = _table.Find(key, _active)) {
        return *text;
    }
    if (_tableBad) {
        return AsItself(key);  // reported once when the terms failed
    }
    if (!_table.Contains(key)) {
        WarnOnce(key, Gap::NoTerm);
        return AsItself(key);
    }
    const std::string* english = _table.Find(key, _english);
    if (!english) {
        WarnOnce(key, Gap::NoText);
        return AsItself(key);
    }
    // A language the table lacks altogether was reported once as a whole.
    if (_active >= 0) {
        WarnOnce(key, Gap::English);
    }
    return *english;
}

const std::string& Localization::Term(std::string_view key) {
    return World::Current().Get<Localization>().Translate(key);
}

}  // namespace engine
