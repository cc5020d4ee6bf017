#pragma once
// A template (prefab): an object tree read from content/Resources/PATH.json, loaded by its
// resource path, shared read-only by every copy. Instantiate (Instantiate.h) builds copies.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/serial/JsonLines.h"

namespace engine {

class Template {
  public:
    Template(std::string resourcePath, std::string file)
        : _resourcePath(std::move(resourcePath)), _file(std::move(file)) {}
    /// Reads the file's text once, before the template is shared.
    bool Parse(std::string_view text, JsonParseError& error) {
        auto lines = std::make_shared<JsonLines>();
        if (!ParseJsonWithLines(text, _root, *lines, error)) {
            return false;
        }
        _lines = std::move(lines);
        return true;
    }
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    /// As written in content, e.g. "Prefabs/Character".
    const std::string& resourcePath() const { return _resourcePath; }
    /// Absolute path of the file it came from.
    const std::string& file() const { return _file; }
    /// The root object of the tree (validated when loaded).
    const nlohmann::json& root() const { return _root; }
    const std::shared_ptr<const JsonLines>& lines() const { return _lines; }

  private:
    std::string _resourcePath;
    std::string _file;
    nlohmann::json _root;
    std::shared_ptr<const JsonLines> _lines;  // addresses into _root, which never changes
};

}  // namespace engine
