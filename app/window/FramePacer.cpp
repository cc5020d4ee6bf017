#include "FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(bool vsyncAsked, int refreshRate) : _vsync(vsyncAsked), _refresh(refreshRate) {}

double FramePacer::AfterFrame(double now, int targetFrameRate, bool idle) {
    const int rate = idle ? kIdleRate : (targetFrameRate > 0 ? targetFrameRate : kDefaultRate);
    if (_vsync && !idle) {
        // A virtual display or a driver that ignores the interval swaps at once; count frames
        // for a second and stop trusting vsync when there are clearly more than it would allow.
        if (_windowStart < 0) _windowStart = now;
        ++_windowFrames;
        if (now - _windowStart >= 1.0) {
            const int limit = std::max(_refresh > 0 ? _refresh : kDefaultRate, rate);
            if (static_cast<double>(_windowFrames) > (limit * 1.25 + 2) * (now - _windowStart))
                _vsync = false;
            _windowStart = now;
            _windowFrames = 0;
        }
        if (_vsync) {
            _held = 0;
            _next = -1;
            return 0;
        }
    }
    _held = rate;
    const double period = 1.0 / rate;
    // Deadlines a period apart keep the rate even when frames vary; a late frame moves the
    // schedule rather than being followed by a burst that catches up.
    _next = _next < 0 ? now + period : _next + period;
    if (_next < now) _next = now;
    if (_next > now + period) _next = now + period;  // the rate just went up
    return _next - now;
}

}  // namespace app
