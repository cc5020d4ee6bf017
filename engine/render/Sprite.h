#pragma once
// A 2D image asset: either decoded from a PNG in content ("sprites/ear.png") or a named
// procedural icon the renderer draws itself ("icon:ear", or a JSON file {"icon": "ear",
// "size": [64, 64]}); a JSON file {"image": "sprites/ear.png"} stands for that PNG. Shared and
// read-only once loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Sprite {
  public:
    std::string name;  ///< resource path or icon name, for messages
    /// Empty for an image; the icon's name for a procedural sprite.
    std::string icon;
    Vector2 size{0};  ///< pixels
    /// RGBA, 8 bits per channel, rows top to bottom; empty for procedural icons.
    std::vector<std::uint8_t> pixels;

    bool isProcedural() const { return !icon.empty(); }

    /// A procedural icon of the given size in pixels.
    static std::shared_ptr<const Sprite> Procedural(const std::string& icon, Vector2 size = {64, 64});
    /// Pixels a side at most: 4096 x 4096 is 64 MB decoded.
    static constexpr int MaxSide = 4096;
    /// Decodes PNG bytes; null with `error` set when they are not a readable image or are
    /// larger than MaxSide.
    static std::shared_ptr<Sprite> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error);
};

void RegisterSpriteLoader();

}  // namespace engine
