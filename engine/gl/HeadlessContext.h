#pragma once
// A GL 3.3 core context without any window or display (EGL on Mesa's surfaceless platform),
// for pixel tests and render benchmarks on machines with no X server. Draw into a RenderTarget.

#include <string>

namespace engine::gl {

class HeadlessContext {
  public:
    HeadlessContext() = default;
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    /// Creates the context and makes it current; false with `error` set. With `gles` an OpenGL
    /// ES 3.0 context, as on a phone.
    bool Create(std::string& error, bool gles = false);
    /// The GL renderer's name (e.g. "llvmpipe"), once created.
    std::string rendererName() const;

  private:
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace engine::gl
