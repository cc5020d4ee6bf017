#pragma once
// The localization table: term key -> text per language code. The document is one JSON
// object: { "<term key>": { "<language code>": "<text>", ... }, ... }.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class TermTable {
  public:
    /// Replaces the table with the file's terms. On an error the table is left empty and
    /// `error` reads "file:line: message".
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    /// The same from text; `name` is used in messages.
    bool Parse(std::string_view text, std::string_view name, std::string& error);

    /// Index of a language some term has a text in; -1 when none has.
    int LanguageIndex(std::string_view code) const;
    const std::vector<std::string>& languages() const { return _languages; }

    bool Contains(std::string_view key) const { return _terms.find(key) != _terms.end(); }
    /// The text of `key` in language `language` (an index); null when there is none.
    /// Valid until the table is loaded again.
    const std::string* Find(std::string_view key, int language) const;
    size_t size() const { return _terms.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Texts = std::vector<std::optional<std::string>>;  // by language index

    std::vector<std::string> _languages;
    std::unordered_map<std::string, Texts, Hash, std::equal_to<>> _terms;
};

}  // namespace engine
