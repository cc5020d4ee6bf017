#pragma once
// A top-down plan of one level of the house, for the level designer: floors side by side,
// walls and floors, the walkable mesh, rooms, doors, and the level's places and quests.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace content {

struct PlanImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< top row first, 4 bytes a pixel
};

/// What a plan shows over the house: routes and marked points (the death debrief's story).
struct PlanMarks {
    using Rgb = std::array<std::uint8_t, 3>;
    struct Route {
        std::vector<engine::Vector3> points;  ///< world space, in order
        Rgb colour;
    };
    struct Mark {
        engine::Vector3 at;  ///< world space
        Rgb colour;
        std::string label;        ///< digits and the capitals D F G P S T U X; may be empty
        bool labelBelow = false;  ///< below the point, clear of a label beside it
    };
    std::vector<Route> routes;
    std::vector<Mark> marks;
};

/// Draws level `level` (1 = the first of the scene's LevelController) of the scenes loaded in
/// `world`, with `marks` over it when given. False with `error` when there is no controller or
/// no such level.
bool DrawLevelPlan(engine::World& world, int level, PlanImage& out, std::string& error,
                   const PlanMarks* marks = nullptr);

/// Loads `scene` from `contentDir` (saved files under the scratch folder `dataDir`) and draws it.
bool DrawLevelPlan(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                   const std::string& scene, int level, PlanImage& out, std::string& error);

}  // namespace content
