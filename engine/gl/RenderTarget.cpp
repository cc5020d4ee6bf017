/*
 * Owns a framebuffer with colour and depth renderbuffers, and a CPU copy of its picture. Create
 * comes first, then Bind and drawing, then ReadBack; Pixel reads only that copy, so it shows later
 * drawing only after another ReadBack.
 */
#include "engine/gl/RenderTarget.h"

#include <algorithm>

#include "engine/gl/Screenshot.h"

namespace engine::gl {

// The context that made these objects must still be current here.
RenderTarget::~RenderTarget() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

bool RenderTarget::Create(int width, int height, std::string& error) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _width, _height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // After a failure the GL objects stay in the fields and the destructor deletes them.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "offscreen framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}
void RenderTarget::Unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::ReadBack() {
    // The target stays bound afterwards; call Unbind before drawing to the window.
    Bind();
    ReadPixels(_width, _height, _pixels);
}

const std::uint8_t* RenderTarget::Pixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    // Coordinates outside are clamped to the border, but the copy must have been filled. With a
    // width of 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    return &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
}

}  // namespace engine::gl
