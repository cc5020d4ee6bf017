#pragma once
// Makes a World ready for the game's content: layer names from content/layers.json, engine
// component types registered, scenes loaded from content/scenes.

#include <string>

namespace engine {

class World;

/// Reads content/layers.json ({"layers": {"8": "Interaction", ...}}) into world.layers().
/// Layers 0-5 keep their engine names. False with "file:line: message"; the names stay as they were.
bool LoadLayerNames(World& world, std::string& error);

/// Registers the engine's component types, reads the layer names and makes scenes load from the
/// world's content folder. False with a message when the content settings are broken.
bool PrepareWorld(World& world, std::string& error);

/// PrepareWorld, then loads `scene` (single, at once). False with a message on any failure.
bool PrepareWorldAndLoad(World& world, const std::string& scene, std::string& error);

}  // namespace engine
