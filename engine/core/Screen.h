#pragma once
// Size of the screen the world draws to. The app sets it from the window (and again on
// resize); headless runs keep the default 1280 x 720. Cameras take their aspect and canvases
// their scale from it.

#include "engine/core/WorldSystem.h"

namespace engine {

class Screen final : public WorldSystem {
  public:
    explicit Screen(World&) {}

    /// Pixels.
    int width() const { return _width; }
    int height() const { return _height; }
    /// Dots per inch of the display (0 when unknown).
    float dpi() const { return _dpi; }
    float aspect() const {
        return _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f;
    }
    /// Sizes below one pixel are raised to one, so projections never divide by zero.
    void SetResolution(int width, int height, float dpi = 0);

    /// The screen of the world running the frame.
    static Screen& Current();

  private:
    int _width = 1280;
    int _height = 720;
    float _dpi = 0;
};

}  // namespace engine
