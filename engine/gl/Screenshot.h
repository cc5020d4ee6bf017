#pragma once
// PNG screenshots of what GL drew.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

/// Writes RGBA pixels given bottom row first (as glReadPixels returns them) as a PNG, top row
/// first; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgbaBottomUp,
              std::string& error);

/// Reads the current framebuffer's colour (RGBA, bottom row first) into `out`.
void ReadPixels(int width, int height, std::vector<std::uint8_t>& out);

}  // namespace engine::gl
