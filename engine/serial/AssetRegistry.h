#pragma once
// How each kind of shared, read-only asset is loaded from content. A field of type
// std::shared_ptr<const T> names its asset by a path relative to the content root
// ("assets/monster/Default.json", "sprites/ear.png", "audio/step.json"); templates are named by
// resource path ("Prefabs/Character" = content/Resources/Prefabs/Character.json).
// The loader caches each asset per World: loaded once, shared by reference, never written.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/serial/Fields.h"

namespace engine {

class World;

struct AssetSource {
    std::string path;  ///< as written in the content file
    std::string
        file;  ///< absolute path inside the content root (checked: no "..", not absolute); may not exist
    World* world = nullptr;
};

using AssetLoader = std::function<std::shared_ptr<const void>(const AssetSource& source, LoadContext& ctx)>;

class AssetRegistry {
  public:
    static AssetRegistry& Instance();

    /// A custom loader (sprites, audio clips, animator controllers...). Report problems with ctx.Error.
    template <class T>
    void RegisterLoader(std::function<std::shared_ptr<const T>(const AssetSource&, LoadContext&)> load) {
        _loaders[std::type_index(typeid(T))] = [load](const AssetSource& s, LoadContext& ctx) {
            return std::static_pointer_cast<const void>(load(s, ctx));
        };
    }

    /// A plain data asset: a JSON object whose keys are the fields of T's Describe.
    template <class T>
    void RegisterDataAsset();

    const AssetLoader* Find(std::type_index type) const {
        auto it = _loaders.find(type);
        return it == _loaders.end() ? nullptr : &it->second;
    }

    /// Parses a JSON file for loaders; on failure reports "file:line: message" through ctx.
    static bool ReadJsonFile(const std::string& file, nlohmann::json& out, LoadContext& ctx);

  private:
    std::unordered_map<std::type_index, AssetLoader> _loaders;
};

template <class T>
void AssetRegistry::RegisterDataAsset() {
    RegisterLoader<T>([](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const T> {
        nlohmann::json doc;
        if (!ReadJsonFile(s.file, doc, ctx)) {
            return nullptr;
        }
        if (!doc.is_object()) {
            ctx.Error("a data asset must be a JSON object");
            return nullptr;
        }
        auto asset = std::make_shared<T>();
        if (!ReadFields(FieldTableOf<T>(), asset.get(), doc, ctx)) {
            return nullptr;
        }
        return asset;
    });
}

}  // namespace engine
