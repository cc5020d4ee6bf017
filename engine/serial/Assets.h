#pragma once
// The assets and templates of one World: each loaded once from content and shared by
// reference (read-only) for as long as the World lives.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "engine/core/WorldSystem.h"

namespace engine {

class Template;
class World;

class Assets final : public WorldSystem {
  public:
    explicit Assets(World& world) : _world(world) {}

    /// The data asset of type T at `path` (relative to the content root, e.g.
    /// "assets/monster/Default.json"); null, with the problem logged, when it cannot be loaded.
    template <class T>
    std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(Load(std::type_index(typeid(T)), path));
    }
    std::shared_ptr<const void> Load(std::type_index type, std::string_view path);
    /// The template at a resource path ("Prefabs/Character"); null, logged, on failure.
    std::shared_ptr<const Template> LoadTemplate(std::string_view resourcePath);

    // The cache itself (the loader fills it).
    std::shared_ptr<const void> Cached(std::type_index type, const std::string& path) const;
    void Store(std::type_index type, const std::string& path, std::shared_ptr<const void> asset);
    std::shared_ptr<const Template> CachedTemplate(const std::string& path) const;
    void StoreTemplate(const std::string& path, std::shared_ptr<const Template> t);
    size_t size() const { return _assets.size() + _templates.size(); }

  private:
    World& _world;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> _assets;
    std::unordered_map<std::string, std::shared_ptr<const Template>> _templates;
};

}  // namespace engine
