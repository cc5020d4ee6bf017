/*
 * Reads the framebuffer back from GL and encodes pixels as PNG; both functions use unpadded
 * four-byte RGBA rows, bottom row first, so what one fills the other can write.
 */
#include "engine/gl/Screenshot.h"

#include "engine/gl/GlApi.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_OVERRIDE
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine::gl {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels,
              std::string& error) {
    const size_t stride = static_cast<size_t>(width) * 4;
    // Rejecting a zero height here keeps height - 1 below from wrapping; a 2 x 2 picture needs 16
    // bytes, and extra bytes at the end are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < stride * static_cast<size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    // A negative stride from the last row writes the image top row first without a copy.
    const std::uint8_t* last = pixels.data() + stride * static_cast<size_t>(height - 1);
    if (!stbi_write_png(path.c_str(), width, height, 4, last, -static_cast<int>(stride))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

void ReadPixels(int width, int height, std::vector<std::uint8_t>& out) {
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // No row padding, so the data fits the size above exactly; the setting stays in the GL context
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
}

}  // namespace engine::gl
