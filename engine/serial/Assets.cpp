/*
 * Loads assets and templates by path and holds the per-world cache of both. Each load call opens
 * its own LoadSession on the world and logs that session's error if the result is null. The load
 * calls do not look in the maps themselves; Cached and Store, with their template counterparts,
 * are there for the loader.
 */
#include "engine/serial/Assets.h"

#include "engine/core/Log.h"
#include "engine/serial/LoadSession.h"
#include "engine/serial/Template.h"

namespace engine {

std::shared_ptr<const void> Assets::Load(std::type_index type, std::string_view path) {
    LoadSession session(_world);
    auto asset = session.LoadAsset(type, nlohmann::json(std::string(path)));
    if (!asset) {
        log::Error("Asset '{}' couldn't be loaded: {}", path, session.error());
    }
    return asset;
}

std::shared_ptr<const Template> Assets::LoadTemplate(std::string_view resourcePath) {
    LoadSession session(_world);
    auto t = session.LoadTemplate(nlohmann::json(std::string(resourcePath)));
    if (!t) {
        log::Error("Template '{}' couldn't be loaded: {}", resourcePath, session.error());
    }
    return t;
}

std::shared_ptr<const void> Assets::Cached(std::type_index type, const std::string& path) const {
    // The key includes the type, so one path loaded as two types makes two entries.
    auto it = _assets.find({type, path});
    return it == _assets.end() ? nullptr : it->second;
}

void Assets::Store(std::type_index type, const std::string& path, std::shared_ptr<const void> asset) {
    // Storing under an existing key replaces the entry; holders of the old asset keep it alive
    // through their shared_ptr.
    _assets[{type, path}] = std::move(asset);
}

std::shared_ptr<const Template> Assets::CachedTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : it->second;
}

void Assets::StoreTemplate(const std::string& path, std::shared_ptr<const Template> t) {
    _templates[path] = std::move(t);
}

}  // namespace engine
