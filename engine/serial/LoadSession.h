#pragma once
// One load of content (a scene, a template copy, an asset): where errors point, which ids
// references resolve against, and the first error. The LoadContext that field readers see.

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/Fields.h"
#include "engine/serial/JsonLines.h"

namespace engine {

class ObjectBuild;
class Scene;
class Template;
class World;

/// A place in content for messages: file (as shown), line, field path.
struct LoadLocation {
    std::string file;
    int line = 0;
    std::vector<std::string> path;
    std::string note;  ///< e.g. the asset named there that failed: "asset 'x'"
};

class LoadSession final : public LoadContext {
  public:
    explicit LoadSession(World& world);

    World& world() const { return _world; }
    const std::string& contentRoot() const;
    /// Where throwaway copies made to validate a template go (default: the active scene).
    void SetScratchScene(Scene* scene) { _scratch = scene; }

    bool failed() const { return _failed; }
    /// "file:line: message" of the first problem.
    const std::string& error() const { return _error; }

    // LoadContext
    void Error(std::string message) override;
    void ResolveObject(const nlohmann::json& id, std::function<void(GameObject*)> assign) override;
    std::shared_ptr<const void> LoadAsset(std::type_index type, const nlohmann::json& path) override;
    void EnterField(std::string_view name, const nlohmann::json& value) override;
    void LeaveField() override;
    void BeginDocument(const std::string& file, const std::shared_ptr<const JsonLines>& lines) override;
    void ErrorAtLine(int line, std::string message) override;
    int LineOf(const nlohmann::json& value) const override;

    /// Points the next error at `value` (when it belongs to the current document).
    void At(const nlohmann::json& value);
    void ErrorAt(const nlohmann::json& value, std::string message) {
        At(value);
        Error(std::move(message));
    }
    LoadLocation location() const;
    void ErrorAt(const LoadLocation& where, std::string message);

    /// Reads and parses a content file into `out` as the current document.
    bool ReadDocument(const std::string& file, nlohmann::json& out);
    /// The template at a resource path, loaded and validated once per World; null after an error.
    /// A template may name itself in a field (it is then handed out while it is validated), but
    /// may not place itself.
    std::shared_ptr<const Template> LoadTemplate(const nlohmann::json& resourcePath, bool toPlace = false);

    /// Templates may nest this deep (a chain each placing the next); deeper is an error.
    static constexpr size_t MaxTemplateNesting = 64;
    /// Objects may nest this deep, counting every level of every template placed: children
    /// deep in each of a long chain of templates would otherwise still run off a small stack.
    static constexpr size_t MaxObjectNesting = 256;

    /// Marks the start of building the template at `resourcePath` (placed at the current
    /// location); false, with an error naming the chain, when that nests too deep.
    bool EnterTemplate(const std::string& resourcePath);
    void LeaveTemplate();
    /// Counts one object about to be made; false, with an error naming the outermost template
    /// being built, once the load would pass the world's object cap.
    bool CountObject();
    /// Before a template is placed: false, with the same error as CountObject, when all the
    /// objects one copy of it makes (its templates expanded, counted from the files without
    /// building anything) would pass the cap. A huge fan of templates fails at once.
    bool ReserveTemplateObjects(const nlohmann::json& resourcePath);
    /// One level deeper in the object tree being built; false, with an error, past the limit.
    bool EnterObject();
    void LeaveObject() { --_objectDepth; }

    /// While it lives, a template is being built (see EnterTemplate); check `entered()`.
    class TemplateScope {
      public:
        TemplateScope(LoadSession& s, const std::string& resourcePath)
            : _s(s), _entered(s.EnterTemplate(resourcePath)) {}
        ~TemplateScope() {
            if (_entered) {
                _s.LeaveTemplate();
            }
        }
        TemplateScope(const TemplateScope&) = delete;
        TemplateScope& operator=(const TemplateScope&) = delete;
        bool entered() const { return _entered; }

      private:
        LoadSession& _s;
        bool _entered;
    };

    /// While it lives, values are located in `file` and ids resolve in `build` under `prefix`.
    class DocumentScope {
      public:
        DocumentScope(LoadSession& s, std::string file, std::shared_ptr<const JsonLines> lines,
                      ObjectBuild* build, std::string prefix);
        ~DocumentScope();
        DocumentScope(const DocumentScope&) = delete;
        DocumentScope& operator=(const DocumentScope&) = delete;

      private:
        LoadSession& _s;
    };

    /// While it lives, errors point at `where` (a place recorded earlier).
    class PlaceScope {
      public:
        PlaceScope(LoadSession& s, const LoadLocation& where);
        ~PlaceScope();
        PlaceScope(const PlaceScope&) = delete;
        PlaceScope& operator=(const PlaceScope&) = delete;

      private:
        LoadSession& _s;
    };

    ObjectBuild* build() const;
    const std::string& prefix() const;
    const std::string& file() const;
    const std::shared_ptr<const JsonLines>& lines() const;

  private:
    struct Frame {
        std::string file;  // absolute; empty while an asset has no document yet
        std::shared_ptr<const JsonLines> lines;
        int line = 0;
        std::vector<std::string> path;
        std::vector<int> savedLines;
        ObjectBuild* build = nullptr;
        std::string prefix;
        std::string asset;  // the asset being loaded in this frame, for messages
    };
    class FrameScope;
    std::shared_ptr<const void> LoadDataAsset(std::type_index type, const std::string& path);
    std::shared_ptr<const Template> ReadTemplate(const std::string& path, bool entered);
    size_t ExpansionOf(const std::string& path, size_t depth);
    size_t ExpansionOf(const nlohmann::json& object, size_t depth);
    std::string ObjectCapError() const;

    World& _world;
    Scene* _scratch = nullptr;
    std::vector<Frame> _frames;
    std::set<std::pair<std::type_index, std::string>> _loading;  // assets being loaded, for cycles
    std::vector<std::pair<std::string, std::shared_ptr<const Template>>> _templatesInProgress;
    struct Building {  // a template whose objects are being made, and where it was placed
        std::string path;
        LoadLocation where;
    };
    std::vector<Building> _building;
    size_t _objects = 0;
    std::unordered_map<std::string, size_t> _expansions;  // objects one copy of a template makes
    size_t _objectDepth = 0;
    bool _failed = false;
    std::string _error;
};

}  // namespace engine
