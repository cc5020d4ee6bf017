#pragma once
// An offscreen framebuffer (colour + depth) for screenshots at a chosen size, tests and
// benchmarks: the renderer draws into it exactly as into a window.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// Needs a current context; false with `error` set when the framebuffer is incomplete.
    bool Create(int width, int height, std::string& error);
    void Bind() const;
    /// Back to the window's framebuffer.
    static void Unbind();

    int width() const { return _width; }
    GLuint framebuffer() const { return _fbo; }
    int height() const { return _height; }
    /// RGBA of the pixel at (x, y), bottom-left origin, after a ReadBack.
    const std::uint8_t* Pixel(int x, int y) const;
    /// Copies the picture to the CPU (bottom row first).
    void ReadBack();
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }

  private:
    GLuint _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace engine::gl
