#pragma once
// Localization: a term key becomes its text in the active language at the moment of use.
// The active language is a setting (--lang), else the system locale, else English. A term
// without a text in that language falls back to English, then to the key itself, with one
// warning per key and language. Terms come from <content>/i18n/terms.json, read on first use.

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/WorldSystem.h"
#include "engine/text/TermTable.h"

namespace engine {

class World;

class Localization : public WorldSystem {
  public:
    static constexpr std::string_view English = "en";

    explicit Localization(World& world);

    /// The text of `key` in the active language. The reference stays valid until the terms are
    /// loaded again.
    const std::string& Translate(std::string_view key);
    /// The current world's translation (game code).
    static const std::string& Term(std::string_view key);

    /// Sets the active language ("ru", "en-GB", "ru_RU.UTF-8" all work); empty or not a
    /// language code: the system locale, else English. Takes effect at the next lookup.
    void SetLanguage(std::string_view code);
    const std::string& language() const { return _language; }

    /// Replaces the terms; false (the message logged) when the file is bad: keys then show as
    /// themselves.
    bool LoadTerms(const std::filesystem::path& file);
    const TermTable& terms();

    /// "ru_RU.UTF-8" -> "ru"; empty for "C", "POSIX" and anything that is not a language.
    static std::string LanguageFromLocale(std::string_view locale);
    /// From LC_ALL, LC_MESSAGES, LANG (the first that is set); empty when none names a language.
    static std::string SystemLanguage();

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using KeySet = std::unordered_set<std::string, Hash, std::equal_to<>>;

    void EnsureLoaded();
    void ResolveIndices();
    enum class Gap { NoTerm, NoText, English };
    const std::string& AsItself(std::string_view key);
    void WarnOnce(std::string_view key, Gap gap);

    std::filesystem::path _termsFile;
    TermTable _table;
    bool _loaded = false;
    bool _tableBad = false;
    std::string _language;
    int _active = -1, _english = -1;
    KeySet _keys;                                     // interned keys returned as themselves
    std::unordered_map<std::string, KeySet> _warned;  // by language
    std::unordered_set<std::string> _languagesWarned;
};

}  // namespace engine
