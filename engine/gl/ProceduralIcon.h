#pragma once
// Icons the game names instead of shipping art ("icon:ear"): drawn once on the CPU from a few
// distance-field shapes into an RGBA image, white on transparent, so an Image's colour tints it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::gl {

/// Fills `rgba` (w × h × 4, rows top to bottom). Unknown names give a rounded square.
void RasterizeIcon(std::string_view name, int w, int h, std::vector<std::uint8_t>& rgba);

}  // namespace engine::gl
