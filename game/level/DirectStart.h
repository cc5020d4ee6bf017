#pragma once
// Starting a level without the menu (testing, the autoplay bot): the loading scene comes up and
// loads the game scene behind its panel, with that level stored as the one to start.

#include <string>

namespace engine {
class World;
}

/// The level list the menu shows, and that a direct start checks the level against.
inline constexpr const char* LevelDataPath = "assets/levels/LevelData.json";

/// Loads the loading scene (replacing every scene), runs its first frame, stores `level` as the
/// level to start and asks the loader for the game scene. False with `error` when `level` is
/// not in the level list or the loading scene cannot be had.
bool StartLevelThroughLoader(engine::World& world, int level, std::string& error);
