#pragma once
// JSON parsing that remembers where each value starts, so content errors read "file:line: message"
// (nlohmann's DOM keeps no positions).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Line (1-based) of every value of one parsed document; an object member's line is its key's.
/// Keyed by address: valid while the parsed document lives unchanged.
class JsonLines {
  public:
    /// 0 when the value is not part of this document.
    int LineOf(const nlohmann::json& value) const {
        auto it = _lines.find(&value);
        return it == _lines.end() ? 0 : it->second;
    }
    void Set(const nlohmann::json& value, int line) { _lines[&value] = line; }

  private:
    std::unordered_map<const nlohmann::json*, int> _lines;
};

struct JsonParseError {
    int line = 0;
    std::string message;
};

/// Parses `text` into `out` and records lines; a key given twice in one object is an error.
bool ParseJsonWithLines(std::string_view text, nlohmann::json& out, JsonLines& lines, JsonParseError& error);

}  // namespace engine
