#pragma once
// The text form of the preference store: {"version": 1, "int": {...}, "float": {...},
// "string": {...}}, one key in one section.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PrefsDocument {
  public:
    using Value = std::variant<int, float, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    /// Reads every well-formed entry of `text` into `out` (replacing what it held) and returns
    /// what was wrong with the others, naming them; empty when nothing was. Throws
    /// std::exception when the text is not a document of this version at all.
    static std::string Parse(std::string_view text, Values& out);
    /// The document for `values`, as Parse reads it back.
    static std::string Write(const Values& values);
};

}  // namespace engine
