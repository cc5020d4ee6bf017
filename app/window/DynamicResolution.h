#pragma once
// The world's render scale on a software rasteriser, steered by the measured frame time: the
// sharpest picture that still holds the target frame rate. A frame's cost there is its lit
// pixels, so the scale moves by the square root of the time ratio.

#include <array>

namespace app {

class DynamicResolution {
  public:
    static constexpr float kLowest = 0.5f, kHighest = 1.0f;
    static constexpr int kWindow = 20;  ///< frames measured before each decision

    explicit DynamicResolution(float start = 0.75f);

    /// Feeds one frame's work time in seconds (drawing included, the sleep that holds the rate
    /// not) against the frame budget; returns the scale for the next frame.
    float AfterFrame(double workSeconds, double budgetSeconds);

    float scale() const { return _scale; }

  private:
    float _scale;
    std::array<double, kWindow> _times{};
    int _count = 0;
};

}  // namespace app
