// Component types and asset loaders of the animation service.

#include <filesystem>

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/serial/AssetRegistry.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

namespace {
// Drops the folders and the last extension only: "props/door.clip.json" gives "door.clip".
std::string StemOf(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}
}  // namespace

// The components go into the registry passed in, but the loaders go into the one shared
// AssetRegistry instance.
void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>();
    registry.Register<Animation>();
    auto& assets = AssetRegistry::Instance();
    assets.RegisterLoader<AnimationClip>(
        [](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const AnimationClip> {
            nlohmann::json doc;
            if (!AssetRegistry::ReadJsonFile(s.file, doc, ctx)) {
                return nullptr;
            }
            // The content is read from s.file, while the clip is named after s.path. That name
            // also appears in the parser's error messages, and a clip that carries its own "name"
            // replaces it.
            return AnimationClip::FromJson(doc, StemOf(s.path), ctx);
        });
    assets.RegisterLoader<AnimatorController>(
        [](const AssetSource& s, LoadContext& ctx) -> std::shared_ptr<const AnimatorController> {
            nlohmann::json doc;
            if (!AssetRegistry::ReadJsonFile(s.file, doc, ctx)) {
                return nullptr;
            }
            // The controller gets its name the same way, from the stem of s.path.
            return AnimatorController::FromJson(doc, StemOf(s.path), ctx);
        });
}

}  // namespace engine
