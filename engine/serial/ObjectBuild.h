#pragma once
// Builds object trees from content JSON (scene objects, templates and their placements) into a
// scene, with every object still under construction: no callbacks run until the caller
// finishes construction (SceneManager activates a loaded scene; Instantiate finishes its copy).
//
// Object:    {"id", "name", "tag", "layer", "active", "transform": {"position", "rotation", "scale"},
//             "components": [{"type", "enabled", "fields": {...}}], "children": [...]}
// Placement: {"id", "template": "Prefabs/X", "name", "tag", "layer", "active", "transform",
//             "overrides": {"<id in the template>": {"name", "tag", "layer", "active", "transform",
//                           "components": {"Type" | "Type#n": {fields}}}}, "children": [...]}
//
// An override names fields of the object's components; each named field takes the override's
// value whole (a record or list is replaced, not merged). The outermost file wins.
//
// Ids are local to their file. Objects of a placed template get the ids "<placement id>/<id>"
// (and "<placement id>/<inner placement id>/<id>" for templates placed inside it); the placement
// id itself names the template's root. Override keys use the same paths, relative to the placement.
// References written in a file resolve in that file's ids, so a template's references stay inside each copy.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/serial/LoadSession.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
struct ComponentType;

class ObjectBuild {
  public:
    ObjectBuild(LoadSession& session, Scene& scene) : _s(session), _scene(scene) {}

    /// Builds `object` (a value of the session's current document) under `parent`; null after an error.
    GameObject* BuildObject(const nlohmann::json& object, Transform* parent);
    /// Resolves every reference once all objects exist; false after an error.
    bool ResolveAll();
    /// Destroys everything this build made (after a failure, or for a validation copy).
    void DestroyCreated();

    /// Called by the session for a reference read from a field.
    void AddReference(std::string fullId, std::string writtenId, LoadLocation where,
                      std::function<void(GameObject*)> assign);

  private:
    struct Layer {  // overriding values written in an enclosing file
        const nlohmann::json* value;
        std::string file;
        std::shared_ptr<const JsonLines> lines;
        std::string prefix;
    };
    struct Reference {
        std::string fullId, writtenId;
        LoadLocation where;
        std::function<void(GameObject*)> assign;
    };

    GameObject* BuildObjectHere(const nlohmann::json& object, Transform* parent);
    GameObject* BuildPlacement(const nlohmann::json& object, const std::string& fullId, Transform* parent);
    bool ApplyBasics(GameObject& go, const nlohmann::json& values);
    /// Builds the object's "children" (if any) under `parent`; false after an error.
    bool BuildChildren(const nlohmann::json& object, Transform& parent);
    bool BuildComponent(GameObject& go, const nlohmann::json& entry, const std::vector<Layer>& layers,
                        std::unordered_map<std::string, int>& counts);
    bool ReadComponentFields(void* owner, const ComponentType& type, const std::string& key,
                             const nlohmann::json* base, const std::vector<Layer>& layers);
    bool CheckOverrideComponents(const std::vector<Layer>& layers,
                                 const std::unordered_map<std::string, int>& counts);
    bool CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed,
                   const char* what);

    LoadSession& _s;
    Scene& _scene;
    std::unordered_map<std::string, GameObject*> _ids;
    std::unordered_map<std::string, std::vector<Layer>> _overrides;  // by full id, outermost first
    std::vector<Reference> _references;
    std::vector<GameObject*> _roots;  // made without a parent of this build's
};

}  // namespace engine
