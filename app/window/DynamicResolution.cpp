#include "DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace app {

DynamicResolution::DynamicResolution(float start) : _scale(std::clamp(start, kLowest, kHighest)) {}

float DynamicResolution::AfterFrame(double workSeconds, double budgetSeconds) {
    _times[static_cast<size_t>(_count++)] = workSeconds;
    if (_count < kWindow || budgetSeconds <= 0) return _scale;
    _count = 0;
    // The 90th percentile of the window: a hitch or two must not blur the picture.
    std::array<double, kWindow> sorted = _times;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow * 9 / 10, sorted.end());
    const double slow = std::max(sorted[kWindow * 9 / 10], 1e-5);
    // Aim at 80 % of the budget, leaving room for the logic and the swap's jitter.
    const double aim = 0.8 * budgetSeconds;
    if (slow > budgetSeconds * 0.9 || slow < aim * 0.7) {
        const float wanted = _scale * static_cast<float>(std::sqrt(aim / slow));
        // Small steps, and settle on a few sizes so the render target is not remade every second.
        const float step = std::clamp(wanted - _scale, -0.15f, 0.1f);
        _scale = std::clamp(std::round((_scale + step) * 20.0f) / 20.0f, kLowest, kHighest);
    }
    return _scale;
}

}  // namespace app
