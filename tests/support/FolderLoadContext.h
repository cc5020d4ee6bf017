/*
 * Gives tests a load context over a folder on disk: Load finds the loader registered for the asked
 * type and hands it this same context, so assets it loads in turn resolve under the same root.
 * Problems gather in errors instead of being thrown.
 */
#pragma once
// Loads assets through the registry's loaders from a folder, as the content loader does.

#include <string>
#include <vector>

#include "engine/serial/AssetRegistry.h"

namespace test {

struct FolderLoadContext : engine::LoadContext {
    std::string root;
    std::vector<std::string> errors;

    explicit FolderLoadContext(std::string r) : root(std::move(r)) {}
    void Error(std::string message) override { errors.push_back(std::move(message)); }
    void ResolveObject(const nlohmann::json&, std::function<void(engine::GameObject*)>) override {
        Error("no object ids here");
    }
    std::shared_ptr<const void> LoadAsset(std::type_index type, const nlohmann::json& path) override {
        const auto* loader = engine::AssetRegistry::Instance().Find(type);
        if (!loader || !path.is_string()) {
            Error("cannot load " + path.dump());
            return nullptr;
        }
        // With root "content", the path "a/b.json" gives a source holding "a/b.json" and
        // "content/a/b.json".
        engine::AssetSource s{path.get<std::string>(), root + "/" + path.get<std::string>(), nullptr};
        return (*loader)(s, *this);
    }
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path) {
        // The cast is right only if the loader registered for T returns a T; a null result stays
        // null.
        return std::static_pointer_cast<const T>(LoadAsset(typeid(T), path));
    }
    std::string AllErrors() const {
        std::string s;
        for (auto& e : errors) s += e + "\n";
        return s;
    }
};

}  // namespace test
