#pragma once
// Scenes from content: "NAME" is content/scenes/NAME.json, {"objects": [ ...objects... ]}
// (the object format is described in ObjectBuild.h).

#include <string>

namespace engine {

class Scene;
class World;

/// Builds scene.name() from the world's content folder into `scene` (objects under construction;
/// SceneManager activates them). False with "file:line: message" in `error`.
bool BuildSceneFromContent(World& world, Scene& scene, std::string& error);

/// Makes every scene without a builder of its own load from content.
void UseContentScenes(World& world);

/// Whether content/scenes/NAME.json exists.
bool ContentSceneExists(const World& world, const std::string& name);

}  // namespace engine
