#pragma once
// A top-down plan of one level of the house, for the level designer: floors side by side,
// walls and floors, the walkable mesh, rooms, doors, and the level's places and quests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace content {

struct PlanImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< top row first, 4 bytes a pixel
};

/// Draws level `level` (1 = the first of the scene's LevelController) of the scenes loaded in
/// `world`. False with `error` when there is no controller or no such level.
bool DrawLevelPlan(engine::World& world, int level, PlanImage& out, std::string& error);

/// Loads `scene` from `contentDir` (saved files under the scratch folder `dataDir`) and draws it.
bool DrawLevelPlan(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   const std::string& scene, int level, PlanImage& out, std::string& error);

}  // namespace content
